/*
 * Takes a farm area from locked to unlocked. Awake registers the area by id and installs the
 * scene's hooks; once the scene is ready, set-up finds the saved record and MySaveData turns it
 * into a state, ground and icons. A purchase starts a timer, its completion makes the area
 * claimable, and the claim clears the ground, places the granted objects and syncs the farm
 * record. The save record holds what persists, while _areaState, shared with the map's tiles,
 * holds the live state. Each change of state raises a static event, on which areas not yet
 * unlocked recheck their buy icon.
 */
#include "farm/areas/TilemapUnlockableBlock.h"

#include <algorithm>

#include "core/catalogue/AddressablesManager.h"
#include "core/records/SaleStandData.h"
#include "core/time/MyTimer.h"
#include "core/time/SceneIDsManager.h"
#include "core/time/TimerManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "farm/areas/BuyNewAreaUI.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObject.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "presentation/pools/FeedbacksKeys.h"
#include "presentation/pools/GameobjectFeedbacksRef.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "progression/tutorial/TutorialStep_Condition.h"
#include "services/analytics/AnalyticsManager.h"

using TesseraFramework::TimerManager;
using TesseraFramework::Tilemap2D::Tilemap2D;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_State;

namespace {

// These three statics belong to no single area, so destroying the areas does not reset them all.
// After a reset IsUnlockingEnabled answers false until ShownDialogId is installed again.
const engine::AutoReset kReset{engine::QualifiedTypeName<TilemapUnlockableBlock>(), [] {
                                   TilemapUnlockableBlock::UnlocabkeBlocksDictionary().clear();
                                   TilemapUnlockableBlock::OnUpdateUnlockableBlockState.Clear();
                                   TilemapUnlockableBlock::ShownDialogId = nullptr;
                               }};

using Handler = engine::Delegate<void()>;
using TimerHandler = engine::Delegate<void(MyTimer*)>;

bool IsStand(const FarmObjectData* data) { return dynamic_cast<const SaleStandData*>(data) != nullptr; }

// Returns a pointer into the record, so it is valid only while the record lives. Null data fails
// both casts and gives nullptr, which MakePreviews counts as a failed preview.
const engine::AssetReferenceSprite* FrontSprite(const FarmObjectData* data) {
    if (auto* stand = dynamic_cast<const SaleStandData*>(data)) return &stand->gameFrontSprite;
    if (auto* decoration = dynamic_cast<const DecorationData*>(data)) return &decoration->gameFrontSprite;
    return nullptr;
}

}  // namespace

TilemapUnlockableBlock::Dictionary& TilemapUnlockableBlock::UnlocabkeBlocksDictionary() {
    static Dictionary dictionary;
    return dictionary;
}

// The hooks are static and capture nothing: they look the area up by id at each call. That is why
// every area can install them again in Awake without harm, and why they do not depend on the area
// that installed them staying alive.
void TilemapUnlockableBlock::InstallSceneHooks() {
    FarmObjectSceneController::ClaimAreaHook = [](const TilemapAreaState& area) {
        auto& areas = UnlocabkeBlocksDictionary();
        auto it = areas.find(area.blockId);
        if (it != areas.end() && it->second) it->second->UnlockTilemapBlock();
    };
    // Returns true only once the window has been asked to open. An unknown id, an area that cannot
    // be bought now or a missing menu controller gives false, and nothing is selected in those
    // cases.
    FarmObjectSceneController::OfferAreaHook = [](const TilemapAreaState& area) {
        auto& areas = UnlocabkeBlocksDictionary();
        auto it = areas.find(area.blockId);
        TilemapUnlockableBlock* block = it != areas.end() ? it->second.get() : nullptr;
        if (block == nullptr || !block->IsUnlockingEnabled()) return false;
        TesseraFramework::MenuController* menus = TesseraFramework::MenuController::Instance();
        if (menus == nullptr) return false;
        // Selecting paints the highlight, and the window's hiding handler takes it away again
        // through its target. The target is therefore set before the window is shown.
        block->IsSelected(true);
        if (auto* window = dynamic_cast<BuyNewAreaUI*>(menus->GetWindowByID("BuyNewArea")))
            window->TargetingUnlockableBlock(block);
        menus->ShowWindow("BuyNewArea", true);
        return true;
    };
}

