/*
 * Checks the paged item grid and the picture that shows one item. The grid is tested through a
 * subclass that records the pages it is told to draw, which leaves the paging logic of
 * ItemContainerUI as the thing under test. The picture comes from an inventory cell built by
 * StoreBuilders and gets its sprites through Addressables, so they arrive after the setup call
 * returns. Some tests hold those loads back to decide when a sprite arrives, and PendingReleases()
 * tells how many are still to be given back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/records/HarvestableData.h"
#include "core/records/SaleStandData.h"
#include "economy/inventory/InventoryFarmObjectItem.h"
#include "economy/widgets/BasicItemDisplay.h"
#include "economy/widgets/ItemContainerUI.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/Addressables.h"
#include "engine/storage/Resources.h"
#include "engine/testing/EngineTest.h"
#include "progression/profile/PlayerStyle.h"
#include "scenes/StoreBuilders.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A grid that remembers the ids of the pages it was asked to draw ("-" for an empty slot).
class RecordingGrid : public ItemContainerUI {
public:
    // One entry for each UpdatePage call, oldest first, so back() is the page now on show.
    std::vector<std::vector<std::string>> drawn;
    int cleared = 0;

protected:
    void UpdatePage(const ItemPage& page) override {
        std::vector<std::string> ids;
        for (const auto& slot : page.items) ids.push_back(slot ? slot->ID() : "-");
        drawn.push_back(ids);
    }
    // Counts the call and leaves the recorded pages alone.
    void ClearPages() override { ++cleared; }
};

class ItemContainerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        // The base sets the engine up first, before the grid's object is created.
        EngineTest::SetUp();
        grid = engine::GameObject::Create("Grid")->AddComponent<RecordingGrid>();
    }
    static ItemContainerUI::Items Items(int n) {
        ItemContainerUI::Items items;
        for (int i = 0; i < n; ++i) {
            auto item = std::make_shared<DecorationData>();
            // The id is the item's position in the list, so the expected pages can be written as
            // plain numbers.
            item->ID(std::to_string(i));
            items.push_back(item);
        }
        return items;
    }
    RecordingGrid* grid = nullptr;
};

TEST_F(ItemContainerTest, PagesAreCutPaddedAndTurnedWithWrapAround) {
    struct Case {
        const char* name;
        int items;
        bool limit;
        std::vector<std::vector<std::string>> pages;
    };
    // Seven items at three a page give three pages, the last one padded with two empty slots. No
    // items still give one page of empty slots. Without the limit the page size of 3 is ignored
    // and all five items share one page.
    const Case cases[] = {
        {"seven at three", 7, true, {{"0", "1", "2"}, {"3", "4", "5"}, {"6", "-", "-"}}},
        {"none at three", 0, true, {{"-", "-", "-"}}},
        {"no limit", 5, false, {{"0", "1", "2", "3", "4"}}},
    };
    for (const auto& c : cases) {
        grid->drawn.clear();
        grid->SetData(Items(c.items), c.limit, 3, 0);
        // An ASSERT, because the loop below uses the page number as an index into c.pages.
        ASSERT_EQ(grid->PagesCount(), static_cast<int32_t>(c.pages.size())) << c.name;
        for (int p = 0; p < grid->PagesCount(); ++p) {
            std::vector<std::string> ids;
            for (const auto& slot : grid->GetPage(p)->items) ids.push_back(slot ? slot->ID() : "-");
            EXPECT_EQ(ids, c.pages[static_cast<size_t>(p)]) << c.name << " page " << p;
        }
        // Right from the last page is the first; left from the first is the last.
        const int last = grid->PagesCount() - 1;
        // SetData left the grid on page 0, so this step wraps to the last page and the next one
        // wraps back. With a single page both stay at 0.
        grid->LeftPage();
        EXPECT_EQ(grid->CurrentPageIndex(), last) << c.name;
        grid->RighPage();
        EXPECT_EQ(grid->CurrentPageIndex(), 0) << c.name;
        EXPECT_EQ(grid->drawn.back(), c.pages[0]) << c.name;
    }
    // The last case left a single page, so index 1 is the first one out of range.
    EXPECT_THROW(grid->GetPage(1), engine::ArgumentOutOfRangeException);
}

TEST_F(ItemContainerTest, APageBeyondTheCountShowsTheLastOne) {
    // Seven items at three a page give pages 0 to 2, so a start page of 5 is brought down to 2.
    grid->SetData(Items(7), true, 3, 5);
    EXPECT_EQ(grid->CurrentPageIndex(), 2);
    EXPECT_THAT(grid->drawn.back(), ElementsAre("6", "-", "-"));
    // A negative page becomes the first one and does not wrap round to the last.
    grid->SetData(Items(7), true, 3, -1);
    EXPECT_EQ(grid->CurrentPageIndex(), 0);
    grid->CleanData();
    EXPECT_FALSE(grid->allItems().has_value());
    // The count covers the whole test, so neither SetData call cleared the pages.
    EXPECT_EQ(grid->cleared, 1);
    EXPECT_TRUE(grid->IsPageAvailable(2)) << "the pages stay until the next SetData";
}

// ---- the item picture ----

class BasicItemDisplayTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* cell = engine::GameObject::Create("Cell");
        StoreBuilders::BuildInventoryCell(*cell);
        // The display belongs to the cell's object; the fixture just borrows the pointer.
        display = cell->GetComponent<InventoryFarmObjectItem>()->farmObjectDisplay.get();
    }

    // The groups on show, in the display's order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        // The order of these rows is the order of the result, so a tree is expected as "crop" and
        // then "tree".
        const std::pair<const char*, engine::GameObject*> groups[] = {
            {"furni", display->furniContainer.get()},          {"crop", display->cropContainer.get()},
            {"flower", display->flowerContainer.get()},        {"tree", display->treeContainer.get()},
            {"hair", display->hairsContainer.get()},           {"clothes", display->clothesContainer.get()},
            {"accessory", display->accesoriesContainer.get()}, {"tints", display->tintsContainer.get()},
        };
        // activeSelf() reads the group's own switch, whatever the state of its parents.
        for (const auto& [name, go] : groups)
            if (go->activeSelf()) out.push_back(name);
        return out;
    }

    BasicItemDisplay* display = nullptr;
};

TEST_F(BasicItemDisplayTest, EachKindShowsItsGroupsAndTheItemFacts) {
    struct Case {
        const char* path;
        std::vector<std::string> groups;
        int pictures;
    };
    // The last number is how many sprites the item holds. The same display is used for all rows,
    // so the tree's 5 after the carrot's 1 also shows that the carrot's sprite was given back. A
    // stand shows no group and loads nothing, yet still reports its id, price and name.
    const Case cases[] = {
        {"Items/Crops/Carrot", {"crop"}, 1},
        {"Items/Trees/Appletree", {"crop", "tree"}, 5},
        {"Items/Flowers/Daisy", {"crop", "flower"}, 3},
        {"Items/Decorations/Gardenbench", {"furni"}, 1},
        {"Items/Fences/Woodenfence", {"furni"}, 1},
        {"Items/Floors/Stonepath", {"furni"}, 1},
        {"Items/Stands/Cerealstand", {}, 0},
    };
    for (const auto& c : cases) {
        auto item = engine::Resources::Load<FarmObjectData>(c.path);
        ASSERT_NE(item, nullptr) << c.path;
        display->SetupAsFarmItem(item);
        // Gives the sprite loads time to finish before the groups are compared.
        RunFrames(2);
        EXPECT_EQ(Shown(), c.groups) << c.path;
        EXPECT_EQ(display->PendingReleases(), static_cast<size_t>(c.pictures)) << c.path;
        EXPECT_EQ(display->itemID(), item->ID()) << c.path;
        EXPECT_EQ(display->itemPrice(), item->buyPrice) << c.path;
        EXPECT_EQ(display->itemName(), item->farmObjectName) << c.path;
    }
}

TEST_F(BasicItemDisplayTest, ASpriteArrivingForAnEarlierItemIsGivenBackUnseen) {
    // Loads now stay pending until Complete() is called, so both items are set up before a sprite
    // can arrive.
    engine::Addressables::HoldLoads(true);
    display->SetupAsFarmItem(engine::Resources::Load<FarmObjectData>("Items/Crops/Carrot"));
    display->SetupAsFarmItem(engine::Resources::Load<FarmObjectData>("Items/Decorations/Gardenbench"));
    for (const auto& key : engine::Addressables::PendingKeys()) engine::Addressables::Complete(key);
    EXPECT_EQ(display->cropImage->sprite(), nullptr);
    EXPECT_NE(display->furniImage->sprite(), nullptr);
    // Just the bench's sprite is still held. One that came in for the carrot has been given back
    // without being shown.
    EXPECT_EQ(display->PendingReleases(), 1u);
    // Switched off, it gives back what it shows.
    display->SetEnabled(false);
    EXPECT_EQ(display->furniImage->sprite(), nullptr);
    EXPECT_EQ(display->PendingReleases(), 0u);
}

TEST_F(BasicItemDisplayTest, AvatarStylesShowTheirPartsAndKeepTheItemFacts) {
    // A farm item comes first so that the styles have facts to keep: itemID() is still "carrot"
    // further down.
    display->SetupAsFarmItem(engine::Resources::Load<FarmObjectData>("Items/Crops/Carrot"));
    RunFrames(2);

    auto hair = std::make_shared<PlayerHair>();
    // With the upper part alone set, one key is requested; the parts without a reference load
    // nothing.
    hair->upperHair = engine::AssetReference("Avatar/hair/short_upper");
    engine::Addressables::HoldLoads(true);
    display->SetupAsPlayerStyle(hair);
    EXPECT_THAT(engine::Addressables::PendingKeys(), ElementsAre("Avatar/hair/short_upper"));
    EXPECT_TRUE(Shown().empty()) << "the hair group waits for its picture";
    engine::Addressables::Complete("Avatar/hair/short_upper");
    EXPECT_THAT(Shown(), ElementsAre("hair"));
    // Loads finish by themselves again, which the RunFrames calls below rely on.
    engine::Addressables::HoldLoads(false);

    auto tint = std::make_shared<PlayerHairColor>();
    tint->hairColor = {0.4f, 0.2f, 0.1f, 1};
    // A tint is a plain colour with no sprite to wait for, so its group shows without a frame in
    // between.
    display->SetupAsPlayerStyle(tint);
    EXPECT_THAT(Shown(), ElementsAre("tints"));
    EXPECT_EQ(display->tintsImage->color(), tint->hairColor);
    EXPECT_EQ(display->tintBlobImage->color(), tint->hairColor);
    EXPECT_EQ(display->itemID(), "carrot");

    auto clothes = std::make_shared<PlayerClothes>();
    clothes->ID("sitting_only");
    // The display draws the Idle pose. Clothes that have Sit alone show nothing and log the
    // missing sprite.
    clothes->clothingForPose.push_back({Poses::Sit, {engine::AssetReference("Avatar/clothes/sit")}});
    display->SetupAsPlayerStyle(clothes);
    RunFrames(2);
    EXPECT_TRUE(Shown().empty());
    ExpectLog("Clothes sitting_only have no Idle sprite");

    // The same object gains the pose, and setting it up again reads the list afresh.
    clothes->clothingForPose.push_back({Poses::Idle, {engine::AssetReference("Avatar/clothes/idle")}});
    display->SetupAsPlayerStyle(clothes);
    RunFrames(2);
    EXPECT_THAT(Shown(), ElementsAre("clothes"));

    // An unsupported style also hides the clothes group left from the style before it.
    display->SetupAsPlayerStyle(std::make_shared<PlayerSkinColor>());
    EXPECT_TRUE(Shown().empty());
    ExpectLog("Style PlayerSkinColor not supported in ItemDisplay");
}

}  // namespace
