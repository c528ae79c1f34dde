/*
 * Takes a tree through a trunk countdown, then through a crop countdown that begins again after
 * each harvest. The countdown belongs to TimerManager and is found by a key made from the scene
 * id; the tree keeps a reference, listens to its events and derives its stage from the percentage.
 * BoolState in the save record tells which cycle is running. A tap on a ripe tree starts the
 * collect feedback, whose start event records the products as owed and begins the next cycle,
 * while particles deliver them later. Handlers must be detached through DropTimer before another
 * countdown is taken.
 */
#include "farm/objects/TreeObject.h"

#include <algorithm>

#include "core/catalogue/AddressablesManager.h"
#include "core/time/MyTimer.h"
#include "core/time/SceneIDsManager.h"
#include "core/time/TimerManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/storage/StorageIcon.h"
#include "economy/storage/StorageManager.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Transform.h"
#include "farm/objects/FarmObjectWindows.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObjectBuilder.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "presentation/pools/ParticleManager.h"
#include "presentation/pools/ParticleUIText.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "selling/rewards/PayoutLedger.h"

using TesseraFramework::TimerManager;
using TesseraFramework::Tilemap2D::Tilemap2D;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData;

namespace {
const engine::AutoReset kReset{engine::QualifiedTypeName<TreeObject>(),
                               [] { TreeObject::OnUpdateTreeObjectStates.Clear(); }};

using TimerHandler = engine::Delegate<void(MyTimer*)>;

// A harvest's products now in the inventory: counted as a harvest, and the inventory's listeners
// told of them.
void CountHarvest(InventoryDataController& inventory, const std::shared_ptr<TreeData>& treeData) {
    // Saving is left to the caller.
    inventory.MyInventoryData().TimesHarvestedProducts += 1;
    inventory.SendProductsUpdateEvent(treeData.get());
}
}  // namespace

std::shared_ptr<TreeData> TreeObject::Data() const { return std::dynamic_pointer_cast<TreeData>(FarmData()); }

std::string TreeObject::HarvestTimerID() const {
    return "HarvestId: " + (MySaveData() ? MySaveData()->SceneId() : std::string());
}

void TreeObject::Initialize(std::shared_ptr<Tilemap2D_GO_SaveData> saveData, State initialState) {
    // A pooled tree starts over with the record it is given; the old record is left as it is.
    DropTimer();
    _treeStates = TreeStates::None;
    treeFase = 0;
    isAnimatingParticles = false;
    // A copy of the record's flag for StageRule; SetBoolState keeps the two equal.
    _treeHasChangeToCropsStates = saveData ? saveData->BoolState() : false;
    FarmObject::Initialize(std::move(saveData), initialState);
    InitFeedbackCompleteEvents();
}

void TreeObject::InitFeedbackCompleteEvents() {
    if (listeningFeedbackEvents || !collectFeedback) return;
    listeningFeedbackEvents = true;
    // Attached to Started, unlike the crop's harvest, which waits for Completed: the tree is
    // harvested and growing again while the feedback still plays. The flag above keeps a reused
    // tree from attaching the handler twice and harvesting twice per tap.
    collectFeedback->Started += engine::Delegate<void()>::Bind<&TreeObject::HarvestTreeCrops>(this);
    if (removeFeedback)
        removeFeedback->Completed += engine::Delegate<void()>::Bind<&TreeObject::RemoveTree>(this);
}

void TreeObject::OnEnable() {
    for (const Feedback* f : {&setSeedFeedback, &seedlingFeedback, &vegetativeFeedback, &ripeningFeedback,
                              &collectFeedback, &waterFeedback, &removeFeedback})
        if (engine::anim::FeedbackPlayer* player = f->get()) player->StopFeedbacks();
}

void TreeObject::SetBoolState(bool value) {
    MySaveData()->BoolState(value);
    _treeHasChangeToCropsStates = value;
    if (FarmDataController* farm = FarmDataController::Instance()) farm->Sync();
}

void TreeObject::Subscribe(bool cropStage) {
    MyTimer* timer = _myTreeTimer.get();
    if (timer == nullptr) return;
    timer->OnUpdateTimer += TimerHandler::Bind<&TreeObject::OnUpdateTreeTimer>(this);
    // One completion handler is attached, chosen by cycle. A countdown that already has handlers
    // must go through DropTimer first, or both cycles would react to it.
    if (cropStage) {
        timer->OnCompleteTimer += TimerHandler::Bind<&TreeObject::OnCompleteCropsTreeTimer>(this);
    } else {
        timer->OnCompleteTimer += TimerHandler::Bind<&TreeObject::OnCompleteTreeTimer>(this);
    }
    subscribedCropStage_ = cropStage;
    subscribedTimer_ = timer;
}