engine::tilemap::Tilemap* TilemapUnlockableBlock::myBlockTilemap() {
    if (!_myBlockTilemap) _myBlockTilemap = GetComponent<engine::tilemap::Tilemap>();
    return _myBlockTilemap.get();
}

// Spawns the effects object on first use, at the buy icon if there is one, and keeps it for later
// calls. The purchase and the claim thus share one instance. Callers must accept null, which is
// returned when the pool is missing or the spawned object has no GameobjectFeedbacksRef.
GameobjectFeedbacksRef* TilemapUnlockableBlock::FeedbacksGameobject() {
    if (!_feedbacksGameobject) {
        PoolManager* pools = PoolManager::Instance();
        if (!pools->Pools.Contains(FeedbacksKeys::BuyNewAreaFeedbackKey)) {
            engine::Debug::LogWarning("No pool " + FeedbacksKeys::BuyNewAreaFeedbackKey +
                                      " for the area effects");
            return nullptr;
        }
        const engine::Vector3 at = buyIcon ? buyIcon->transform()->position() : transform()->position();
        engine::GameObject* go =
            pools->Pools[FeedbacksKeys::BuyNewAreaFeedbackKey].Spawn(at, engine::Quaternion::identity);
        if (go != nullptr) _feedbacksGameobject = go->GetComponentInChildren<GameobjectFeedbacksRef>(true);
    }
    return _feedbacksGameobject.get();
}

void TilemapUnlockableBlock::Awake() {
    _areaState->blockId = _blockId;
    UnlocabkeBlocksDictionary()[_blockId] = this;
    InstallSceneHooks();
    State(TilemapUnlockableState::Locked);
}

// Set-up paints ground through the scene controller, so it waits until that controller has
// finished its initialization. With no controller, or one already initialized, it starts at once.
void TilemapUnlockableBlock::Start() {
    FarmObjectSceneController* scene = FarmObjectSceneController::Instance();
    if (scene == nullptr || scene->IsInitialized()) {
        StartSetUp();
        return;
    }
    waitingForScene_ = true;
    scene->OnFinishInitialization += Handler::Bind<&TilemapUnlockableBlock::StartSetUp>(this);
}

void TilemapUnlockableBlock::StartSetUp() {
    // Unsubscribing here keeps set-up to a single run even if the event is raised again. The flag
    // also tells OnDestroy whether a subscription is still open.
    if (waitingForScene_) {
        waitingForScene_ = false;
        if (FarmObjectSceneController* scene = FarmObjectSceneController::Instance())
            scene->OnFinishInitialization -= Handler::Bind<&TilemapUnlockableBlock::StartSetUp>(this);
    }
    StartRoutine(SetUpRoutine());
}

void TilemapUnlockableBlock::OnDestroy() {
    Listen(false);
    if (waitingForScene_) {
        if (FarmObjectSceneController* scene = FarmObjectSceneController::Instance())
            scene->OnFinishInitialization -= Handler::Bind<&TilemapUnlockableBlock::StartSetUp>(this);
    }
    // The timer is found by id through the timer manager and is not owned by the area, so its
    // handlers must be taken off before the area goes, or it would call into a destroyed object.
    if (MyTimer* timer = countdown_.get()) {
        timer->OnUpdateTimer -= TimerHandler::Bind<&TilemapUnlockableBlock::OnUnlockingUpdate>(this);
        timer->OnCompleteTimer -= TimerHandler::Bind<&TilemapUnlockableBlock::OnUnlockingComplete>(this);
    }
    auto& areas = UnlocabkeBlocksDictionary();
    // Awake overwrites the entry for its id, so a newer area with the same id may already hold it.
    // Only an entry that still points here is erased.
    if (auto it = areas.find(_blockId); it != areas.end() && it->second.get() == this) areas.erase(it);
}

// Looks for the saved record with this area's id and applies it. The record found is the very
// object in the farm's list, so later changes to its flags show there without copying. If none
// matches, MySaveData makes a fresh one, which joins the list only on purchase.
engine::Routine TilemapUnlockableBlock::SetUpRoutine() {
    std::shared_ptr<TilemapUnlockableBlockSaveData> record;
    if (FarmDataController* farm = FarmDataController::Instance()) {
        for (const auto& saved : farm->MyFarmData().UnlockableBlocks_SaveData) {
            if (saved && saved->BlockId() == _blockId) {
                record = saved;
                break;
            }
        }
    }
    MySaveData(record);
    if (Tilemap2D* map = myCompleteTilemap()) {
        for (const engine::Vector2Int cell : _targetTiles)
            if (TesseraFramework::Tilemap2D::Tile2D* tile = map->GetTile(cell))
                tile->TilemapUnlockableBlock = _areaState;
    }
    // IsUnlockingEnabled asks the needed areas whether they are unlocked, and an area without its
    // record yet answers no. The frame in between gives other areas time to receive theirs; the
    // check then corrects the buy icon that MySaveData turned on for a locked area.
    co_await engine::NextFrame{};
    if (buyIcon) buyIcon->SetActive(IsUnlockingEnabled());
    if (IsUnlocked()) co_return;
    Listen(true);
}

