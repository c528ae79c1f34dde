#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/startup/GameController.h"
#include "economy/inventory/InventoryDataController.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "farm/tilemap/Tilemap2D_GO_SaveData.h"
#include "presentation/windows/MenuController.h"
#include "progression/dialogs/MyDialog.h"
#include "progression/tutorial/DialogConditions.h"
#include "progression/tutorial/FarmDataConditions.h"
#include "progression/tutorial/FarmSceneConditions.h"
#include "progression/tutorial/InventoryConditions.h"
#include "progression/tutorial/ProgressConditions.h"
#include "progression/tutorial/TutorialDirtController.h"
#include "progression/tutorial/WindowConditions.h"
#include "scenes/InterfaceBuilders.h"
#include "scenes/SellingBuilders.h"
#include "tests/progression/tutorial/TutorialFixture.h"

namespace tutorial_test {
namespace {

using TesseraFramework::Tutorial::Conditional;

class LeafConditionsTest : public TutorialTest {
public:
    template <class T>
    T* Leaf(const std::string& name, const std::function<void(T&)>& wire) {
        return Make<T>(name, wire);
    }

protected:
    void SetUp() override {
        TutorialTest::SetUp();
        GameController::Instance()->Initialize();
    }

    // The farm world's controller, switched off before it starts: only its events are played.
    static FarmObjectSceneController* FarmWorld() {
        auto* farm = engine::GameObject::Create("FarmWorld")->AddComponent<FarmObjectSceneController>();
        farm->SetEnabled(false);
        return farm;
    }
    static FarmDataEntity& Farm() { return FarmDataController::Instance()->MyFarmData(); }
    static InventoryDataEntity& Inventory() { return InventoryDataController::Instance()->MyInventoryData(); }
};

// Each counter leaf at 3, its counter stepping 2, 3, 4: equal is true at 3 only, at-least from 3
// on; every change of the result raises one update.
TEST_F(LeafConditionsTest, CounterLeaves) {
    FarmObjectSceneController* farm = FarmWorld();
    struct Case {
        const char* name;
        std::function<Conditional*(LeafConditionsTest&)> make;
        std::function<void(int32_t)> set;  // sets the counter and raises what the leaf watches
        bool atLeast;
    };
    auto farmData = [](int32_t FarmDataEntity::*field) {
        return [field](int32_t v) {
            Farm().*field = v;
            FarmDataController::Instance()->Sync();
        };
    };
    auto farmEvent = [farm](int32_t FarmDataEntity::*field,
                            engine::Event<void()> FarmObjectSceneController::*event) {
        return [=](int32_t v) {
            Farm().*field = v;
            (farm->*event).Invoke();
        };
    };
    auto inventoryData = [](int32_t InventoryDataEntity::*field) {
        return [field](int32_t v) {
            Inventory().*field = v;
            InventoryDataController::Instance()->Sync();
        };
    };
    auto products = [](int32_t InventoryDataEntity::*field) {
        return [field](int32_t v) {
            Inventory().*field = v;
            InventoryDataController::Instance()->SendProductsUpdateEvent(nullptr);
        };
    };
    const std::vector<Case> cases = {
        {"HasBoughtXFarmingAreas",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<HasBoughtXFarmingAreas_Condition>("L", [](auto& l) { l.boughtFarmingAreas = 3; });
         },
         farmData(&FarmDataEntity::UnlockedFarmingAreasCount), false},
        {"HasReachedBoughtXFarmingAreas",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<HasReachedBoughtXFarmingAreas_Condition>(
                 "L", [](auto& l) { l.reachedBoughtFarmingAreas = 3; });
         },
         farmData(&FarmDataEntity::UnlockedFarmingAreasCount), true},
        {"HaveGrownXHarvestables",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<HaveGrownXHarvestables>("L", [](auto& l) { l.grownHarvestables = 3; });
         },
         farmData(&FarmDataEntity::TotalGrownHarvestablesCount), false},
        {"HaveReachedGrownXHarvestables",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<HaveReachedGrownXHarvestables>("L",
                                                          [](auto& l) { l.reachedGrownHarvestables = 3; });
         },
         farmData(&FarmDataEntity::TotalGrownHarvestablesCount), true},
        {"HavePlacedXPlots",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<HavePlacedXPlots_Condition>("L", [](auto& l) { l.placedPlots = 3; });
         },
         farmEvent(&FarmDataEntity::CurrentFarmPlotsCount, &FarmObjectSceneController::OnPlotPlaced), false},
        {"HaveReachedPlacedXPlots",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<HaveReachedPlacedXPlots_Condition>("L", [](auto& l) { l.reachedPlacedPlots = 3; });
         },
         farmEvent(&FarmDataEntity::CurrentFarmPlotsCount, &FarmObjectSceneController::OnPlotPlaced), true},
        {"HaveSownXSeeds",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<HaveSownXSeeds_Condition>("L", [](auto& l) { l.sownSeeds = 3; });
         },
         farmEvent(&FarmDataEntity::TotalSownSeedsCount, &FarmObjectSceneController::OnSownSeed), false},
        {"HaveReachedSownXSeeds",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<HaveReachedSownXSeeds>("L", [](auto& l) { l.reachedSownXSeeds = 3; });
         },
         farmEvent(&FarmDataEntity::TotalSownSeedsCount, &FarmObjectSceneController::OnSownSeed), true},
        {"HasReachedXPlacedDecorations",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<HasReachedXPlacedDecorations_Condition>(
                 "L", [](auto& l) { l.reachedPlacedDecorations = 3; });
         },
         farmEvent(&FarmDataEntity::TotalPlacedDecorationsCount,
                   &FarmObjectSceneController::OnDecorationPlaced),
         true},
        {"HasReachedXPlacedStands",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<HasReachedXPlacedStands_Condition>("L",
                                                              [](auto& l) { l.reachedPlacedStands = 3; });
         },
         farmEvent(&FarmDataEntity::CurrentFarmStandsCount,
                   &FarmObjectSceneController::OnFunctionalDecorationPlaced),
         true},
        {"HaveBoughtXSeeds",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<HaveBoughtXSeeds_Condition>("L", [](auto& l) { l.boughtSeeds = 3; });
         },
         inventoryData(&InventoryDataEntity::BoughtSeedsCount), false},
        {"HaveReachedBoughtXSeeds",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<HaveReachedBoughtXSeeds>("L", [](auto& l) { l.reachedBoughtSeeds = 3; });
         },
         inventoryData(&InventoryDataEntity::BoughtSeedsCount), true},
        {"HasReachedXBoughtFurnitures",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<HasReachedXBoughtFurnitures>("L", [](auto& l) { l.reachedBoughtFurnitures = 3; });
         },
         inventoryData(&InventoryDataEntity::BoughtFurnisCount), true},
        {"HaveHarvestedXProducts",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<HaveHarvestedXProducts_Condition>("L",
                                                             [](auto& l) { l.timesHarvestedProducts = 3; });
         },
         products(&InventoryDataEntity::TimesHarvestedProducts), false},
        {"HaveReachedXHarvestedProducts",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<HaveReachedXHarvestedProducts_Condition>(
                 "L", [](auto& l) { l.reachedTimesHarvestedProducts = 3; });
         },
         products(&InventoryDataEntity::TimesHarvestedProducts), true},
        {"HaveReachedSoldXTimes",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<HaveReachedSoldXTimes_Condition>("L",
                                                            [](auto& l) { l.reachedTimesSoldProducts = 3; });
         },
         products(&InventoryDataEntity::TimesSoldProducts), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(2);
        Conditional* node = c.make(*this);
        RunFrames(1);  // started: settled silently, listening
        EXPECT_FALSE(node->LastResult());
        auto raises = CountRaises(node);
        c.set(3);
        EXPECT_TRUE(node->LastResult());
        EXPECT_EQ(*raises, 1);
        c.set(4);
        EXPECT_EQ(node->LastResult(), c.atLeast);
        EXPECT_EQ(*raises, c.atLeast ? 1 : 2);
        c.set(4);  // the same value again raises nothing
        EXPECT_EQ(*raises, c.atLeast ? 1 : 2);
        engine::Object::Destroy(node->gameObject());
        RunFrames(1);
        c.set(3);  // a destroyed leaf hears nothing more
        EXPECT_EQ(*raises, c.atLeast ? 1 : 2);
        c.set(0);
    }
}

