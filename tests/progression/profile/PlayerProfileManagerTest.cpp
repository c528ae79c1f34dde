/*
 * Checks how the player's profile is created, loaded, changed and repaired, and how the list of
 * owned styles is kept. Most tests build the whole scene first; those about loading or a bad save
 * prepare the loads or the stored profile before the manager starts. Holding the asset loads and
 * completing them by key separates what a call does at once from what happens when a picture
 * arrives. Stored text is compared as well as the values in memory, since a change in one need not
 * reach the other.
 */
#include "progression/profile/PlayerProfileManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/progression/profile/ProfileFixture.h"

namespace profile_test {
namespace {

using ::testing::ElementsAre;

TEST_F(ProfileTest, AFirstStartWritesTheDefaultProfileAndTheOwnedDefaultStyles) {
    Build();
    // The whole text is compared, so renaming, reordering or adding a field in the saved profile
    // fails here.
    EXPECT_EQ(
        StoredProfile(),
        R"({"playerName":"Player","farmName":"Sunny Acre","playerSkinColorStyle":"DefaultSkinColor",)"
        R"("skinColor":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},"cheeksColor":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},)"
        R"("playerHairStyle":"DefaultHair","playerHairColor":"DefaultHairColor",)"
        R"("playerClothingStyle":"DefaultCloth","playerAccesory":"None",)"
        R"("playerBackgroundColor":"BlueBackgroundColor"})");
    std::vector<std::string> owned;
    // Flattens each item to its kind's number and its name, as in "3:Overalls". The number is also
    // what the save holds, so renumbering the kinds would change the meaning of existing saves and
    // shows up here.
    for (const auto& item : PlayerStylesInventoryDatabase::savedFarmData().unlockedItems)
        owned.push_back(std::to_string(static_cast<int>(item.styleType)) + ":" + item.styleName);
    EXPECT_THAT(owned, ElementsAre("0:DefaultHair", "0:ShortHair", "0:LongHair", "1:DefaultHairColor",
                                   "1:BlondeHairColor", "1:RedHairColor", "1:BlackHairColor",
                                   "3:DefaultCloth", "3:Overalls", "4:None", "4:StrawHat"));
    // A position of 0 means the stored text begins with this item; what follows it is left open.
    EXPECT_EQ(StoredStyles().find(R"({"unlockedItems":[{"styleType":0,"styleName":"DefaultHair"})"), 0u);

    const CurrentPlayerParts& parts = Manager()->CurrentPlayerParts();
    EXPECT_NE(parts.upperHairSprite, nullptr);
    EXPECT_NE(parts.accesorySprite, nullptr);
    ASSERT_NE(parts.clothesData, nullptr);
    EXPECT_EQ(parts.clothesData->partStyleName, "DefaultCloth");
    EXPECT_FLOAT_EQ(parts.backgroundColor.r, 0.45f);
}

// Each part: the profile field, and whether the event comes at once or when the picture arrives.
struct PartCase {
    PlayerPartsType part;
    const char* style;
    bool onArrival;
    int events;  // hair with a lower layer arrives twice
};

// Runs each case in two halves, the call itself and the arrival of its pictures, and counts events
// after both. LongHair gives 0 and then 2, while Overalls gives 1 at once and still 1 after its
// pictures are in. The long hair comes before the short one on purpose: its lower layer must be
// gone once the short hair is chosen.
TEST_F(ProfileTest, ChangingAPartSetsTheProfileAndTellsAtOnceOrOnArrival) {
    Build();
    const PartCase cases[] = {
        {PlayerPartsType::Hair, "LongHair", true, 2},
        {PlayerPartsType::Hair, "ShortHair", true, 1},
        {PlayerPartsType::HairColor, "RedHairColor", false, 1},
        {PlayerPartsType::SkinColor, "DarkSkinColor", false, 1},
        {PlayerPartsType::Clothing, "Overalls", false, 1},
        {PlayerPartsType::Accesory, "StrawHat", true, 1},
        {PlayerPartsType::BackgroundColor, "PinkBackgroundColor", false, 1},
    };
    // Loads are held only after Build, so the pictures of the first start are not among the
    // pending ones.
    engine::Addressables::HoldLoads(true);
    for (const PartCase& c : cases) {
        std::vector<PlayerPartsType> told;
        PlayerProfileManager::PlayerPartChanged += [&](PlayerPartsType t) { told.push_back(t); };
        Manager()->ChangePlayerPart(c.part, c.style);
        EXPECT_EQ(Manager()->CurrentPlayerProfile().StyleOf(c.part), c.style);
        EXPECT_EQ(told.size(), c.onArrival ? 0u : 1u) << c.style;
        for (const std::string& key : engine::Addressables::PendingKeys())
            engine::Addressables::Complete(key);
        Step();
        EXPECT_EQ(static_cast<int>(told.size()), c.events) << c.style;
        for (PlayerPartsType t : told) EXPECT_EQ(t, c.part) << c.style;

        told.clear();
        // Choosing the style already worn must raise nothing, neither in the call nor after any
        // load it might have started.
        Manager()->ChangePlayerPart(c.part, c.style);
        for (const std::string& key : engine::Addressables::PendingKeys())
            engine::Addressables::Complete(key);
        Step();
        EXPECT_TRUE(told.empty()) << "the same style again: " << c.style;
        // The event belongs to the class and outlives this pass, while the handler refers to the
        // local vector. Without clearing it, the next case would call a handler whose vector is
        // gone.
        PlayerProfileManager::PlayerPartChanged.Clear();
    }
    const CurrentPlayerParts& parts = Manager()->CurrentPlayerParts();
    EXPECT_EQ(parts.lowerHairSprite, nullptr) << "the short hair has no lower layer";
    EXPECT_EQ(parts.clothesData->partStyleName, "Overalls");
    EXPECT_FLOAT_EQ(parts.hairColor.r, 0.72f);
    EXPECT_FLOAT_EQ(parts.skinColor.r, 0.45f);
    EXPECT_EQ(StoredProfile().find("LongHair"), std::string::npos) << "changes are not saved by themselves";
}

// Follows the wait one load at a time: the accessory alone is not enough, and adding the upper
// hair ends it while the lower hair is still pending.
TEST_F(ProfileTest, LoadedOnlyOnceTheUpperHairAndTheAccessoryAreIn) {
    engine::Addressables::HoldLoads(true);
    InterfaceBuilders::RegisterTemplates();
    scene = engine::GameObject::Create("Scene");
    auto* manager = ProfileBuilders::BuildProfileManager(scene->transform());
    int raised = 0;
    // The scene is put together by hand so that the listener is in place before the first frames
    // run and the event cannot be missed.
    manager->FinishLoading += [&] { ++raised; };
    RunFor(0.2f);
    EXPECT_THAT(engine::Addressables::PendingKeys(),
                ElementsAre("Profile/Hair/DefaultHair_Upper", "Profile/Hair/DefaultHair_Lower",
                            "Profile/Accesories/None"));
    engine::Addressables::Complete("Profile/Accesories/None");
    RunFor(0.2f);
    EXPECT_FALSE(manager->FinishedLoading());
    engine::Addressables::Complete("Profile/Hair/DefaultHair_Upper");
    Step();  // the picture arrives; the wait sees both in this same frame
    EXPECT_TRUE(manager->FinishedLoading()) << "the lower hair is not waited for";
    EXPECT_EQ(raised, 1);
}

// The pictures arrive in the opposite order to the requests, so the outdated Bandana comes last
// and would replace the Glasses if arrival alone decided. The live counts show that the dropped
// picture is released and the worn one is held exactly once.
TEST_F(ProfileTest, ALateLoadForAReplacedStyleIsDroppedAndReleased) {
    Build();
    engine::Addressables::HoldLoads(true);
    // Neither is owned, so no picker button loads them as well.
    Manager()->ChangePlayerPart(PlayerPartsType::Accesory, "Bandana");
    Manager()->ChangePlayerPart(PlayerPartsType::Accesory, "Glasses");
    engine::Addressables::Complete("Profile/Accesories/Glasses");
    engine::Addressables::Complete("Profile/Accesories/Bandana");
    Step();
    ASSERT_NE(Manager()->CurrentPlayerParts().accesorySprite, nullptr);
    EXPECT_EQ(Manager()->CurrentPlayerParts().accesorySprite->name, "Glasses");
    EXPECT_EQ(engine::Addressables::LiveCount("Profile/Accesories/Bandana"), 0);
    EXPECT_EQ(engine::Addressables::LiveCount("Profile/Accesories/Glasses"), 1);
}

TEST_F(ProfileTest, ASavedStyleTheCatalogueLacksFallsBackToThatKindsDefault) {
    PlayerProfile saved;
    saved.playerHairStyle = "Mohawk";
    saved.playerClothingStyle = "SpaceSuit";
    // The profile is read when the manager starts, so the unknown styles must be stored before
    // Build.
    PlayerProfileManager::ProfileVariable().SetValue(saved);
    Build();
    EXPECT_EQ(Manager()->CurrentPlayerProfile().playerHairStyle, "DefaultHair");
    EXPECT_EQ(Manager()->CurrentPlayerParts().clothesData->partStyleName, "DefaultCloth");
    ExpectLog("The saved Hair style \"Mohawk\" is not in the style catalogue");
    ExpectLog("The saved Clothing style \"SpaceSuit\"");
}

TEST_F(ProfileTest, RandomNamesAreTranslatedEntriesOfTheLists) {
    Build();
    const std::string name = Manager()->GetRandomPlayerName();
    const std::string farm = Manager()->GetRandomFarmName();
    EXPECT_FALSE(name.empty());
    // An entry without a translation would come back as its key, which contains this text.
    EXPECT_EQ(name.find("PLAYER_NAME"), std::string::npos) << name;
    EXPECT_EQ(farm.find("FARM_NAME"), std::string::npos) << farm;
    EXPECT_EQ(Manager()->randomNames.size(), 8u);
}

TEST_F(ProfileTest, AnOwnedStyleIsAddedOnceAndAMissingOneIsSkipped) {
    Build();
    PlayerStylesInventoryDatabase::AddItem({PlayerPartsType::HairColor, "PinkHairColor"});
    const std::string stored = StoredStyles();
    PlayerStylesInventoryDatabase::AddItem({PlayerPartsType::HairColor, "PinkHairColor"});
    ExpectLog("Style PinkHairColor already in inventory");
    // Comparing the text before and after shows that a repeated add leaves the store untouched,
    // not merely that the item is listed once.
    EXPECT_EQ(StoredStyles(), stored);
    PlayerStylesInventoryDatabase::AddItem({PlayerPartsType::HairColor, "Rainbow"});
    const auto colors = PlayerStylesInventoryDatabase::UnlockedStylesOfType(PlayerPartsType::HairColor);
    // The first start gives four hair colours and PinkHairColor makes five, so neither the
    // repeated add nor the unknown Rainbow adds to the result.
    ASSERT_EQ(colors.size(), 5u);
    EXPECT_EQ(colors.back()->partStyleName, "PinkHairColor");
    ExpectLog("Style Rainbow not in StylesData", engine::LogType::Error);
}

}  // namespace
}  // namespace profile_test
