/*
 * Builds a small working farm for the farm object tests and offers the steps to put objects on it,
 * restart the game and let time pass. An object goes from a definition, found by Data, through a
 * save record made by Record, to Spawn, which takes it from its pool and places it. SetUp builds
 * the scene and then empties the farm and inventory data, while Restart saves that data first and
 * builds the scene without emptying it. Scene pointers taken before a restart must not be used
 * after it.
 */
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>

#include "core/catalogue/AssetReferencesManager.h"
#include "core/records/FarmObjectData.h"
#include "core/records/HarvestableData.h"
#include "core/save/SaveManager.h"
#include "core/time/NTimeManager.h"
#include "core/time/TimersManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/storage/StorageManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/DateTime.h"
#include "engine/base/SystemClock.h"
#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Template.h"
#include "engine/runtime/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/testing/EngineTest.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tile.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/ui/RectTransform.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObjectBuilder.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "farm/tilemap/Tilemap2D.h"
#include "farm/tilemap/Tilemap2DRules.h"
#include "presentation/pools/ParticleManager.h"
#include "presentation/pools/ParticleUI.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"
#include "progression/tutorial/Conditional.h"
#include "progression/tutorial/FindableCondition.h"
#include "progression/tutorial/TrueCondition.h"
#include "scenes/FarmObjectBuilders.h"
#include "scenes/InterfaceBuilders.h"
#include "selling/rewards/MailboxController.h"
#include "tests/fixtures/TestFarmGrid.h"

namespace farm_objects_test {

using TesseraFramework::Tilemap2D::Tile2D;
using TesseraFramework::Tilemap2D::Tile2DContent;
using TesseraFramework::Tilemap2D::Tilemap2D;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_Direction;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_State;
using Drop = TesseraFramework::Tilemap2D::Tilemap2D_Gameobject::DropObjectState;
using Dir = Tilemap2D_GO_Direction;
using Cell = engine::Vector3Int;

// A tutorial node whose result the test sets; it raises its change event as a real node does.
class SwitchCondition : public TesseraFramework::Tutorial::Conditional {
public:
    bool value = false;
    // Tests that want listeners told must go through here; writing value alone changes the result
    // without evaluating the node.
    void Set(bool v) {
        value = v;
        Evaluate();
    }

protected:
    bool _getResult() override { return value; }
    void _completeAction() override {}
    // Nothing to subscribe to: the value changes only from the test's side, and Set does the
    // evaluating.
    void AddListeners() override {}
    void RemoveListeners() override {}
};

// An 8 × 8 unlocked farm on square cells of one world unit, its scene centre and builder, the
// farm objects' own pools, the interface particles, the storage and the crops' tutorial gate.
class FarmObjectsTest : public engine::testing::EngineTest, public farm_test::TestFarmGrid {
public:
    static constexpr int kSize = 8;

    void SetUp() override {
        EngineTest::SetUp();
        BuildFarm();
        // Comes after BuildFarm, whose controllers hold the data. Farm and Inventory return
        // references, so these assignments replace the live contents.
        Farm() = FarmDataEntity{};
        Inventory() = InventoryDataEntity{};
    }

    // As if the game were closed (after saving) and started again: the farm scene is laid anew.
    void Restart() {
        // Both controllers hand over their data before Serialize, and the preferences are saved
        // last; a later Sync would leave its changes out of what the restarted game reads.
        FarmDataController::Instance()->Sync();
        InventoryDataController::Instance()->Sync();
        DuvorOvudoreva::SaveManager::Serialize();
        engine::PlayerPrefs::Save();
        SimulateRestart();
        BuildFarm();
    }

    // Also run by Restart, so storage and gate then point to new objects and the gate is open
    // again, whatever the test had set.
    void BuildFarm() {
        auto* farm = BuildSquareFarm(kSize);
        // Added before the farm is switched on, so the farm's objects find the timers manager when
        // they start.
        farm->AddComponent<SunnyAcre::TimerManager::TimersManager>();
        farm->SetActive(true);

        FarmObjectBuilders::CreatePools();
        BuildParticles();
        storage = engine::GameObject::Create("Storage")->AddComponent<StorageManager>();
        gate = Gate(true);
    }