void TreeObject::Place(engine::Vector3Int coord, Tilemap2D* tilemap, DropObjectState state) {
    if (state == DropObjectState::FirstTime) {
        SetBoolState(false);
        MySaveData()->HasFinishedTimer(false);
        if (setSeedFeedback)
            Invoke(engine::Delegate<void()>::Bind<&TreeObject::PlaySeedFeedback>(this), 0.01f);
        OpenRearrangeUI();
    }
    // A tree placed again while it holds a countdown keeps it, along with its handlers.
    if (!_myTreeTimer) {
        if (MySaveData()->SceneId().empty()) {
            if (SceneIDsManager* ids = SceneIDsManager::Instance())
                MySaveData()->SceneId(ids->GenerateNewHashId());
        }
        const std::shared_ptr<TreeData> d = Data();
        const bool cropStage = MySaveData()->BoolState();
        // The length matters only if the countdown is created here; one found under the key keeps
        // its own.
        const float seconds = d ? (cropStage ? d->harvestCropTreeTime() : d->harvestTreeTime()) : 0.0f;
        TimerManager* timers = TimerManager::Instance();
        const std::string id = HarvestTimerID();
        _myTreeTimer = timers->ExistTimer(id) ? timers->GetTimer(id)
                                              : timers->CreateTimer(id, "", seconds, -1.0f, false);
        // Subscribe comes after this check, so a crop countdown found already finished has its
        // completion step run directly. A finished trunk needs no such call: HandleTreeState below
        // reads its percentage and sets the stage.
        if (cropStage) {
            if (_myTreeTimer->IsTimerCompleted()) OnCompleteCropsTreeTimer(_myTreeTimer.get());
        } else if (_myTreeTimer->IsTimerCompleted()) {
            engine::Debug::Log("Tree Timer is completed");
        }
        Subscribe(cropStage);
    }
    HandleTreeState();
    ChargeColliders();
    CalculateMySpriteOffset();
    if (FarmObjectSceneController* scene = FarmObjectSceneController::Instance())
        scene->rawCoordSelected = MySaveData()->OriginCoord();
    FarmObject::Place(coord, tilemap, state);
}

void TreeObject::PlaySeedFeedback() {
    if (!setSeedFeedback) return;
    setSeedFeedback->Initialization();
    setSeedFeedback->PlayFeedbacks(transform()->position());
}

void TreeObject::HandleTreeState() { StageRule(_myTreeTimer.get()); }

void TreeObject::StageRule(const MyTimer* timer) {
    // Without a countdown the percentage is 0. For a trunk of 200 s, 90 s give 0.45 and
    // TrunkSeedling, 100 s give 0.5 and TrunkVegetative, and 200 s give TrunkGrowthWithCrop.
    const float p = timer != nullptr ? timer->TimerPercentage() : 0.0f;
    TreeStates next;
    // The crop cycle uses the same thresholds, but keeps treeFase at 2 throughout, because the
    // trunk is already grown.
    if (_treeHasChangeToCropsStates && timer != nullptr) {
        treeFase = 2;
        next = p < 0.5f   ? TreeStates::CropTreeSeedling
               : p < 1.0f ? TreeStates::CropTreeVegetative
                          : TreeStates::CropTreeRipening;
    } else if (p < 0.5f) {
        next = TreeStates::TrunkSeedling;
        treeFase = 0;
    } else if (p < 1.0f) {
        next = TreeStates::TrunkVegetative;
        treeFase = 1;
    } else {
        next = TreeStates::TrunkGrowthWithCrop;
        treeFase = 2;
    }
    if (next != _treeStates) EnterTreeState(next);
}