// Subscribes to, or leaves, the events after which the answer of IsUnlockingEnabled may differ:
// another area's state, levels, farm data and tutorial steps. The early return makes repeated
// calls harmless, so no handler is added twice, and OnDestroy can call it for an area that never
// listened.
void TilemapUnlockableBlock::Listen(bool on) {
    if (on == listening_) return;
    listening_ = on;
    const auto handler = Handler::Bind<&TilemapUnlockableBlock::HandleUnlockingEnabledUpdate>(this);
    LevelUnlockableManager* levels = LevelUnlockableManager::Instance();
    FarmDataController* farm = FarmDataController::Instance();
    if (on) {
        OnUpdateUnlockableBlockState +=
            engine::Delegate<void(TilemapUnlockableBlock*)>::Bind<&TilemapUnlockableBlock::OnAnyAreaState>(
                this);
        if (levels != nullptr) levels->OnFinishUnlockingItems += handler;
        if (farm != nullptr) farm->OnUpdateFarmData += handler;
        TesseraFramework::Tutorial::TutorialStep_Condition::OnCompleteAnyTutorialStep += handler;
    } else {
        OnUpdateUnlockableBlockState -=
            engine::Delegate<void(TilemapUnlockableBlock*)>::Bind<&TilemapUnlockableBlock::OnAnyAreaState>(
                this);
        if (levels != nullptr) levels->OnFinishUnlockingItems -= handler;
        if (farm != nullptr) farm->OnUpdateFarmData -= handler;
        TesseraFramework::Tutorial::TutorialStep_Condition::OnCompleteAnyTutorialStep -= handler;
    }
}

void TilemapUnlockableBlock::OnAnyAreaState(TilemapUnlockableBlock* /*area*/) {
    HandleUnlockingEnabledUpdate();
}

void TilemapUnlockableBlock::HandleUnlockingEnabledUpdate() {
    if (buyIcon && !IsUnlocked()) buyIcon->SetActive(IsUnlockingEnabled());
}

void TilemapUnlockableBlock::State(TilemapUnlockableState value) {
    // Setting the same state again raises nothing. The new value is stored before the event, so
    // listeners that read State see it.
    if (value == _areaState->state) return;
    _areaState->state = value;
    OnUpdateUnlockableBlockState.Invoke(this);
}

// Applies a record, choosing among three cases: unlocked, locked (no timer id) and counting down
// (a timer id but not unlocked). The unlocked flag is tested first because nothing in this class
// clears the timer id after a claim; tested the other way round, a finished area would start
// counting again.
void TilemapUnlockableBlock::MySaveData(std::shared_ptr<TilemapUnlockableBlockSaveData> record) {
    if (!record) record = std::make_shared<TilemapUnlockableBlockSaveData>(_blockId, "", false, false);
    _mySaveData = std::move(record);
    if (_mySaveData->IsUnlocked()) {
        // A record that is unlocked but not claimed goes through the whole claim now, grants
        // included. The claim sets the claimed flag, so the next load skips this. The State call
        // below then changes nothing, as the claim has already set Unlocked.
        if (!_mySaveData->IsClaimed()) UnlockTilemapBlock();
        State(TilemapUnlockableState::Unlocked);
        if (buyIcon) buyIcon->SetActive(false);
        if (claimIcon) claimIcon->SetActive(false);
        if (fillCanvasGroup) fillCanvasGroup->SetAlpha(0.0f);
        for (const auto& garbage : blockGarbage)
            if (garbage) garbage->SetActive(false);
        if (FarmObjectSceneController* scene = FarmObjectSceneController::Instance())
            PaintTargets(scene->normalGrassTile);
    } else if (_mySaveData->TimerID().empty()) {
        State(TilemapUnlockableState::Locked);
        if (lockedTile) PaintTargets(lockedTile);
        if (buyIcon) buyIcon->SetActive(true);
        if (claimIcon) claimIcon->SetActive(false);
        if (fillCanvasGroup) fillCanvasGroup->SetAlpha(0.0f);
        MakePreviews();
    } else {
        // The state is set and the claim icon hidden before the timer is attached, because
        // AttachCountdown may find the timer complete and move straight on to Claimable with the
        // icon shown. In the reverse order that result would be overwritten.
        State(TilemapUnlockableState::Unlocking);
        if (lockedTile) PaintTargets(lockedTile);
        if (buyIcon) buyIcon->SetActive(false);
        if (claimIcon) claimIcon->SetActive(false);
        AttachCountdown();
    }
}