TEST_F(LeafConditionsTest, FarmLeavesStartedBeforeTheFarmHookOnWhenItLoads) {
    Farm().TotalSownSeedsCount = 1;
    auto* sown = Make<HaveReachedSownXSeeds>("Sown", [](auto& l) { l.reachedSownXSeeds = 1; });
    RunFrames(1);
    EXPECT_TRUE(sown->LastResult());
    Farm().TotalSownSeedsCount = 0;
    FarmObjectSceneController* farm = FarmWorld();
    engine::SceneManager::sceneLoaded.Invoke(engine::SceneManager::GetActiveScene(),
                                             engine::LoadSceneMode::Additive);
    EXPECT_FALSE(sown->LastResult());  // looked again on arrival
    Farm().TotalSownSeedsCount = 2;
    farm->OnSownSeed.Invoke();
    EXPECT_TRUE(sown->LastResult());
}

TEST_F(LeafConditionsTest, DirtCount) {
    auto* none = Make<IsDirtCleaned>("None", [](auto& l) { l.requiredCount = 0; });
    auto* three = Make<IsDirtCleaned>("Three", [](auto& l) { l.requiredCount = 3; });
    RunFrames(1);
    EXPECT_TRUE(none->LastResult());  // before any dirt
    std::vector<engine::GameObject*> dirt;
    auto* controller = engine::GameObject::Create("Dirt")->AddComponent<TutorialDirtController>();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(three->LastResult());
        controller->RemoveDirt(engine::GameObject::Create("Dirt" + std::to_string(i)));
    }
    EXPECT_TRUE(three->LastResult());
    EXPECT_EQ(three->currentCount, 3);
}

