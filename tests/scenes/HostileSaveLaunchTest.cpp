#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/save/SaveController.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveTableText.h"
#include "core/time/NTimeManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/JsonUtility.h"
#include "engine/runtime/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/EngineTest.h"
#include "farm/objects/HarvestTimersManager.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "tests/fixtures/GameLaunch.h"

// Every persistent variable the shipped definitions declare, written in hostile forms into a
// copy of a played save, a few variables a start: the game still reaches its game scene with
// the farm laid, nothing is thrown, each damaged variable that is no value of its kind is named
// in an error, and every other variable reads as it did after a clean start.
namespace {

using DuvorOvudoreva::SaveManager;
using engine::PlayerPrefs;
using TD = PersistentTypeData::TypeData;

// One hostile text for one variable, and whether the start must name the variable in an error.
struct Damage {
    std::string variable;  // "Collection:Name"
    std::string id;
    std::string form;
    std::string text;
    bool named = false;
};

std::string Deep(char open, char close, size_t levels) {
    return std::string(levels, open) + std::string(levels, close);
}

// The played record with its first member given a value of another kind: a list for a number,
// a number for anything else.
std::string WrongMember(const std::string& played) {
    nlohmann::ordered_json record = nlohmann::ordered_json::parse(played, nullptr, false);
    if (!record.is_object() || record.empty()) return {};
    auto& first = record.begin().value();
    first = first.is_number() ? nlohmann::ordered_json::array({1}) : nlohmann::ordered_json(7);
    return record.dump();
}

// Every tick count of the record moved past the last date.
std::string TicksBeyondTheDates(const std::string& played) {
    nlohmann::ordered_json record = nlohmann::ordered_json::parse(played, nullptr, false);
    const auto move = [](auto& self, nlohmann::ordered_json& node) -> void {
        if (node.is_object()) {
            for (auto& [key, value] : node.items()) {
                if (key == "utcDate")
                    value = std::numeric_limits<int64_t>::max();
                else
                    self(self, value);
            }
        } else if (node.is_array()) {
            for (auto& element : node) self(self, element);
        }
    };
    move(move, record);
    return record.dump();
}

// What a start may change besides a damaged variable, because of it: a farm that starts anew
// numbers its objects again.
const std::multimap<std::string, std::string> kFollows = {
    {"Farm:FarmDataEntity", "TesseraFramework:IndexSceneID"},
};

std::vector<Damage> FormsOf(const VariableBase& v, const std::string& played) {
    const std::string path = v.FullPath();
    const std::string id = v.IdVariable().ToString();
    std::vector<Damage> forms;
    const auto add = [&](const char* form, std::string text, bool named) {
        forms.push_back({path, id, form, std::move(text), named});
    };
    switch (v.IdType()) {
        case TD::Int:
            add("wrong type", "abc", true);
            add("empty", "", true);
            add("negative", "-2147483648", false);
            add("huge", "2147483647", false);
            add("beyond the type", "99999999999", true);
            break;
        case TD::Float:
        case TD::Double:
            add("wrong type", "abc", true);
            add("empty", "", true);
            add("negative", "-1e30", false);
            add("huge", "1e30", false);
            break;
        case TD::Bool:
            add("wrong type", "maybe", true);
            add("empty", "", true);
            break;
        case TD::String:
            add("empty", "", false);
            add("very long", std::string(1 << 20, 'x'), false);
            break;
        case TD::DateTime:
            add("wrong type", "abc", true);
            add("empty", "", true);
            add("earliest", "0001-01-01 00:00:00.0000000", false);
            add("latest", "9999-12-31 23:59:59.9999999", false);
            break;
        case TD::Null:
            add("wrong type", "42", true);
            add("a list", "[]", true);
            add("not JSON", "{\"a\":", true);
            add("deep", Deep('[', ']', 100000), true);
            add("very long", R"({"pad":")" + std::string(1 << 20, 'x') + "\"}", false);
            if (const std::string wrong = WrongMember(played); !wrong.empty())
                add("a member of the wrong type", wrong, true);
            if (played.find("\"utcDate\"") != std::string::npos)
                add("ticks beyond the dates", TicksBeyondTheDates(played), true);
            break;
    }
    return forms;
}

// Each start gets this many damaged variables, one form each.
constexpr size_t kPerStart = 8;

class HostileSaveLaunchTest : public engine::testing::EngineTest {
protected:
    // A first session: the consent answered, a little played, the game closed.
    std::string PlayOnce() {
        EXPECT_TRUE(game_test::LaunchGame());
        RunFor(2.0f);
        CurrencyManager::Instance()->UpdateCoins(25);
        // A carrot growing on the first plot, as a sowing leaves it: the farm's entry and its
        // ripe moment.
        FarmDataEntity& farm = FarmDataController::Instance()->MyFarmData();
        auto crop = std::make_shared<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData>();
        crop->DataId("carrot");
        crop->SceneId("PlayedCrop");
        crop->OriginCoord(farm.Plots_SaveData.front()->_originCoord);
        farm.Harvestables_SaveData.push_back(crop);
        FarmDataController::Instance()->Sync();
        HarvestTimersManager::Instance()->SetNextHarvestTime("HarvestId: PlayedCrop",
                                                             NTimeManager::CurrentTime().AddMinutes(30));
        RunFor(1.0f);
        engine::Application::SimulateQuit();
        Step();
        return PlayerPrefs::GetString(SaveManager::CollectionPlayerPref);
    }