// True only if all conditions hold: the area is not unlocked, the levels allow one more area, and
// the dialog CLEAN_AREA_DIALOG_ID is on screen. Areas still counting down have a record too and
// use up the allowance: with 2 areas allowed, 2 records close the offer and 1 leaves it open.
bool TilemapUnlockableBlock::IsUnlockingEnabled() const {
    if (IsUnlocked()) return false;
    FarmDataController* farm = FarmDataController::Instance();
    LevelUnlockableManager* levels = LevelUnlockableManager::Instance();
    const auto records =
        farm != nullptr ? static_cast<int32_t>(farm->MyFarmData().UnlockableBlocks_SaveData.size()) : 0;
    if (levels == nullptr || records >= levels->UnlockedFarmingAreas()) return false;
    TesseraFramework::MenuController* menus = TesseraFramework::MenuController::Instance();
    if (menus == nullptr || !menus->menuWindowsDictionary.contains("Dialog") ||
        !menus->IsWindowShowing("Dialog"))
        return false;
    // The function is tested before the call because calling an empty std::function throws.
    if (!ShownDialogId || ShownDialogId() != CLEAN_AREA_DIALOG_ID) return false;
    if (blocksNeeded.empty()) return true;
    // One unlocked area from the list is enough, not all of them. Empty references count as not
    // unlocked, so a list holding nothing else blocks the purchase, while an empty list does not.
    return std::any_of(
        blocksNeeded.begin(), blocksNeeded.end(),
        [](const engine::Ref<TilemapUnlockableBlock>& needed) { return needed && needed->IsUnlocked(); });
}

void TilemapUnlockableBlock::PaintTargets(const TileRef& tile) {
    FarmObjectSceneController* scene = FarmObjectSceneController::Instance();
    if (scene == nullptr) return;
    for (const engine::Vector2Int cell : _targetTiles) scene->SetTileBase(cell, tile);
}

void TilemapUnlockableBlock::IsSelected(bool value) {
    // Without this check a second selection would save the highlight as the previous ground, and
    // deselecting could no longer bring the real ground back.
    if (value == _isSelected) return;
    _isSelected = value;
    FarmObjectSceneController* scene = FarmObjectSceneController::Instance();
    if (scene == nullptr) return;
    if (value) {
        _myPreviousTiles.clear();
        for (const engine::Vector2Int cell : _targetTiles)
            _myPreviousTiles.push_back(scene->GetTileBase(cell));
        PaintTargets(scene->selectedGrassTile);
        return;
    }
    // Once the area is unlocked its cells have normal grass, so restoring the saved tiles would
    // cover it with the old ground. The saved tiles follow the order of _targetTiles, which lets
    // the loop pair them by index.
    if (IsUnlocked() || _myPreviousTiles.empty()) return;
    for (size_t i = 0; i < _targetTiles.size() && i < _myPreviousTiles.size(); ++i)
        scene->SetTileBase(_targetTiles[i], _myPreviousTiles[i]);
}

// Writes the flag to the record and, when true, also removes the clutter and repaints the cells;
// false changes the record only. A record must already be set, as there is no null check here,
// unlike in the getter.
void TilemapUnlockableBlock::IsUnlocked(bool value) {
    _mySaveData->IsUnlocked(value);
    if (!value) return;
    for (const auto& garbage : blockGarbage)
        if (garbage) garbage->SetActive(false);
    if (FarmObjectSceneController* scene = FarmObjectSceneController::Instance())
        PaintTargets(scene->normalGrassTile);
}

void TilemapUnlockableBlock::IsClaimed(bool value) { _mySaveData->IsClaimed(value); }