// Apart from the rule above, which runs at every step of the countdown while a change of stage
// happens a few times a planting.
void TreeObject::EnterTreeState(TreeStates next) {
    // Stored before the event, so a listener that asks the tree sees the new stage.
    _treeStates = next;
    OnUpdateTreeObjectStates.Invoke(this);
    engine::anim::FeedbackPlayer* feedback = nullptr;
    switch (next) {
        case TreeStates::TrunkGrowthWithCrop:
        case TreeStates::CropTreeRipening:
            feedback = ripeningFeedback.get();
            break;
        case TreeStates::TrunkVegetative:
        case TreeStates::CropTreeSeedling:
        case TreeStates::CropTreeVegetative:
            feedback = vegetativeFeedback.get();
            break;
        // TrunkSeedling ends up here and plays nothing, whereas CropTreeSeedling shares the
        // vegetative feedback.
        default:
            break;
    }
    if (feedback != nullptr) feedback->PlayFeedbacks(transform()->position());
    UpdateGameobjectSprite();
}

// The countdown raising the update is the tree's own while the handler is subscribed to it,
// which spares the look-up of the tree's reference at every step.
void TreeObject::OnUpdateTreeTimer(MyTimer* timer) {
    StageRule(timer == subscribedTimer_ ? timer : _myTreeTimer.get());
}

void TreeObject::OnCompleteTreeTimer(MyTimer* /*timer*/) {
    // Relies on an update having already moved the stage to TrunkGrowthWithCrop; otherwise nothing
    // is marked. The saved flag limits this to once per planting.
    if (_treeStates == TreeStates::TrunkGrowthWithCrop && !MySaveData()->HasFinishedTimer()) {
        MySaveData()->HasFinishedTimer(true);
        HandleTreeState();
    }
}

void TreeObject::OnCompleteCropsTreeTimer(MyTimer* /*timer*/) {
    // Only the farm's total is raised here; the change to CropTreeRipening comes from StageRule.
    if (FarmDataController* farm = FarmDataController::Instance()) {
        farm->MyFarmData().TotalGrownHarvestablesCount += 1;
        farm->Sync();
    }
}

void TreeObject::SelectByFinger(engine::input::Finger* finger) { HandleFingerSelect(finger); }

void TreeObject::HandleFingerSelect(engine::input::Finger* /*finger*/) {
    if (MyTilemap() == nullptr) return;
    if (FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance();
        builder && builder->IsDraggingObject())
        return;
    FarmObjectSceneController* scene = FarmObjectSceneController::Instance();
    if (scene != nullptr && scene->SelectedFarmObject() == this) return;
    if (scene != nullptr) scene->AcceptMove();
    CalculateMySpriteOffset();
    // An unripe tree opens the edit window; the two ripe stages go on to the harvest.
    if (_treeStates != TreeStates::TrunkGrowthWithCrop && _treeStates != TreeStates::CropTreeRipening) {
        OpenRearrangeUI();
        return;
    }
    // The whole harvest must fit: every particle brings the full amount.
    const std::shared_ptr<TreeData> d = Data();
    const int32_t r = d ? d->ResourcesAmount() : 0;
    // An amount of 3 with room for 3 particles makes 3 * 3 = 9 products. With a capacity of 50, a
    // stock of 40 passes, while 41 reaches 50 and opens the window instead. HarvestTreeCrops owes
    // the same product, so the two formulas must change together.
    const int32_t harvest = std::min(r, kMaxParticles) * r;
    if (StorageManager* storage = StorageManager::instance();
        storage != nullptr && storage->currentStorageAmount + harvest >= storage->GetCurrentMaxCapacity()) {
        if (TesseraFramework::MenuController* menus = TesseraFramework::MenuController::Instance())
            menus->ShowWindow("FullStorage", true);
        return;
    }
    // A second tap during the feedback must not start another harvest.
    if (collectFeedback && !collectFeedback->IsPlaying())
        collectFeedback->PlayFeedbacks(transform()->position());
}

void TreeObject::HarvestTreeCrops() {
    const std::shared_ptr<TreeData> d = Data();
    if (!d) return;
    // Fixed here and handed on to the callbacks, because ResourcesAmount depends on the harvest
    // count that arriving products raise: at a count of 2 it is 2, but once one has landed it
    // would be the record's amount.
    const int32_t r = d->ResourcesAmount();
    // Releases the finished countdown and empties the scene id. RestartTreeCropsProduction creates
    // a countdown only when none is held, and the new id gives it a key of its own.
    CleanTimers();
    const int32_t k = std::min(r, kMaxParticles);
    // The products are owed in the same save step as the tree's restart; each landing particle
    // puts its share in, and a quit (or the tree going) puts in the rest.
    OwedPayout owed;
    owed.items.push_back(OwedItem{static_cast<int32_t>(OwedItemKind::Product), d->ID(), k * r});
    const std::string id = PayoutLedger::Owe(owed);
    engine::Ref<TreeObject> self = this;
    // The tree may be gone when the icon arrives: the reference then tests false and the whole
    // debt is settled by its id. The restart below does not wait for the icon.
    iconLoadOperation_ = AddressablesManager::LoadAddressableAsset<engine::Sprite>(
        d->uiSpriteIcon(), [self, k, r, id](std::shared_ptr<engine::Sprite> icon) {
            if (self) {
                self->OnHarvestIcon(std::move(icon), k, r, id);
                return;
            }
            PayoutLedger::Settle(id);
        });
    RestartTreeCropsProduction();
}

