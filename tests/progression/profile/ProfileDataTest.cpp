/*
 * Loads the shipped assets by their resource paths and checks that they agree with one another:
 * default style names against the style catalogue, styles against their pictures, poses and ids,
 * and name and dialog keys against the translation tables. Most checks are expectations that print
 * the offending name or key, so one run can list several faults. Assertions guard the values that
 * later lines dereference or index with.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/startup/GameData.h"
#include "engine/base/JsonUtility.h"
#include "engine/base/Text.h"
#include "engine/storage/Resources.h"
#include "engine/storage/TextAsset.h"
#include "engine/testing/EngineTest.h"
#include "progression/dialogs/DialogData.h"
#include "progression/profile/PlayerProfile.h"

namespace {

// The profile's shipped data, as the game reads it.
class ProfileDataTest : public engine::testing::EngineTest {
protected:
    // A fatal assertion needs a function returning void, so a failed load is only recorded here.
    // Each caller has to assert the returned pointer itself before using it.
    std::shared_ptr<PlayerStylesData> Catalogue() {
        auto catalogue = engine::Resources::Load<PlayerStylesData>(PlayerStylesData::ASSET_PATH);
        EXPECT_NE(catalogue, nullptr);
        return catalogue;
    }
};

TEST_F(ProfileDataTest, TheDefaultStylesAndTheProfileDefaultsResolve) {
    auto catalogue = Catalogue();
    auto balance = engine::Resources::Load<GameData>(GameData::ASSET_PATH);
    ASSERT_TRUE(catalogue && balance);
    struct Defaults {
        PlayerPartsType type;
        // These references are meant for lists inside the balance asset, so the local pointer to
        // it has to outlive the table.
        const std::vector<std::string>& names;
    } lists[] = {{PlayerPartsType::Hair, balance->defaultHairs},
                 {PlayerPartsType::HairColor, balance->defaultHairColors},
                 {PlayerPartsType::Clothing, balance->defaultClothes},
                 {PlayerPartsType::Accesory, balance->defaultAccesories}};
    for (const auto& list : lists) {
        // An empty list would let the loop below pass without having checked a single name.
        EXPECT_FALSE(list.names.empty());
        for (const auto& name : list.names)
            EXPECT_NE(catalogue->GetPlayerPartsByStyle(list.type, name), nullptr) << name;
    }
    // A default-constructed profile carries its own built-in style names, separate from the
    // balance lists. They are looked up for six parts, two more than the lists above cover.
    const PlayerProfile profile;
    // Parts are walked by number, 0 to 5, so a part type numbered 6 or higher stays unchecked
    // until this bound is raised.
    for (int part = 0; part < 6; ++part) {
        const auto type = static_cast<PlayerPartsType>(part);
        EXPECT_NE(catalogue->GetPlayerPartsByStyle(type, profile.StyleOf(type)), nullptr)
            << profile.StyleOf(type);
    }
    // The first customization starts on the default accessory, so "None" is owned.
    EXPECT_NE(std::find(balance->defaultAccesories.begin(), balance->defaultAccesories.end(), "None"),
              balance->defaultAccesories.end());
}

TEST_F(ProfileDataTest, EveryStyleHasItsPicturesAndEveryClothingEveryPose) {
    auto catalogue = Catalogue();
    ASSERT_TRUE(catalogue);
    bool hairWithoutLower = false;
    for (const auto& hair : catalogue->hairStyles) {
        EXPECT_TRUE(hair->upperHair.RuntimeKeyIsValid()) << hair->partStyleName;
        // Lower hair is optional, so a missing one is not a failure. The flag only remembers that
        // at least one hairdo lacks it.
        hairWithoutLower |= !hair->lowerHair.RuntimeKeyIsValid();
    }
    EXPECT_TRUE(hairWithoutLower) << "a hairdo without lower hair is shipped";
    for (const auto& accesory : catalogue->accesories)
        EXPECT_TRUE(accesory->inGameAsset.RuntimeKeyIsValid()) << accesory->partStyleName;
    for (const auto& clothes : catalogue->clothStyles) {
        for (int pose = 0; pose < 5; ++pose) {
            const ClothingForPose* entry = clothes->ForPose(static_cast<Poses>(pose));
            // Fatal because the entry is dereferenced next; the first missing pose therefore ends
            // the test, and later clothes are not looked at.
            ASSERT_NE(entry, nullptr) << clothes->partStyleName << " pose " << pose;
            EXPECT_FALSE(entry->clothSprites.empty()) << clothes->partStyleName << " pose " << pose;
        }
    }
    // One set serves all six parts, so an id has to be unique across the whole catalogue and not
    // just within its part.
    std::set<std::string> ids;
    for (int part = 0; part < 6; ++part)
        for (const auto& style : catalogue->StylesOf(static_cast<PlayerPartsType>(part))) {
            EXPECT_FALSE(style->partStyleName.empty());
            EXPECT_TRUE(ids.insert(style->ID()).second) << "duplicate id " << style->ID();
        }
}

TEST_F(ProfileDataTest, NoNameIsBlankAndEveryKeyIsTranslated) {
    auto read = [](const char* path) {
        auto text = engine::Resources::Load<engine::TextAsset>(path);
        // A file that fails to load becomes a null JSON value, and the lookup of "Keys" in a null
        // index then throws.
        return text ? engine::JsonUtility::Parse(text->text) : nlohmann::ordered_json();
    };
    const auto index = read("Lexicana/Index");
    const auto english = read("Lexicana/language_en");
    const auto spanish = read("Lexicana/language_es");
    const auto& keys = index["Keys"];
    // A key's position in the index is also the position of its text in each language's values:
    // the third key reads entry 2 in both. Reordering one file alone would pair keys with the
    // wrong texts. A failed assertion leaves only this lambda, so the caller goes on with its next
    // key.
    auto check = [&](const std::string& key) {
        auto it = std::find(keys.begin(), keys.end(), key);
        ASSERT_NE(it, keys.end()) << key;
        const auto at = static_cast<size_t>(it - keys.begin());
        EXPECT_FALSE(english["Values"][at].get<std::string>().empty()) << key;
        EXPECT_FALSE(spanish["Values"][at].get<std::string>().empty()) << key;
    };
    for (const char* path : {"RandomNames/PlayerNames", "RandomNames/FarmNames"}) {
        auto names = engine::Resources::Load<engine::TextAsset>(path);
        ASSERT_NE(names, nullptr) << path;
        for (const auto& key : engine::text::Split(names->text, ',')) {
            // Trimming serves the blank test only. The lookup gets the key as it was split, so any
            // space still around it counts as part of the key.
            EXPECT_FALSE(engine::text::Trim(key).empty()) << path;
            check(key);
        }
    }
    auto dialog = engine::Resources::Load<DialogData>("Dialogs/WelcomeFarm");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->dialogInterventions.empty());
    for (const auto& line : dialog->dialogInterventions) check(line.dialogKey);
}

}  // namespace
