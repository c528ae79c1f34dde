/*
 * Checks the leaf conditions, the nodes that read the state of some game system and look again
 * when that system raises an event. Most tests follow one path: create the owner of the state,
 * make the leaf, run a frame so that it settles and subscribes, change the state and raise the
 * event, then check the cached result and the raises. Two tables send many leaves along this path.
 * The remaining tests cover leaves with rules of their own, such as a farm that is not built yet
 * or a badge that lags behind the record.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/save/SaveManager.h"
#include "core/startup/GameController.h"
#include "economy/inventory/FarmObjectInventorySaveData.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/inventory/InventoryUI.h"
#include "economy/storage/StorageManager.h"
#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "farm/camera/MoveCameraController.h"
#include "farm/menus/RearrangeUI.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "farm/tilemap/Tilemap2D_GO_SaveData.h"
#include "presentation/windows/MenuController.h"
#include "progression/dialogs/MyDialog.h"
#include "progression/levels/FarmLevelManager.h"
#include "progression/levels/FarmLevelUI.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "progression/profile/ProfileWindows.h"
#include "progression/tutorial/CustomerConditions.h"
#include "progression/tutorial/DialogConditions.h"
#include "progression/tutorial/FarmDataConditions.h"
#include "progression/tutorial/FarmSceneConditions.h"
#include "progression/tutorial/InventoryConditions.h"
#include "progression/tutorial/LevelConditions.h"
#include "progression/tutorial/ProgressConditions.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "progression/tutorial/TutorialDirtController.h"
#include "progression/tutorial/TutorialStep_Condition.h"
#include "progression/tutorial/WindowConditions.h"
#include "scenes/InterfaceBuilders.h"
#include "scenes/SellingBuilders.h"
#include "selling/customers/CustomersManager.h"
#include "selling/rewards/MailboxController.h"
#include "selling/salebox/SaleBoxManager.h"
#include "selling/salebox/SaleBoxUI.h"
#include "tests/fixtures/MenuWindows.h"
#include "tests/fixtures/TestFarmGrid.h"
#include "tests/progression/tutorial/TutorialFixture.h"

namespace tutorial_test {
namespace {

using TesseraFramework::Tutorial::Conditional;
using TesseraFramework::Tutorial::TutorialStep_Condition;

class LeafConditionsTest : public TutorialTest {
public:
    // Public because the case lambdas call it through a LeafConditionsTest reference. A TEST_F
    // body belongs to a derived class, and C++ does not let it reach a protected member through a
    // reference to the base. The fixed std::function type also lets generic lambdas and an empty
    // {} be passed as wiring.
    template <class T>
    T* Leaf(const std::string& name, const std::function<void(T&)>& wire) {
        return Make<T>(name, wire);
    }

protected:
    // GameController is initialized before a test body asks for controller instances such as
    // FarmDataController.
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
    // An owner of watched state, switched off before it starts: only its state and events are used.
    template <class T>
    static T* Owner(const std::string& name) {
        T* owner = engine::GameObject::Create(name)->AddComponent<T>();
        owner->SetEnabled(false);
        return owner;
    }
    // This and the next helper return references, so assigning to a field changes the controller's
    // own data. Such an assignment tells nobody; the tests have to sync or raise an event
    // afterwards.
    static FarmDataEntity& Farm() { return FarmDataController::Instance()->MyFarmData(); }
    static InventoryDataEntity& Inventory() { return InventoryDataController::Instance()->MyInventoryData(); }
};

// Each counter leaf at 3, its counter stepping 2, 3, 4: equal is true at 3 only, at-least from 3
// on; every change of the result raises one update.
TEST_F(LeafConditionsTest, CounterLeaves) {
    FarmObjectSceneController* farm = FarmWorld();
    struct Case {
        const char* name;
        // Takes the fixture as an argument and is called inside the loop, so the leaf is created
        // only after the counter has its starting value.
        std::function<Conditional*(LeafConditionsTest&)> make;
        std::function<void(int32_t)> set;  // sets the counter and raises what the leaf watches
        bool atLeast;
        // Whether the owner's event still has a listener: the leaf's, until it is destroyed.
        std::function<bool()> heard = {};
    };
    // Returns a setter for one farm counter, chosen by member pointer. The value is written first
    // and Sync then makes the watching leaves read it.
    auto farmData = [](int32_t FarmDataEntity::*field) {
        // The member pointer is captured by value because the returned setter outlives this call.
        return [field](int32_t v) {
            Farm().*field = v;
            FarmDataController::Instance()->Sync();
        };
    };
    // Like farmData, but the change is announced by an event of the farm world. The counter must
    // be written before Invoke, since the leaf reads it while the event is being handled.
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
    // The event is sent with null in place of a product, so the leaf's answer has to come from the
    // counter alone.
    auto products = [](int32_t InventoryDataEntity::*field) {
        return [field](int32_t v) {
            Inventory().*field = v;
            InventoryDataController::Instance()->SendProductsUpdateEvent(nullptr);
        };
    };
    auto* mailbox = Owner<MailboxController>("Mailbox");
    auto* saleBox = Owner<SaleBoxManager>("SaleBoxManager");
    auto* storage = Owner<StorageManager>("Storage");
    // The claim count lives in the save's persistent variables and not in the mailbox, which only
    // announces the claim. The count has to be stored before the event is raised.
    auto claimed = [mailbox](int32_t v) {
        DuvorOvudoreva::SaveManager::SetPersistentVariable(MailboxController::kUserCollection,
                                                           MailboxController::kClaimedTimes, v);
        mailbox->OnClaimReward.Invoke();
    };
    // Takes the event as a parameter because the sale box leaf must react to a box leaving as well
    // as to one arriving. Two rows run the same leaf, once with each event.
    auto sent = [saleBox](SaleBoxManager::OnBoxEvent SaleBoxManager::*event) {
        return [=](int32_t v) {
            saleBox->usedTimes(v);
            (saleBox->*event).Invoke();
        };
    };
    // Several counters appear in two rows, once with an equal leaf and once with an at-least leaf,
    // which differ only in what they answer at 4. The first four rows also supply heard, so that a
    // leftover subscription is seen directly.
    const std::vector<Case> cases = {
        {"HasReachedXClaimedMailbox",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<HasReachedXClaimedMailbox>("L", [](auto& l) { l.reachedClaimedTimes = 3; });
         },
         claimed, true, [mailbox] { return mailbox->OnClaimReward.HasHandlers(); }},
        {"HaveReachedSentXSaleBox, on leaving",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<HaveReachedSentXSaleBox>("L", [](auto& l) { l.reachedSentSaleBox = 3; });
         },
         sent(&SaleBoxManager::BoxLeft), true, [saleBox] { return saleBox->BoxLeft.HasHandlers(); }},
        {"HaveReachedSentXSaleBox, on arriving",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<HaveReachedSentXSaleBox>("L", [](auto& l) { l.reachedSentSaleBox = 3; });
         },
         sent(&SaleBoxManager::BoxArrived), true, [saleBox] { return saleBox->BoxArrived.HasHandlers(); }},
        {"HasReachedXProductsInventory",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<HasReachedXProductsInventory>("L",
                                                         [](auto& l) { l.reachedProductsInventory = 3; });
         },
         [storage](int32_t v) {
             // The amount is a plain field of the storage, so the capacity event has to be raised
             // by hand after it changes.
             storage->currentStorageAmount = v;
             storage->CurrentCapacityUpdate.Invoke();
         },
         true, [storage] { return storage->CurrentCapacityUpdate.HasHandlers(); }},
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
             // Stands have a counter and an event of their own, apart from those of the
             // decorations row above. A leaf listening to OnDecorationPlaced would stay false
             // here.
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
        // The counter is at 2 before the leaf exists, so its first evaluation gives false and no
        // raise is involved.
        c.set(2);
        Conditional* node = c.make(*this);
        RunFrames(1);  // started: settled silently, listening
        EXPECT_FALSE(node->LastResult());
        if (c.heard) {
            EXPECT_TRUE(c.heard());
        }
        // The counter of raises is attached after the first frame, so the silent settling is left
        // out of it.
        auto raises = CountRaises(node);
        c.set(3);
        EXPECT_TRUE(node->LastResult());
        EXPECT_EQ(*raises, 1);
        c.set(4);
        EXPECT_EQ(node->LastResult(), c.atLeast);
        // At 4 an at-least leaf is still true and has raised once in all. An equal leaf has gone
        // false, true, false and has raised twice.
        EXPECT_EQ(*raises, c.atLeast ? 1 : 2);
        c.set(4);  // the same value again raises nothing
        EXPECT_EQ(*raises, c.atLeast ? 1 : 2);
        // The frame that follows lets the destruction take effect before the counter moves again.
        engine::Object::Destroy(node->gameObject());
        RunFrames(1);
        // For an equal leaf, going from 4 to 3 would turn the result true, so a leaf that was
        // still listening would raise again. An at-least leaf would stay true either way, and
        // there only heard can tell.
        c.set(3);  // a destroyed leaf hears nothing more
        EXPECT_EQ(*raises, c.atLeast ? 1 : 2);
        if (c.heard) {
            EXPECT_FALSE(c.heard()) << "the destroyed leaf is still subscribed";
        }
        // Several rows share a counter, so its value is cleared and not carried over into the next
        // row.
        c.set(0);
    }
}

// Each yes-or-no leaf over state some other object owns: set(v) makes the state answer v and
// raises what the leaf watches. False at start, each change raises one update, and the destroyed
// leaf leaves the owner's event.
TEST_F(LeafConditionsTest, OwnedStateLeaves) {
    engine::GameObject* scene = engine::GameObject::Create("Scene");
    // The scene stays inactive until all windows have been added, so the menus are activated with
    // the full set in place.
    scene->SetActive(false);
    engine::GameObject* canvas = InterfaceBuilders::BuildInterfaceCanvas(scene->transform());
    auto* menus = canvas->GetComponent<TesseraFramework::MenuController>();
    SellingBuilders::AddWindows(*menus);
    // A bare inventory window: only its filter and its event are looked at.
    game_test::AddInstantWindow<InventoryUI>(menus, canvas, InventoryUI::kWindowId);
    game_test::AddInstantWindow<RearrangeUI>(menus, canvas, RearrangeUI::WindowId);
    scene->SetActive(true);
    RunFrames(1);
    // The menus hand windows out by a base type. The cast gives null for a missing window or one
    // of another type, and the assertions below stop the test before either pointer is used.
    auto* inventory = dynamic_cast<InventoryUI*>(menus->GetWindowByID(InventoryUI::kWindowId));
    auto* saleBox = dynamic_cast<SaleBoxUI*>(menus->GetWindowByID(SaleBoxUI::kWindowId));
    ASSERT_NE(inventory, nullptr);
    ASSERT_NE(saleBox, nullptr);

    auto* cameraObject = engine::GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<MoveCameraController>();
    camera->myCamera = cameraObject->AddComponent<engine::Camera>();
    auto* step = Make<TutorialStep_Condition>("Step", [this](TutorialStep_Condition& s) {
        s.stepID = kStepA;
        s.tutorialCondition = Flag("Inner", false);
    });
    auto* customers = Owner<CustomersManager>("Customers");
    // Creates a disabled customer and files it either among those in the store or in the queue,
    // which is the difference the customer leaf has to respect.
    auto customer = [&customers](const std::string& name, int32_t id, bool inStore) {
        auto* c = Owner<CustomerBehavior>(name);
        c->ID(id);
        (inStore ? customers->currentCustomersGO : customers->customersInQueueGO).emplace_back(c);
        return c;
    };
    // This customer and the queued one are already buying. A leaf that ignored the id or looked in
    // the queue would be true at the start, where false is expected.
    customer("Other", 3, true)->currentState = CustomerBehavior::CustomerStates::Buying;
    customer("Queued", 7, false)->currentState = CustomerBehavior::CustomerStates::Buying;
    CustomerBehavior* seven = customer("Seven", 7, true);
    auto feature = std::make_shared<FeatureData>();
    feature->ID("Feature_Test");
    LevelUnlockableManager* levels = LevelUnlockableManager::Instance();

    using Leaf = std::function<Conditional*(LeafConditionsTest&)>;
    // Every row supplies heard here, so the loop can check each subscription without first asking
    // whether it may.
    const struct {
        const char* name;
        Leaf make;
        std::function<void(bool)> set;
        std::function<bool()> heard;
    } cases[] = {
        {"IsCameraPosition",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<IsCameraPosition>("L",
                                             [](auto& l) { l.isCameraPosition = CameraPositions::SellArea; });
         },
         [camera, this](bool v) {
             if (v) {
                 camera->MoveCameraToSellArea();
             } else {
                 camera->MoveCameraToFarmArea();
             }
             // The camera needs time to travel, so the setter waits a second before the result is
             // read.
             RunFor(1.0f);
         },
         [camera] { return camera->CameraPositionChange.HasHandlers(); }},
        {"IsCompletedTutorialStep",
         [step](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<IsCompletedTutorialStep>("L", [step](auto& l) { l.tutorialStep = step; });
         },
         [step](bool v) {
             // The flag is set before the event is raised, because the leaf reads the step's state
             // while handling it.
             step->SetIsCompleted(v);
             step->OnCompleteTutorialStep.Invoke();
         },
         [step] { return step->OnCompleteTutorialStep.HasHandlers(); }},
        // Id 7 buying: the shop's customer 7, not the one of the
        // queue nor customer 3.
        {"IsCustomerState_Condition",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<IsCustomerState_Condition>("L", [](auto& l) {
                 l.targetState = CustomerBehavior::CustomerStates::Buying;
                 l.targetCustomerIndex = 7;
             });
         },
         [seven](bool v) {
             // Only this customer changes. The event belongs to the class and passes the customer
             // along, so the state has to be in place before it is raised.
             seven->currentState =
                 v ? CustomerBehavior::CustomerStates::Buying : CustomerBehavior::CustomerStates::Idling;
             CustomerBehavior::OnUpdateState.Invoke(seven);
         },
         [] { return CustomerBehavior::OnUpdateState.HasHandlers(); }},
        {"IsFirstTimeCustomizedProfile",
         [](LeafConditionsTest& t) -> Conditional* { return t.Leaf<IsFirstTimeCustomizedProfile>("L", {}); },
         [](bool v) {
             SunnyAcreTutorial::SetFirstTimeCustomization(v);
             PlayerProfileUI::OnFinishFirstCustomization.Invoke();
         },
         [] { return PlayerProfileUI::OnFinishFirstCustomization.HasHandlers(); }},
        {"IsInventoryType",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<IsInventoryType>("L",
                                            [](auto& l) { l.inventoryType = InventoryFilter::Decorations; });
         },
         [inventory](bool v) {
             // No event is raised by hand in this row: FilterInventory must itself announce the
             // new filter, or the leaf would never change.
             inventory->FilterInventory(v ? InventoryFilter::Decorations : InventoryFilter::Crops);
         },
         [inventory] { return inventory->OnUpdateInventoryFilter.HasHandlers(); }},
        {"IsUnlockedFeature",
         [feature](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<IsUnlockedFeature>("L", [feature](auto& l) { l.feature = feature; });
         },
         [levels, feature](bool v) {
             // The whole list is replaced, by one that holds the feature or by an empty one, so
             // nothing unlocked earlier can keep the leaf true.
             levels->UnlockedFeatures(v ? LevelUnlockableManager::List<FeatureData>{feature}
                                        : LevelUnlockableManager::List<FeatureData>{});
             levels->OnFinishUnlockingItems.Invoke();
         },
         [levels] { return levels->OnFinishUnlockingItems.HasHandlers(); }},
        // Two on sale in the open sale box window.
        {"HaveReachedOnSaleXItems",
         [](LeafConditionsTest& t) -> Conditional* {
             return t.Leaf<HaveReachedOnSaleXItems>("L", [](auto& l) { l.reachedOnSaleItems = 2; });
         },
         [saleBox](bool v) {
             // Clearing first makes the count exact. The leaf asks for 2, so one product gives
             // false and two give true.
             saleBox->onSaleProductList.clear();
             for (int i = 0; i < (v ? 2 : 1); ++i)
                 saleBox->onSaleProductList.push_back(
                     std::make_shared<FarmObjectInventorySaveData>("carrot", 1));
             saleBox->OnUpdateOnSaleItems.Invoke();
         },
         [saleBox] { return saleBox->OnUpdateOnSaleItems.HasHandlers(); }},
    };
    // The sale box row can turn true only while its window is showing, so the window is opened
    // before the loop and stays open through it.
    menus->ShowWindow(SaleBoxUI::kWindowId, false);
    RunFor(0.5f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from false, so the leaf's silent first evaluation leaves both later
        // changes to be counted.
        c.set(false);
        Conditional* node = c.make(*this);
        RunFrames(1);
        EXPECT_FALSE(node->LastResult());
        EXPECT_TRUE(c.heard());
        auto raises = CountRaises(node);
        c.set(true);
        EXPECT_TRUE(node->LastResult());
        EXPECT_EQ(*raises, 1);
        c.set(false);
        EXPECT_FALSE(node->LastResult());
        EXPECT_EQ(*raises, 2);
        engine::Object::Destroy(node->gameObject());
        RunFrames(1);
        EXPECT_FALSE(c.heard()) << "the destroyed leaf is still subscribed";
        // The last result was false, so a leaf that was still subscribed would turn true and raise
        // a third time.
        c.set(true);
        EXPECT_EQ(*raises, 2);
    }

    // The sale box leaf answers false while its window is hidden, whatever is on sale.
    auto* onSale = Make<HaveReachedOnSaleXItems>("OnSale", [](auto& l) { l.reachedOnSaleItems = 1; });
    // The last row ended with two products on sale and this leaf needs only one, so it starts true
    // while the window is open.
    RunFrames(1);
    EXPECT_TRUE(onSale->LastResult());
    menus->GoBack();
    RunFor(0.5f);
    ASSERT_FALSE(menus->IsWindowShowing(SaleBoxUI::kWindowId));
    // One more product means that the target of 1 is certainly met, so the hidden window is the
    // only thing left that can make the answer false.
    saleBox->onSaleProductList.push_back(std::make_shared<FarmObjectInventorySaveData>("carrot", 1));
    saleBox->OnUpdateOnSaleItems.Invoke();
    EXPECT_FALSE(onSale->LastResult());
}

// The level leaf reads the level badge, which shows a new level only once its bar has counted up
// to it: the record alone moves nothing.
TEST_F(LeafConditionsTest, LevelLeafFollowsTheBadgeNotTheRecord) {
    auto* badge = engine::GameObject::Create("LevelBadge")->AddComponent<FarmLevelUI>();
    RunFrames(1);
    ASSERT_EQ(badge->ShowingLevel(), 1);
    auto* two = Make<HasReachedLevel>("Two", [](auto& l) { l.reachedTargetLevel = 2; });
    RunFrames(1);
    EXPECT_FALSE(two->LastResult());
    FarmLevelManager* levels = FarmLevelManager::Instance();
    // Adding exactly the points the next level asks for moves the record to level 2, while the
    // badge has not yet played its bar.
    levels->AddExperiencePoints(levels->CurrentFarmLevelData().nextLevelPoints);
    ASSERT_EQ(levels->CurrentFarmLevelData().currentLevel, 2);
    // This leaf starts after the record has reached 2, so its very first evaluation would expose a
    // leaf that reads the record and not the badge.
    auto* lateTwo = Make<HasReachedLevel>("LateTwo", [](auto& l) { l.reachedTargetLevel = 2; });
    RunFrames(1);
    EXPECT_FALSE(lateTwo->LastResult()) << "the badge still shows level 1";
    EXPECT_FALSE(two->LastResult());
    badge->PlayExperienceFeedback();
    // The bar takes a varying number of frames, so the test waits for the badge itself, for 10
    // seconds at most.
    RunUntil([badge] { return badge->ShowingLevel() == 2; }, 10.0f);
    EXPECT_TRUE(two->LastResult());
    EXPECT_TRUE(lateTwo->LastResult());
    engine::Object::Destroy(two->gameObject());
    engine::Object::Destroy(lateTwo->gameObject());
    RunFrames(1);
    // Both leaves listened to the badge's level event, and both must be gone from it.
    EXPECT_FALSE(badge->OnLevelUp.HasHandlers());
}

// The farm's own leaves answer false until the farm has built itself; the tile leaf then asks for
// every flag it names, and a cell off the map is false with the tile map's error.
TEST_F(LeafConditionsTest, FarmTileLeavesWaitForTheFarmToBuildItself) {
    using TesseraFramework::Tilemap2D::Tile2DContent;
    farm_test::TestFarmGrid grid;
    engine::GameObject* farm = grid.BuildSquareFarm(4);
    grid.scene->SetEnabled(false);  // built when the test says
    farm->SetActive(true);
    // Farm data left by building the grid is replaced with an empty entity before any leaf is
    // made.
    Farm() = FarmDataEntity{};
    auto* built = Make<IsFarmObjectSceneControllerInitialized>("Built");
    // Content and cell are copied into the wiring, so each call makes a leaf of its own,
    // independent of this helper's arguments.
    auto tile = [this](const char* name, Tile2DContent content, engine::Vector2Int cell) {
        return Make<HasContentTile_Condition>(name, [=](auto& l) {
            l.targetContent = content;
            l.targetCoord = cell;
        });
    };
    // This leaf names two flags and needs both on the cell. The plot alone, placed first, must not
    // be enough.
    auto* grown = tile("Grown", Tile2DContent::Plot | Tile2DContent::Harvestable, {1, 2});
    auto* empty = tile("Empty", Tile2DContent::Empty, {1, 2});
    // The farm is built with size 4, so cell {9, 9} lies off the map.
    auto* outside = tile("Outside", Tile2DContent::Empty, {9, 9});
    grid.map->PlaceContent(engine::Vector2Int{1, 2}, Tile2DContent::Plot);
    RunFrames(1);
    EXPECT_FALSE(built->LastResult());
    EXPECT_FALSE(empty->LastResult()) << "the farm is not built yet";
    // The cell now carries both flags that the grown leaf asks for, so only the unbuilt farm keeps
    // it false.
    grid.map->PlaceContent(engine::Vector2Int{1, 2}, Tile2DContent::Harvestable);
    EXPECT_FALSE(grown->LastResult()) << "the farm is not built yet";

    auto raises = CountRaises(built);
    // Enabling the controller lets it build itself during the next frame. The leaves must then
    // look again by themselves, as nothing on the map changes any more.
    grid.scene->SetEnabled(true);
    RunFrames(1);
    ASSERT_TRUE(grid.scene->IsInitialized());
    EXPECT_TRUE(built->LastResult());
    EXPECT_EQ(*raises, 1);
    // Empty holds although the cell has a plot and a harvestable: the leaf asks whether the flags
    // it names are present, not whether the cell holds nothing else.
    EXPECT_TRUE(empty->LastResult());
    EXPECT_TRUE(grown->LastResult());
    EXPECT_FALSE(outside->LastResult());
    ExpectLog("Cant validate content at coord: ");
    const engine::Vector2Int cell[] = {{1, 2}};
    // The removal takes a list of cells, hence the array of one. The leaf follows within the call,
    // with no frame in between.
    grid.map->RemoveContent(cell, Tile2DContent::Harvestable);
    EXPECT_FALSE(grown->LastResult()) << "a plot alone is not a grown plot";
    EXPECT_TRUE(empty->LastResult());

    // The list type is spelled out because the pointers have different types, and C++ cannot
    // deduce a common element type from a bare braced list.
    for (Conditional* leaf : std::initializer_list<Conditional*>{built, grown, empty, outside})
        engine::Object::Destroy(leaf->gameObject());
    RunFrames(1);
    // Between them the leaves listened to the end of the farm's building and to changes of the
    // map, so both events are checked for leftovers.
    EXPECT_FALSE(grid.scene->OnFinishInitialization.HasHandlers());
    EXPECT_FALSE(grid.map->OnTilemapContentUpdate.HasHandlers());
}

// The customer manager counts no tutorial spawns: the two spawn leaves hold exactly when set to
// 0, before and after any spawn.
TEST_F(LeafConditionsTest, SpawnLeavesHoldOnlyAtZero) {
    auto* customers = Owner<CustomersManager>("Customers");
    auto* none = Make<HaveSpawnedXCustomers_Condition>("None", [](auto& l) { l.spawnedCustomers = 0; });
    auto* one = Make<HaveSpawnedXCustomers_Condition>("One", [](auto& l) { l.spawnedCustomers = 1; });
    auto* reachedNone = Make<HaveReachedSpawnedXCustomers_Condition>(
        "ReachedNone", [](auto& l) { l.reachedSpawnedXCustomers = 0; });
    auto* reachedOne = Make<HaveReachedSpawnedXCustomers_Condition>(
        "ReachedOne", [](auto& l) { l.reachedSpawnedXCustomers = 1; });
    RunFrames(1);
    // The first pass checks the leaves before any spawn and the second after one. If spawns were
    // counted, both leaves set to 1 would turn true in the second pass.
    for (int spawn = 0; spawn < 2; ++spawn) {
        EXPECT_TRUE(none->LastResult());
        EXPECT_FALSE(one->LastResult());
        EXPECT_TRUE(reachedNone->LastResult());
        EXPECT_FALSE(reachedOne->LastResult());
        customers->OnSpawnedCustomerTutorial.Invoke();
    }
    // The leaves do subscribe to the spawn event even though it never changes their answer, so
    // there is something to remove when they are destroyed.
    EXPECT_TRUE(customers->OnSpawnedCustomerTutorial.HasHandlers());
    for (Conditional* leaf : std::initializer_list<Conditional*>{none, one, reachedNone, reachedOne})
        engine::Object::Destroy(leaf->gameObject());
    RunFrames(1);
    EXPECT_FALSE(customers->OnSpawnedCustomerTutorial.HasHandlers());
}

// The leaf starts with no farm world present and answers from the stored count alone: 1 sown seed
// meets its target of 1.
TEST_F(LeafConditionsTest, FarmLeavesStartedBeforeTheFarmHookOnWhenItLoads) {
    Farm().TotalSownSeedsCount = 1;
    auto* sown = Make<HaveReachedSownXSeeds>("Sown", [](auto& l) { l.reachedSownXSeeds = 1; });
    RunFrames(1);
    EXPECT_TRUE(sown->LastResult());
    // Written without any event, so the leaf still holds its old result of true until the scene
    // load makes it look again.
    Farm().TotalSownSeedsCount = 0;
    FarmObjectSceneController* farm = FarmWorld();
    // The load event is raised by hand. The leaf must use it to find the farm created just above,
    // subscribe to it and read the count, which is now 0.
    engine::SceneManager::sceneLoaded.Invoke(engine::SceneManager::GetActiveScene(),
                                             engine::LoadSceneMode::Additive);
    EXPECT_FALSE(sown->LastResult());  // looked again on arrival
    Farm().TotalSownSeedsCount = 2;
    // The answer turns true only if the leaf has hooked on to this farm's event, since the new
    // count of 2 is announced nowhere else.
    farm->OnSownSeed.Invoke();
    EXPECT_TRUE(sown->LastResult());
}

TEST_F(LeafConditionsTest, DirtCount) {
    auto* none = Make<IsDirtCleaned>("None", [](auto& l) { l.requiredCount = 0; });
    auto* three = Make<IsDirtCleaned>("Three", [](auto& l) { l.requiredCount = 3; });
    RunFrames(1);
    EXPECT_TRUE(none->LastResult());  // before any dirt
    std::vector<engine::GameObject*> dirt;
    // The controller is created after both leaves have started, so they have to pick up removals
    // from one that arrives late.
    auto* controller = engine::GameObject::Create("Dirt")->AddComponent<TutorialDirtController>();
    for (int i = 0; i < 3; ++i) {
        // Checked with 0, 1 and 2 pieces removed, all short of the required 3. The third removal
        // comes after the last of these checks.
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
    // No record carries this tag, so the leaf must stay false through every edit mode exit below.
    auto* never = Make<IsPlacedDecoration>("Never", [](auto& l) {
        l.ObjectTag = "Furniture_9";
        l.TargetCoord = {0, 0};
    });
    RunFrames(1);
    auto record = std::make_shared<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData>();
    record->ObjectTag("Bench_Tag");
    record->OriginCoord({1, 1, 0});
    // The farm data shares this record through the pointer, so the later changes to its
    // coordinates also change the saved decoration.
    Farm().Decorations_SaveData.push_back(record);
    // The tag matches already, but the record lies at {1, 1} and the target is {5, 3}, so the
    // position alone keeps the answer false.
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
    // As in the test of owned state, the scene is activated only once its windows are in place.
    scene->SetActive(false);
    engine::GameObject* canvas = InterfaceBuilders::BuildInterfaceCanvas(scene->transform());
    auto* menus = canvas->GetComponent<TesseraFramework::MenuController>();
    SellingBuilders::AddWindows(*menus);
    scene->SetActive(true);
    RunFrames(1);
    using TesseraFramework::Tutorial::IsShowingAnyWindow_Condition;
    using TesseraFramework::Tutorial::IsShowingWindow_Condition;
    // One leaf accepts any window and two name a particular one. Opening the sale box must turn
    // the first two true and leave the reward leaf alone.
    auto* any = Make<IsShowingAnyWindow_Condition>("Any", {});
    auto* box = Make<IsShowingWindow_Condition>("Box", [](auto& l) { l.windowID = "SaleBox"; });
    auto* reward = Make<IsShowingWindow_Condition>("Reward", [](auto& l) { l.windowID = "DailyReward"; });
    RunFrames(1);
    EXPECT_FALSE(any->LastResult());
    EXPECT_FALSE(box->LastResult());
    menus->ShowWindow("SaleBox", false);
    // Half a second lets the window finish opening, and the same wait after GoBack lets it finish
    // closing, before the leaves are read.
    RunFor(0.5f);
    EXPECT_TRUE(any->LastResult());
    EXPECT_TRUE(box->LastResult());
    EXPECT_FALSE(reward->LastResult()) << "another window is not this one";
    menus->GoBack();
    RunFor(0.5f);
    EXPECT_FALSE(any->LastResult());
    EXPECT_FALSE(box->LastResult());
}

// Covers leaves that have nothing to match: one points at a cell where no crop was planted, and
// the other only logs a message when it starts.
TEST_F(LeafConditionsTest, EmptyCellsAndPlaceholdersStayFalse) {
    // A farm world is present, so the crop leaf cannot be false merely because there is no farm to
    // ask.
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
    // The message ends with the name of the game object, here Named.
    ExpectLog("Add Listeners to: Named");
}

// The dialog-line leaf follows the last typing event it watches, from its start to its end.
TEST_F(LeafConditionsTest, DialogLineLeaf) {
    // Nothing is set on either dialog, so the row that uses the other one depends on the leaf
    // telling the two objects apart.
    auto welcome = std::make_shared<DialogData>();
    auto other = std::make_shared<DialogData>();
    auto* line = Make<IsDialogWrittingState>("Line", [&](IsDialogWrittingState& l) {
        l.targetData = welcome;
        l.targetIndex = 1;
        l.targetEvent = DialogWrittingEvent::OnStartWritting;
    });
    // The event to watch is left at its default here, and the leaf must then answer false whatever
    // is typed, even for the right dialog and line.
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
    // From false, the five answers are false, true, true, false, true, which makes three changes.
    EXPECT_EQ(*raises, 3);
    engine::Object::Destroy(line->gameObject());
    RunFrames(1);
    // The leaf last answered true, and this event would turn it false, so one that was still
    // listening would raise a fourth time.
    MyDialog::OnStartWritting.Invoke(other, 0);
    EXPECT_EQ(*raises, 3);
}

}  // namespace
}  // namespace tutorial_test