void TilemapUnlockableBlock::FadeFill(float alpha) {
    engine::ui::CanvasGroup* group = fillCanvasGroup.get();
    if (group == nullptr) return;
    // Ends a fade still running on the group, so that two tweens do not drive the same alpha
    // towards different values.
    engine::tween::TweenManager::Kill(group);
    engine::tween::DOFade(group, alpha, FILL_CANVAS_ANIM_TIME);
}

// The new timer id goes into the record first, since AttachCountdown reads it from there and a
// later load uses it to recognise an area that is counting down. The unlocked flag stays false
// until the claim.
void TilemapUnlockableBlock::StartUnlockingTilemapBlock() {
    if (SceneIDsManager* ids = SceneIDsManager::Instance()) _mySaveData->TimerID(ids->GenerateNewHashId());
    State(TilemapUnlockableState::Unlocking);
    AttachCountdown();
    if (buyIcon) {
        buyIcon->SetActive(false);
        StartRoutine(PlayUnlockingFeedback());
    }
    FadeFill(1.0f);
    if (FarmDataController* farm = FarmDataController::Instance()) {
        auto& records = farm->MyFarmData().UnlockableBlocks_SaveData;
        // One record per area: a second purchase must not list it twice.
        if (std::find(records.begin(), records.end(), _mySaveData) == records.end())
            records.push_back(_mySaveData);
        farm->Sync();
    }
}

engine::Routine TilemapUnlockableBlock::PlayUnlockingFeedback() {
    co_await engine::WaitForSeconds{0.1f};
    FadeFill(1.0f);
    if (GameobjectFeedbacksRef* feedbacks = FeedbacksGameobject())
        if (engine::anim::FeedbackPlayer* player = feedbacks->Feedback(UNLOCKING_FEEDBACK_NAME))
            player->PlayFeedbacks();
}

// Picks up the timer with the record's id if it still exists, and otherwise creates one of
// UNLOCKING_TIME, 2 seconds. A loaded area whose timer is gone therefore counts down afresh.
void TilemapUnlockableBlock::AttachCountdown() {
    TimerManager* timers = TimerManager::Instance();
    const std::string& id = _mySaveData->TimerID();
    MyTimer* timer = timers->ExistTimer(id)
                         ? timers->GetTimer(id)
                         : timers->CreateTimer(id, UNLOCKING_TIMER_TAG, UNLOCKING_TIME, -1.0f, false);
    countdown_ = timer;
    timer->OnUpdateTimer += TimerHandler::Bind<&TilemapUnlockableBlock::OnUnlockingUpdate>(this);
    timer->OnCompleteTimer += TimerHandler::Bind<&TilemapUnlockableBlock::OnUnlockingComplete>(this);
    // A timer found already complete is handled here at once, so the area does not depend on a
    // further completion event to become claimable.
    if (timer->IsTimerCompleted()) OnUnlockingComplete(timer);
}

void TilemapUnlockableBlock::OnUnlockingUpdate(MyTimer* timer) {
    if (fillImg) fillImg->SetFillAmount(timer->TimerPercentage());
}

// Only the live state changes here; the record is not marked until the claim. An area left
// unclaimed is therefore loaded through the countdown case again and comes back here once its
// timer is complete.
void TilemapUnlockableBlock::OnUnlockingComplete(MyTimer* /*timer*/) {
    State(TilemapUnlockableState::Claimable);
    if (fillImg) fillImg->SetFillAmount(1.0f);
    FadeFill(0.0f);
    if (claimIcon) claimIcon->SetActive(true);
}