    // Starts the game on the table; false when it never reaches the game scene.
    bool StartOn(const std::string& table) {
        SimulateRestart();
        PlayerPrefs::SetString(SaveManager::CollectionPlayerPref, table);
        PlayerPrefs::Save();
        SimulateRestart();
        if (!game_test::LaunchGame()) return false;
        // The farm is laid once the managers have loaded; the avatar and the farm objects read
        // their values then.
        RunFor(1.0f);
        FarmObjectSceneController* farm = FarmObjectSceneController::Instance();
        return farm != nullptr && farm->IsInitialized();
    }

    // Every defined variable's text as the store holds it ("-" for none).
    static std::map<std::string, std::string> Values() {
        std::map<std::string, std::string> values;
        SaveController* store = SaveManager::SaveScritableFile();
        for (const VariableBase& v : store->Variables) {
            const std::string* text = store->GetVariableValue(v.IdVariable());
            values[v.FullPath()] = text ? *text : "-";
        }
        return values;
    }

    static std::string WithDamage(const std::string& played, const std::vector<Damage>& batch) {
        SaveTableText::ReadResult table = SaveTableText::Read(played);
        for (const Damage& d : batch) {
            const engine::Guid id = engine::Guid::Parse(d.id);
            if (auto it = table.index.find(id); it != table.index.end()) {
                table.entries[it->second].value = d.text;
            } else {
                table.index.emplace(id, table.entries.size());
                table.entries.emplace_back(d.id, d.text);
            }
        }
        return SaveTableText::Write(table.entries);
    }
};

TEST_F(HostileSaveLaunchTest, EveryVariableInHostileFormsStillStartsTheGame) {
    const std::string played = PlayOnce();
    ASSERT_FALSE(played.empty());

    // The undamaged played save, started once: what every other variable must read after a
    // damaged start.
    ASSERT_TRUE(StartOn(played));
    const std::map<std::string, std::string> baseline = Values();
    for (const auto& line : LogLines())
        ASSERT_LT(line.type, engine::LogType::Error) << "the clean start logged: " << line.text;

    std::vector<Damage> all;
    {
        const SaveTableText::ReadResult table = SaveTableText::Read(played);
        for (const VariableBase& v : SaveManager::SaveScritableFile()->Variables) {
            const auto it = table.index.find(v.IdVariable());
            const std::string text =
                it != table.index.end() ? table.entries[it->second].value.value_or("") : v.DefaultValue();
            for (Damage& d : FormsOf(v, text)) all.push_back(std::move(d));
        }
    }
    // Up to kPerStart damages a start, each variable at most once in a start.
    std::vector<std::vector<Damage>> batches;
    std::vector<bool> used(all.size(), false);
    size_t left = all.size();
    while (left > 0) {
        std::vector<Damage> batch;
        for (size_t i = 0; i < all.size() && batch.size() < kPerStart; ++i) {
            if (used[i]) continue;
            const bool taken = std::any_of(batch.begin(), batch.end(),
                                           [&](const Damage& d) { return d.variable == all[i].variable; });
            if (taken) continue;
            used[i] = true;
            --left;
            batch.push_back(all[i]);
        }
        batches.push_back(std::move(batch));
    }

    for (const auto& batch : batches) {
        std::string names;
        for (const Damage& d : batch) names += d.variable + " (" + d.form + ") ";
        SCOPED_TRACE(names);
        ASSERT_TRUE(StartOn(WithDamage(played, batch))) << "the game scene never got ready";
        EXPECT_EQ(CountLog("All managers finished loading"), 1);
        for (const auto& line : LogLines())
            EXPECT_NE(line.type, engine::LogType::Exception) << line.text.substr(0, 300);
        for (const Damage& d : batch) {
            if (!d.named) continue;
            bool named = false;
            for (const auto& line : LogLines())
                if (line.type == engine::LogType::Error && line.text.find(d.variable) != std::string::npos)
                    named = true;
            EXPECT_TRUE(named) << d.variable << " (" << d.form << ") is named in no error";
        }
        const std::map<std::string, std::string> now = Values();
        for (const auto& [variable, text] : baseline) {
            const bool damaged = std::any_of(batch.begin(), batch.end(), [&](const Damage& d) {
                if (d.variable == variable) return true;
                const auto [first, last] = kFollows.equal_range(d.variable);
                return std::any_of(first, last,
                                   [&](const auto& follow) { return follow.second == variable; });
            });
            if (!damaged) {
                EXPECT_EQ(now.at(variable), text) << variable << " changed";
            }
        }
    }
}

}  // namespace