    // The crops' gate "CanGrowFirstCrop", open or closed.
    static SwitchCondition* Gate(bool open) {
        auto* go = engine::GameObject::Create("CanGrowFirstCrop");
        // Stays inactive until the id and the inner condition are set, so whatever runs on
        // activation finds both in place.
        go->SetActive(false);
        auto* inner = go->AddComponent<SwitchCondition>();
        // Written directly, not through Set, because the node is not yet in use and has no change
        // to announce.
        inner->value = open;
        auto* named = go->AddComponent<FindableCondition>();
        named->Id = "CanGrowFirstCrop";
        named->condition = inner;
        go->SetActive(true);
        // Returns the inner node, not the named one, so a test can open or close the gate with
        // Set.
        return inner;
    }

    void BuildParticles() {
        InterfaceBuilders::BuildParticleCanvas();
        for (const std::string& key : {PoolKeys::UICoinParticleKey, PoolKeys::UIHarvestableParticleKey}) {
            // The key is captured by value because the template's function can run after this loop
            // has moved on.
            engine::Template particle(key, [key](engine::GameObject& go) {
                go.AddComponent<engine::ui::RectTransform>();
                auto* p = go.AddComponent<ParticleUI>();
                p->poolKeyName = key;
                p->targetName = "Counter";
                // No spread and no delay, so each particle takes the same path at the same moment
                // in every run.
                p->movePathPosVariation = {0, 0};
                p->movePathDelayRange = {0, 0};
            });
            PoolManager::Instance()->CreateTemplatePool(particle, 0, key);
        }
        // The name must match the particles' targetName, as that is how they find where to fly.
        engine::GameObject::Create("Counter")->transform()->SetPosition({3, 0, 0});
    }

    FarmDataEntity& Farm() { return FarmDataController::Instance()->MyFarmData(); }
    InventoryDataEntity& Inventory() { return InventoryDataController::Instance()->MyInventoryData(); }

    // Null when the definition is not a T, so a test can use the call to ask for the kind, as with
    // FenceData.
    template <class T = FarmObjectData>
    static std::shared_ptr<T> Data(const std::string& id) {
        return std::dynamic_pointer_cast<T>(AssetReferencesManager::Instance()->GetAssetReference(id));
    }
    static std::shared_ptr<Tilemap2D_GO_SaveData> Record(std::shared_ptr<FarmObjectData> data, Cell at = {},
                                                         Dir dir = Dir::FrontRight) {
        auto record = std::make_shared<Tilemap2D_GO_SaveData>(data);
        record->OriginCoord(at);
        record->Direction(dir);
        return record;
    }

    // A copy of the pool's object, set up from the record and placed as the drop says.
    template <class T>
    T* Spawn(const std::shared_ptr<Tilemap2D_GO_SaveData>& record, Cell at, Drop drop = Drop::BySaveData) {
        // The pool comes from the definition's key, so the record must hold a FarmObjectData and T
        // must be a component of that pool's object.
        auto data = std::dynamic_pointer_cast<FarmObjectData>(record->GameobjectData());
        T* object = PoolManager::Instance()->Pools[data->MyPoolKey()].Spawn()->template GetComponent<T>();
        // The record has to be applied before Place, which needs the definition and direction to
        // fill the tiles.
        object->Initialize(record, Tilemap2D_GO_State::Positioning);
        object->Place(at, map, drop);
        return object;
    }

    // Moves the device clock, which the game clock follows.
    void AdvanceClock(double seconds) {
        // Moves on from the current device time and keeps the offset from UTC, so only the time
        // changes, not the zone.
        SetDeviceClock(engine::SystemClock::Now().AddSeconds(seconds), engine::SystemClock::UtcOffset());
    }

    // Frames with the device clock moving along, as on a phone; stops early once `done` holds.
    // Answers the seconds that passed.
    float RunWithClock(float seconds, const std::function<bool()>& done = {}) {
        const float dt = kFrameTime;
        float passed = 0.0f;
        // Whole frames only, so the result can exceed the request by part of a frame; a request of
        // 0 runs none and returns 0.
        while (passed < seconds) {
            // The clock moves before the frame, so code in that frame that compares clock times
            // already sees the new time.
            AdvanceClock(dt);
            Step(dt);
            passed += dt;
            // Asked after the frame has been counted, so the answer includes the frame in which
            // the condition came true.
            if (done && done()) break;
        }
        return passed;
    }

    StorageManager* storage = nullptr;
    SwitchCondition* gate = nullptr;
};

}  // namespace farm_objects_test