// Carries out the claim. The record is marked unlocked before State raises its event, because
// other areas respond by asking IsUnlocked, which reads the record; in the other order an area
// that needs this one would still see it locked.
void TilemapUnlockableBlock::UnlockTilemapBlock() {
    if (claimIcon) claimIcon->SetActive(false);
    IsUnlocked(true);
    IsClaimed(true);
    FarmDataController* farm = FarmDataController::Instance();
    if (farm != nullptr) farm->MyFarmData().UnlockedFarmingAreasCount += 1;
    State(TilemapUnlockableState::Unlocked);
    // This follows the State call, so the area leaves the event after that round of calls has
    // ended. An unlocked area has no buy icon left to update.
    Listen(false);
    PlaceGrantedObjects();

    if (InventoryDataController* inventory = InventoryDataController::Instance()) {
        for (const UnlockableFarmObjectsByBlock& entry : unlockableFarmObjects) {
            if (!entry.farmObjectData) continue;
            inventory->SendProductsUpdateEvent(entry.farmObjectData.get());
            if (IsStand(entry.farmObjectData.get())) {
                inventory->MyInventoryData().AddFunctionalDecoration(entry.farmObjectData->ID(), 0);
            } else {
                inventory->MyInventoryData().AddDecoration(entry.farmObjectData->ID(), 0);
            }
        }
        inventory->Sync();
    }
    ReturnPreviews();
    if (GameobjectFeedbacksRef* feedbacks = FeedbacksGameobject())
        if (engine::anim::FeedbackPlayer* player = feedbacks->Feedback(END_UNLOCKING_FEEDBACK_NAME))
            player->PlayFeedbacks();
    // One sync after all the changes covers the flags, the raised count and the records of the
    // granted objects. The count sent below is read after the increase, so a claim that takes it
    // from 2 to 3 reports 3, and 0 is sent when there is no farm controller.
    if (farm != nullptr) farm->Sync();
    const int32_t count = farm != nullptr ? farm->MyFarmData().UnlockedFarmingAreasCount : 0;
    AnalyticsManager::SendCustomEvent(
        UNLOCKED_AREA_EVENT_NAME,
        nlohmann::ordered_json{{AREA_ID_PARAMETER_NAME, _blockId}, {COUNT_AREAS_PARAMETER_NAME, count}});
}

// Prefers the scene's farm grid, then the terrain tilemap. With neither, the cell's own
// coordinates serve as the position: cell (3, -2) gives (3.0, -2.0, 0.0).
engine::Vector3 TilemapUnlockableBlock::CellCentre(engine::Vector2Int cell) const {
    const engine::Vector3Int at{cell.x, cell.y, 0};
    if (FarmObjectSceneController* scene = FarmObjectSceneController::Instance(); scene && scene->farmGrid)
        return scene->farmGrid->GetCellCenterWorld(at);
    if (Tilemap2D* map = myCompleteTilemap(); map && map->myTerrainTilemap)
        return map->myTerrainTilemap->GetCellCenterWorld(at);
    return {static_cast<float>(cell.x), static_cast<float>(cell.y), 0.0f};
}

// Spawns each granted object from its pool and places it on its cell. An entry without data is
// skipped, and one whose pool yields no farm object is logged and skipped, so the remaining
// entries are still granted.
void TilemapUnlockableBlock::PlaceGrantedObjects() {
    FarmDataController* farm = FarmDataController::Instance();
    PoolManager* pools = PoolManager::Instance();
    for (const UnlockableFarmObjectsByBlock& entry : unlockableFarmObjects) {
        if (!entry.farmObjectData) continue;
        engine::GameObject* go = pools->Pools[entry.farmObjectData->MyPoolKey()].Spawn().get();
        FarmObject* object = go != nullptr ? go->GetComponent<FarmObject>() : nullptr;
        if (object == nullptr) {
            engine::Debug::LogError("The pool " + entry.farmObjectData->MyPoolKey() +
                                    " holds no farm object");
            continue;
        }
        auto record = std::make_shared<Tilemap2D_GO_SaveData>(entry.farmObjectData);
        // Tag and direction are written before Initialize and Place, since the object is placed
        // from this record.
        record->ObjectTag(entry.farmObjectTag);
        record->Direction(entry.direction);
        object->Initialize(record, Tilemap2D_GO_State::Placed);
        object->Place({entry.blockPosition.x, entry.blockPosition.y, 0}, myCompleteTilemap(),
                      TesseraFramework::Tilemap2D::Tilemap2D_Gameobject::DropObjectState::BySaveData);
        if (farm == nullptr) continue;
        // Stands and other decorations are kept in separate lists of the farm data. The list
        // shares the record with the placed object. Without a farm controller the object is placed
        // but not recorded.
        auto& list = IsStand(entry.farmObjectData.get()) ? farm->MyFarmData().FunctionalDecorations_SaveData
                                                         : farm->MyFarmData().Decorations_SaveData;
        list.push_back(record);
    }
}

