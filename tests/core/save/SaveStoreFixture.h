/*
 * Gives the save tests a small store of their own and short ways to look into it. SetUp points the
 * asset folder into the test's data directory and writes a definition made from the two lists
 * below, so that must happen before a test touches the store. Var then reaches a defined variable,
 * TableText the text held in the save table, Stored the text in the preferences, and PrefsFile the
 * bytes on disk.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/save/DamagedSaveCopies.h"
#include "core/save/SaveController.h"
#include "core/save/SaveManager.h"
#include "core/time/NTimeManager.h"
#include "engine/base/JsonUtility.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/testing/AssetFolder.h"
#include "engine/testing/EngineTest.h"

// A saved record as the managers keep them.
struct FarmRecord {
    int32_t count = 0;
    std::vector<std::string> ids;
    std::string note;
    // Compares every field, so one expectation covers a whole record. A new field joins this
    // comparison by itself but has to be added to the list below by hand.
    bool operator==(const FarmRecord&) const = default;
};
ENGINE_RECORD(FarmRecord, count, ids, note)

namespace save_test {

using DuvorOvudoreva::SaveManager;
using TD = PersistentTypeData::TypeData;

// The ids are fixed text because the same value goes into the definition, into Guid lookups and
// into JSON that tests put together. Each must stay distinct.
inline const char* const kCoins = "0b6f3c1e-2a4d-4e8f-9c71-5d2a8e4f1b30";
inline const char* const kRatio = "1c7e4d2f-3b5e-4f90-8d82-6e3b9f5a2c41";
inline const char* const kPrecise = "2d8f5e30-4c6f-4a01-9e93-7f4c0a6b3d52";
inline const char* const kName = "3e906f41-5d70-4b12-8fa4-80510b7c4e63";
inline const char* const kMusic = "4fa17052-6e81-4c23-90b5-91621c8d5f74";
inline const char* const kLastVisit = "50b28163-7f92-4d34-a1c6-a2732d9e6085";
inline const char* const kFarm = "61c39274-80a3-4e45-b2d7-b3843eaf7196";
inline const char* const kFertile = "72d4a385-91b4-4f56-83e8-c4954fb082a7";
inline const char* const kOld = "83e5b496-a2c5-4067-94f9-d5a650c193b8";
inline const char* const kLabel = "94f6c5a7-b3d6-4178-a50a-e6b761d2a4c9";
inline const char* const kOrphan = "a507d6b8-c4e7-4289-b61b-f7c872e3b5da";
// Not defined anywhere: an element left by an older definition.
inline const char* const kUnknown = "b618e7c9-d5f8-439a-872c-08d983f4c6eb";

// The order matters: the search and key tests expect their results in it. Ten of the eleven
// variables belong to a listed collection; Orphan names "Missing", which FixtureCollections leaves
// out.
inline std::vector<VariableBase> FixtureVariables() {
    return {
        {kCoins, "Coins", "Currency", VarOwner::System, TD::Int, "100"},
        {kRatio, "Ratio", "Currency", VarOwner::System, TD::Float, "1.5"},
        {kPrecise, "Precise", "Currency", VarOwner::System, TD::Double, "0.25"},
        {kName, "Name", "Currency", VarOwner::System, TD::String, "Farmer"},
        {kMusic, "Music", "Currency", VarOwner::System, TD::Bool, "True"},
        {kLastVisit, "LastVisit", "Currency", VarOwner::System, TD::DateTime, "2024-03-05 14:07:09.1234567"},
        {kFarm, "FarmDataEntity", "Farm", VarOwner::SaveManagerCode, TD::Null, ""},
        {kFertile, "FertileSoil", "Farm", VarOwner::SaveManagerCode, TD::Int, "0"},
        {kOld, "Old", "ToDelete", VarOwner::SaveManagerGUI, TD::Int, "0"},
        {kLabel, "Label", "Editor", VarOwner::SaveManagerGUI, TD::String, ""},
        {kOrphan, "Orphan", "Missing", VarOwner::System, TD::Int, "9"},
    };
}

// "Empty" is the opposite case to "Missing": a collection that no variable names.
inline std::vector<std::string> FixtureCollections() {
    return {"Currency", "Farm", "ToDelete", "Editor", "Empty"};
}

// Every test gets its own asset folder holding the store's definition asset (and, when a test
// asks, the previous format's), so the tests never depend on the shipped definitions.
class SaveStoreTest : public engine::testing::EngineTest {
protected:
    // The base goes first, and Use comes before WriteDefinition because the definition is written
    // through assets_.
    void SetUp() override {
        EngineTest::SetUp();
        assets_.Use(std::filesystem::path(dataDir()) / "assets");
        WriteDefinition(FixtureVariables(), FixtureCollections());
    }

    void TearDown() override {
        assets_.Restore();
        EngineTest::TearDown();
        engine::Files::ResetForTests();
    }

    // The path carries no extension, so "SaveManager/CollectionsNew" is written as
    // "SaveManager/CollectionsNew.json". The reset follows the write so that a later load does not
    // get text held from before it.
    void WriteAsset(const std::string& path, const std::string& text) {
        assets_.Write(path + ".json", text);
        engine::Resources::ResetForTests();
    }

    // Serializes a real SaveController rather than hand-written JSON, so the asset follows the
    // class's own fields.
    void WriteDefinition(const std::vector<VariableBase>& variables,
                         const std::vector<std::string>& collections) {
        SaveController asset;
        asset.Variables = variables;
        // A collection gets only its name here; variables are tied to it by carrying the same
        // name.
        for (const auto& name : collections) asset.Collections.Collections.emplace_back(name);
        WriteAsset("SaveManager/CollectionsNew", engine::JsonUtility::ToJson(asset, true));
    }

    // The game clock's frame step carries the debounced write to the main thread.
    NTimeManager* CreateClock() {
        return engine::GameObject::Create("TimeManager")->AddComponent<NTimeManager>();
    }

    static std::string Stored() { return engine::PlayerPrefs::GetString("CollectionN"); }
    // The store's pointer is passed on unchecked, so a test that dereferences it needs an id from
    // the definition.
    static VariableBase* Var(const char* id) {
        return SaveManager::GetPersistentVariableBase(engine::Guid(id));
    }
    // Copies the text, so the result outlives later changes to the table. No entry gives nullopt,
    // which keeps it apart from an entry with empty text.
    static std::optional<std::string> TableText(const char* id) {
        const std::string* text = SaveManager::SaveScritableFile()->GetVariableValue(engine::Guid(id));
        return text ? std::optional<std::string>(*text) : std::nullopt;
    }

    // The texts of the kept damaged tables, oldest first.
    static std::vector<std::string> DamagedCopies() {
        // The order is the one List gives; nothing is sorted here. A copy that cannot be read
        // appears as "?", so the others keep their places.
        std::vector<std::string> texts;
        for (const auto& name : DamagedSaveCopies::List())
            texts.push_back(engine::Files::ReadAllText(DamagedSaveCopies::Folder() / name).value_or("?"));
        return texts;
    }

    // The preferences file as it is on disk.
    std::string PrefsFile() const {
        // Reads past PlayerPrefs, so it shows only what was really written out. A missing file
        // gives an empty string.
        std::ifstream in(std::filesystem::path(dataDir()) / "prefs.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    engine::testing::AssetFolder assets_;
};

}  // namespace save_test