TEST_F(LeafConditionsTest, PlacedDecorationTurnsTrueWhenEditModeEnds) {
    FarmObjectSceneController* farm = FarmWorld();
    auto* placed = Make<IsPlacedDecoration>("Placed", [](auto& l) {
        l.ObjectTag = "Bench_Tag";
        l.TargetCoord = {5, 3};
    });
    auto* never = Make<IsPlacedDecoration>("Never", [](auto& l) {
        l.ObjectTag = "Furniture_9";
        l.TargetCoord = {0, 0};
    });
    RunFrames(1);
    auto record = std::make_shared<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData>();
    record->ObjectTag("Bench_Tag");
    record->OriginCoord({1, 1, 0});
    Farm().Decorations_SaveData.push_back(record);
    farm->OnExitEditMode.Invoke();
    EXPECT_FALSE(placed->LastResult());
    record->OriginCoord({5, 1, 0});  // the right column on the wrong row
    farm->OnExitEditMode.Invoke();
    EXPECT_FALSE(placed->LastResult());
    record->OriginCoord({5, 3, 7});      // z is not compared
    EXPECT_FALSE(placed->LastResult());  // not before edit mode is left
    farm->OnExitEditMode.Invoke();
    EXPECT_TRUE(placed->LastResult());
    EXPECT_FALSE(never->LastResult());
}

// The window leaves follow the windows shown and closed.
TEST_F(LeafConditionsTest, WindowLeavesFollowTheShownWindows) {
    engine::GameObject* scene = engine::GameObject::Create("Scene");
    scene->SetActive(false);
    engine::GameObject* canvas = InterfaceBuilders::BuildInterfaceCanvas(scene->transform());
    auto* menus = canvas->GetComponent<TesseraFramework::MenuController>();
    SellingBuilders::AddWindows(*menus);
    scene->SetActive(true);
    RunFrames(1);
    using TesseraFramework::Tutorial::IsShowingAnyWindow_Condition;
    using TesseraFramework::Tutorial::IsShowingWindow_Condition;
    auto* any = Make<IsShowingAnyWindow_Condition>("Any", {});
    auto* box = Make<IsShowingWindow_Condition>("Box", [](auto& l) { l.windowID = "SaleBox"; });
    auto* reward = Make<IsShowingWindow_Condition>("Reward", [](auto& l) { l.windowID = "DailyReward"; });
    RunFrames(1);
    EXPECT_FALSE(any->LastResult());
    EXPECT_FALSE(box->LastResult());
    menus->ShowWindow("SaleBox", false);
    RunFor(0.5f);
    EXPECT_TRUE(any->LastResult());
    EXPECT_TRUE(box->LastResult());
    EXPECT_FALSE(reward->LastResult()) << "another window is not this one";
    menus->GoBack();
    RunFor(0.5f);
    EXPECT_FALSE(any->LastResult());
    EXPECT_FALSE(box->LastResult());
}

TEST_F(LeafConditionsTest, EmptyCellsAndPlaceholdersStayFalse) {
    FarmWorld();
    auto* crop = Make<IsHarvestableState_Condition>("Crop", [](auto& l) {
        l.targetState = HarvestableConstants::HarvestableState::Sowing;
        l.targetTreeState = HarvestableConstants::TreeStates::None;
        l.targetCoord = {2, 2};
    });
    auto* named = Make<IsTheFarmNamed_Condition>("Named");
    RunFrames(1);
    EXPECT_FALSE(crop->LastResult());
    EXPECT_FALSE(named->LastResult());
    ExpectLog("Add Listeners to: Named");
}

// The dialog-line leaf follows the last typing event it watches, from its start to its end.
TEST_F(LeafConditionsTest, DialogLineLeaf) {
    auto welcome = std::make_shared<DialogData>();
    auto other = std::make_shared<DialogData>();
    auto* line = Make<IsDialogWrittingState>("Line", [&](IsDialogWrittingState& l) {
        l.targetData = welcome;
        l.targetIndex = 1;
        l.targetEvent = DialogWrittingEvent::OnStartWritting;
    });
    auto* never = Make<IsDialogWrittingState>("Never", [&](IsDialogWrittingState& l) {
        l.targetData = welcome;
        l.targetIndex = 1;
    });
    RunFrames(1);
    auto raises = CountRaises(line);
    const struct {
        bool start;  // the start of typing, else its end
        std::shared_ptr<DialogData> data;
        int32_t index;
        bool result;
    } events[] = {
        {true, welcome, 0, false}, {true, welcome, 1, true},
        {false, welcome, 2, true},  // end of typing: not watched
        {true, other, 1, false},   {true, welcome, 1, true},
    };
    for (const auto& e : events) {
        (e.start ? MyDialog::OnStartWritting : MyDialog::OnCompleteWritting).Invoke(e.data, e.index);
        EXPECT_EQ(line->LastResult(), e.result);
        EXPECT_FALSE(never->LastResult());
    }
    EXPECT_EQ(*raises, 3);
    engine::Object::Destroy(line->gameObject());
    RunFrames(1);
    MyDialog::OnStartWritting.Invoke(other, 0);
    EXPECT_EQ(*raises, 3);
}

}  // namespace
}  // namespace tutorial_test