// Starts one sprite load per granted object. Old previews are returned, and the slots and counters
// are reset, before the first load is requested, because the load callbacks write to them.
void TilemapUnlockableBlock::MakePreviews() {
    ReturnPreviews();
    previewByEntry_.assign(unlockableFarmObjects.size(), {});
    currentSpawnedTemplates = 0;
    failedPreviews_ = 0;
    engine::Ref<TilemapUnlockableBlock> self = this;
    for (size_t i = 0; i < unlockableFarmObjects.size(); ++i) {
        const FarmObjectData* data = unlockableFarmObjects[i].farmObjectData.get();
        const engine::AssetReferenceSprite* sprite = FrontSprite(data);
        if (sprite == nullptr || !sprite->RuntimeKeyIsValid()) {
            ++failedPreviews_;
            continue;
        }
        // The callback carries the entry's index, as loads may end in another order than they
        // began, and a reference to the area that is tested before use, as the area may be gone by
        // then.
        AddressablesManager::LoadAddressableAsset<engine::Sprite>(
            *sprite, [self, i](std::shared_ptr<engine::Sprite> loaded) {
                if (self) self->OnPreviewSprite(i, std::move(loaded));
            });
    }
    StartRoutine(PositionPreviews());
}

void TilemapUnlockableBlock::OnPreviewSprite(size_t entry, std::shared_ptr<engine::Sprite> sprite) {
    if (entry >= previewByEntry_.size()) return;
    // A sprite that arrives after the purchase is not shown, but it counts as failed. Past the
    // bounds check, every way out of this method raises exactly one of the two counters, and
    // PositionPreviews relies on that sum to end its wait.
    if (!sprite || State() != TilemapUnlockableState::Locked) {
        ++failedPreviews_;
        return;
    }
    const bool stand = IsStand(unlockableFarmObjects[entry].farmObjectData.get());
    const std::string_view key = stand ? PoolKeys::UnlockableStandInBlock : PoolKeys::UnlockableFurniInBlock;
    PoolManager* pools = PoolManager::Instance();
    if (!pools->Pools.Contains(key)) {
        engine::Debug::LogWarning("No pool " + std::string(key) + " for the previews of an area");
        ++failedPreviews_;
        return;
    }
    engine::GameObject* preview = pools->Pools[key].Spawn().get();
    if (preview == nullptr) {
        ++failedPreviews_;
        return;
    }
    engine::SpriteRenderer* renderer = nullptr;
    if (stand) {
        // A stand's sprite belongs on a child, so a renderer on the preview's root object is
        // passed over; a decoration uses the root's own renderer.
        for (engine::SpriteRenderer* r : preview->GetComponentsInChildren<engine::SpriteRenderer>(true))
            if (r->gameObject() != preview) {
                renderer = r;
                break;
            }
    } else {
        renderer = preview->GetComponent<engine::SpriteRenderer>();
    }
    if (renderer != nullptr) renderer->SetSprite(std::move(sprite));
    (stand ? standsToUnlockTemplates : furnisToUnlockTemplates).emplace_back(preview);
    previewByEntry_[entry] = preview;
    ++currentSpawnedTemplates;
}

// With 3 entries, of which 1 has no valid sprite and 2 load, the wait ends at 2 + 1 = 3. Slots
// left empty by failures are passed over, and each other preview goes to the cell its real object
// will take at the claim.
engine::Routine TilemapUnlockableBlock::PositionPreviews() {
    const auto entries = static_cast<int32_t>(unlockableFarmObjects.size());
    // Waits for every load to end, the failed ones included, then lays out what arrived.
    while (currentSpawnedTemplates + failedPreviews_ < entries) co_await engine::NextFrame{};
    for (size_t i = 0; i < previewByEntry_.size(); ++i)
        if (engine::GameObject* preview = previewByEntry_[i].get())
            preview->transform()->SetPosition(CellCentre(unlockableFarmObjects[i].blockPosition));
}

// Gives each preview back to the pool it was spawned from, so the keys here must match those in
// OnPreviewSprite. The lists are emptied even where a pool no longer exists, and calling this with
// no previews does nothing, which MakePreviews relies on for its first run.
void TilemapUnlockableBlock::ReturnPreviews() {
    PoolManager* pools = PoolManager::Instance();
    auto give = [pools](std::vector<engine::Ref<engine::GameObject>>& list, std::string_view key) {
        for (const auto& preview : list)
            if (preview && pools->Pools.Contains(key)) pools->Pools[key].Despawn(preview.get());
        list.clear();
    };
    give(furnisToUnlockTemplates, PoolKeys::UnlockableFurniInBlock);
    give(standsToUnlockTemplates, PoolKeys::UnlockableStandInBlock);
    previewByEntry_.clear();
}