void TreeObject::OnHarvestIcon(std::shared_ptr<engine::Sprite> icon, int32_t particles, int32_t perParticle,
                               const std::string& owedId) {
    const std::shared_ptr<TreeData> d = Data();
    if (!d) {
        PayoutLedger::Settle(owedId);
        return;
    }
    ParticleManager* manager = ParticleManager::instance();
    // Holds the data and payout id itself and treats the tree as optional, so products land even
    // after the tree has gone.
    auto arrive = [d, perParticle, owedId](engine::Ref<TreeObject> tree) {
        if (tree) tree->isAnimatingParticles = false;
        // Counts and announces only units the ledger still owed, so a payout settled earlier is
        // not counted again.
        if (PayoutLedger::PayItemUnits(owedId, 0, perParticle) > 0) {
            if (InventoryDataController* inventory = InventoryDataController::Instance()) {
                CountHarvest(*inventory, d);
                inventory->Sync();
            }
        }
        if (StorageIcon* storageIcon = StorageIcon::instance()) storageIcon->PlayCropFeedback();
    };
    // Without a picture or particles to fly, or with an earlier harvest still flying, the products go
    // in at once: a harvest the tree has started is never lost.
    if (!icon || isAnimatingParticles || manager == nullptr ||
        !PoolManager::Instance()->Pools.Contains(PoolKeys::UIHarvestableParticleKey)) {
        // One call per particle, so the debt is paid in the same shares as in flight: with 3
        // particles of 3, three calls pay 9.
        for (int32_t i = 0; i < particles; ++i) arrive(engine::Ref<TreeObject>(this));
        return;
    }
    isAnimatingParticles = true;
    engine::Ref<TreeObject> self = this;
    manager->SpawnBunchOfUIParticles(particles, PoolKeys::UIHarvestableParticleKey, transform()->position(),
                                     {}, ParticleManager::Action([arrive, self] { arrive(self); }), icon);
    const std::string textKey(PoolKeys::UITextParticleKey);
    if (PoolManager::Instance()->Pools.Contains(textKey)) {
        if (engine::GameObject* text = manager->GenerateUIParticle(textKey, _coordOffset, 1.0f)) {
            if (auto* label = text->GetComponent<ParticleUIText>()) {
                // Shows the whole harvest, such as +9 for 3 particles of 3, not one particle's
                // share.
                label->SetText("+" + std::to_string(particles * perParticle), false);
                label->FadeText(1.0f);
            }
        }
    }
}

void TreeObject::AddProductToInventory(const std::shared_ptr<TreeData>& treeData, int32_t quantity) {
    InventoryDataController* inventory = InventoryDataController::Instance();
    if (inventory == nullptr || !treeData) return;
    // Added before CountHarvest raises the event, so listeners find the new quantity in place.
    inventory->MyInventoryData().AddProducts(treeData->ID(), quantity);
    CountHarvest(*inventory, treeData);
}

void TreeObject::RestartTreeCropsProduction() {
    // Must precede HandleTreeState: at 0 percent the flag decides between CropTreeSeedling and
    // falling back to TrunkSeedling.
    SetBoolState(true);
    if (!_myTreeTimer) {
        // The new id goes into the record first, as HarvestTimerID builds the countdown's key from
        // it.
        if (SceneIDsManager* ids = SceneIDsManager::Instance())
            MySaveData()->SceneId(ids->GenerateNewHashId());
        const std::shared_ptr<TreeData> d = Data();
        _myTreeTimer = TimerManager::Instance()->CreateTimer(
            HarvestTimerID(), "", d ? d->harvestCropTreeTime() : 0.0f, -1.0f, false);
    }
    // Expects a countdown without handlers; HarvestTreeCrops ensures this through CleanTimers.
    Subscribe(true);
    HandleTreeState();
    if (FarmDataController* farm = FarmDataController::Instance()) farm->Sync();
}

void TreeObject::OpenRearrangeUI() {
    FarmObjectWindows::GoBack();
    FarmObjectWindows::ShowRearrange(posRearrengeUI, FarmData(), true);
    if (FarmObjectSceneController* scene = FarmObjectSceneController::Instance()) {
        scene->SetTreeToMove(this);
        scene->ShowEmptyLand();
    }
}

void TreeObject::SkipTimer() {
    MyTimer* timer = _myTreeTimer.get();
    // A grown trunk has nothing left to skip. Otherwise only the countdown is completed, and the
    // stage follows through its events.
    if (timer == nullptr || _treeStates == TreeStates::TrunkGrowthWithCrop) return;
    timer->CompleteTimer();
}

void TreeObject::WaterTree() {
    if (waterFeedback) waterFeedback->PlayFeedbacks(transform()->position());
}

void TreeObject::RemoveTreeFromGrass() {
    // RemoveTree does the actual removal, from this feedback's Completed event.
    if (removeFeedback) removeFeedback->PlayFeedbacks(transform()->position());
}

void TreeObject::RemoveTree() {
    // Recycled before CleanTimers, which drops the reference needed to find the countdown. Remove
    // asks for recycling again, finds no countdown and goes on.
    RecycleCountdown();
    CleanTimers();
    Remove();
}

void TreeObject::RecycleCountdown() {
    // The countdown of a tree that leaves the farm would run on for nothing.
    MyTimer* timer = _myTreeTimer.get();
    if (timer == nullptr) return;
    // The id is copied out because DropTimer releases the reference. Detaching comes before
    // recycling, so a countdown given to another user cannot call this tree.
    const std::string id = timer->TimerID();
    DropTimer();
    TimerManager* timers = TimerManager::Instance();
    if (timers->ExistTimer(id)) timers->RecycleTimerByID(id);
}

void TreeObject::CleanTimers() {
    DropTimer();
    if (MySaveData()) MySaveData()->SceneId({});
}

void TreeObject::DropTimer() {
    MyTimer* timer = _myTreeTimer.get();
    if (timer != nullptr) {
        // Both completion handlers are taken off without asking which cycle was subscribed.
        timer->OnUpdateTimer -= TimerHandler::Bind<&TreeObject::OnUpdateTreeTimer>(this);
        timer->OnCompleteTimer -= TimerHandler::Bind<&TreeObject::OnCompleteTreeTimer>(this);
        timer->OnCompleteTimer -= TimerHandler::Bind<&TreeObject::OnCompleteCropsTreeTimer>(this);
    }
    // This raw pointer is only for comparison and must not outlast the reference: an address used
    // again by another countdown would pass for this tree's own.
    subscribedTimer_ = nullptr;
    _myTreeTimer.reset();
}

void TreeObject::Remove() {
    RecycleCountdown();
    const std::shared_ptr<TreeData> d = Data();
    if (InventoryDataController* inventory = InventoryDataController::Instance(); inventory && MySaveData()) {
        // A removed tree goes back to the inventory as one unit under its data id, and this is
        // saved before RemoveWithFeedback runs.
        inventory->MyInventoryData().AddTree(MySaveData()->DataId(), 1);
        inventory->SendProductsUpdateEvent(d.get());
        inventory->Sync();
    }
    RemoveWithFeedback();
}

void TreeObject::StartDragging(engine::input::Finger* finger) {
    FarmObjectSceneController* scene = FarmObjectSceneController::Instance();
    FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance();
    // A drag needs edit mode and this tree as the selection; anything else returns before its
    // visuals are hidden.
    if (scene == nullptr || builder == nullptr || !scene->isOnEditorMode() ||
        scene->SelectedFarmObject() != this)
        return;
    EnableHarvestableObject(false);
    const std::shared_ptr<FarmObjectData> data = FarmData();
    if (!data) return;
    // The dragged object gets a fresh record made from the data; the tree's own save record is not
    // passed on.
    builder->BeginDrag(data->MyPoolKey(), std::make_shared<Tilemap2D_GO_SaveData>(data), finger,
                       InventoryItem());
    builder->SetFarmObjectData(data->MyPoolKey(), data, InventoryItem());
}

void TreeObject::EnableHarvestableObject(bool on) {
    if (feedbacksToActivateOnDrag) feedbacksToActivateOnDrag->SetActive(on);
    if (baseSpriteToActivateOnDrag) baseSpriteToActivateOnDrag->SetActive(on);
}
