/*
 * Drives a planted crop from planting to harvest and back. Place finds or creates the ripe moment,
 * TimerUpdate compares it with the clock and TimerComplete turns the stage; with the gate closed
 * the crop waits for the condition's event instead. A tap starts the collect feedback, whose
 * completion runs HarvestCrop to pay out and RestartHarvestable to set the next moment. The scene
 * id in the save record links these steps, as it makes the timer table's key. Initialize must come
 * before Place: it resets a pooled crop and attaches the feedback handlers.
 */
#include "farm/objects/HarvestableObject.h"

#include <algorithm>

#include "core/time/NTimeManager.h"
#include "core/time/SceneIDsManager.h"
#include "core/time/TimeUtils.h"
#include "core/time/TimersManager.h"
#include "core/util/KXTRandom.h"
#include "core/util/StringExtentions.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/wallet/CurrencyManager.h"
#include "economy/wallet/CurrencyUI.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/runtime/Transform.h"
#include "farm/objects/FarmObjectWindows.h"
#include "farm/objects/FlowerObject.h"
#include "farm/objects/HarvestTimersManager.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObjectBuilder.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "presentation/pools/ParticleManager.h"
#include "presentation/pools/PoolKeys.h"
#include "progression/tutorial/FindableCondition.h"
#include "selling/rewards/MailboxController.h"
#include "selling/rewards/ParticlePayout.h"
#include "selling/rewards/PayoutLedger.h"

using SunnyAcre::TimerManager::TimersManager;
using TesseraFramework::Tilemap2D::Tilemap2D;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData;

namespace {
// The event is static, so its subscribers outlive any one crop; the reset empties it.
const engine::AutoReset kReset{engine::QualifiedTypeName<HarvestableObject>(),
                               [] { HarvestableObject::OnUpdateHarvestableObjectState.Clear(); }};

void Stop(const HarvestableObject::Feedback& feedback) {
    if (engine::anim::FeedbackPlayer* player = feedback.get()) player->StopFeedbacks();
}

bool RipeNow(const HarvestableObject& crop) { return TimeUtils::TimeHasPassed(crop.NextHarvestTime()); }
}  // namespace

// Null when there is no data or it is not a harvestable record, so callers check before use.
std::shared_ptr<HarvestableData> HarvestableObject::Data() const {
    return std::dynamic_pointer_cast<HarvestableData>(FarmData());
}

// Without a scene id the key is the bare prefix, the same for every such crop; Place therefore
// assigns an id before it builds the key.
std::string HarvestableObject::HarvestTimerID() const {
    return "HarvestId: " + (MySaveData() ? MySaveData()->SceneId() : std::string());
}

engine::DateTime HarvestableObject::NextHarvestTime() const {
    // The table is the saved truth; the crop keeps the moment it last read or wrote for its own
    // key, so its 0.5 s poll compares two dates instead of building the key and searching the
    // table. The key is its record's scene id, which only the crop sets while it is planted
    // (Place, CleanTimers) and a new record comes with Initialize: each of those forgets it.
    if (ripeKnown_) return ripeMoment_;
    const std::string id = HarvestTimerID();
    HarvestTimersManager* timers = HarvestTimersManager::Instance();
    const bool saved = timers != nullptr && timers->ExistNextHarvestTime(id);
    ripeMoment_ = saved ? timers->GetNextHarvestTime(id) : engine::DateTime();
    // Only a moment found in the table is remembered. A miss returns the zero date and searches
    // again on the next call; the poll reads that date as already past.
    ripeKnown_ = saved;
    return ripeMoment_;
}

void HarvestableObject::NextHarvestTime(engine::DateTime value) {
    HarvestTimersManager* timers = HarvestTimersManager::Instance();
    // Leaving before both writes keeps the crop from remembering a moment that the table never
    // received.
    if (timers == nullptr) return;
    timers->SetNextHarvestTime(HarvestTimerID(), value);
    ripeMoment_ = value;
    ripeKnown_ = true;
}

TesseraFramework::Tutorial::Conditional* HarvestableObject::canGrowFirstCropCondition() {
    if (!_canGrowFirstCropCondition) {
        FindableCondition* condition = FindableCondition::GetFindableCondition(CAN_GROW_FIRST_CROP_CONDITION);
        // A failed look-up is not kept, so the next call tries again; a found condition is
        // initialised once and then reused.
        if (condition == nullptr) return nullptr;
        condition->Initialize();
        _canGrowFirstCropCondition = condition;
    }
    return _canGrowFirstCropCondition.get();
}

bool HarvestableObject::GateOpen() {
    TesseraFramework::Tutorial::Conditional* gate = canGrowFirstCropCondition();
    // A missing condition counts as a closed gate.
    return gate != nullptr && gate->LastResult();
}

bool HarvestableObject::IsPolling() const {
    // The cast only serves to build a delegate equal to the one StartPolling registered; nothing
    // is called through it.
    return TimersManager::IsTimerActive(engine::Delegate<void()>::Bind<&HarvestableObject::TimerUpdate>(
        const_cast<HarvestableObject*>(this)));
}

void HarvestableObject::Initialize(std::shared_ptr<Tilemap2D_GO_SaveData> saveData, State initialState) {
    // A pooled crop starts over: nothing of its previous planting may leak into this one.
    StopPolling();
    UnsubscribeFromGate();
    // Back to None, so that the first stage of the new planting counts as a change in
    // EnterHarvestableState and raises its event and picture.
    _harvestableState = HarvestableState::None;
    _hasBeenWatered = false;
    ripeKnown_ = false;
    FarmObject::Initialize(std::move(saveData), initialState);
    InitFeedbackCompleteEvents();
}

void HarvestableObject::InitFeedbackCompleteEvents() {
    // The flag is not cleared by Initialize, so a crop reused from the pool keeps one handler per
    // feedback. Attached twice, HarvestCrop would pay twice for one tap.
    if (listeningFeedbackEvents || !collectFeedback) return;
    listeningFeedbackEvents = true;
    collectFeedback->Completed += engine::Delegate<void()>::Bind<&HarvestableObject::HarvestCrop>(this);
    if (removeFeedback)
        removeFeedback->Completed += engine::Delegate<void()>::Bind<&HarvestableObject::RemoveCrop>(this);
}

void HarvestableObject::OnEnable() {
    for (const Feedback* f : {&setSeedFeedback, &seedlingFeedback, &vegetativeFeedback, &ripeningFeedback,
                              &collectFeedback, &waterFeedback, &removeFeedback})
        Stop(*f);
}

void HarvestableObject::OnDisable() {
    // The condition's event holds a delegate to this object, which must not be called while the
    // crop is disabled.
    UnsubscribeFromGate();
    FarmObject::OnDisable();
}

void HarvestableObject::Place(engine::Vector3Int coord, Tilemap2D* tilemap, DropObjectState state) {
    if (state == DropObjectState::FirstTime) {
        MySaveData()->HasFinishedTimer(false);
        if (setSeedFeedback)
            Invoke(engine::Delegate<void()>::Bind<&HarvestableObject::PlaySetSeedFeedback>(this), 0.01f);
        if (seedlingFeedback) seedlingFeedback->PlayFeedbacks(transform()->position());
        OpenRearrangeUI();
    }
    // The id must exist before HarvestTimerID is read below, and a new id makes any remembered
    // moment belong to the wrong key.
    if (MySaveData()->SceneId().empty()) {
        if (SceneIDsManager* ids = SceneIDsManager::Instance()) {
            MySaveData()->SceneId(ids->GenerateNewHashId());
            ripeKnown_ = false;
        }
    }

    HarvestTimersManager* timers = HarvestTimersManager::Instance();
    const std::string id = HarvestTimerID();
    const std::shared_ptr<HarvestableData> data = Data();
    // A moment already in the table wins, so a crop loaded from a save or placed again keeps its
    // progress. Planted at 10:00:00 with a harvestingTime of 120, it is ripe at 10:02:00, and
    // placing it again at 10:01:00 changes nothing. The saved moment is also written back, which
    // fills the crop's own copy.
    engine::DateTime ripe =
        timers != nullptr && timers->ExistNextHarvestTime(id)
            ? timers->GetNextHarvestTime(id)
            : NTimeManager::CurrentTime().AddSeconds(data ? data->harvestingTime() : 0.0f);
    NextHarvestTime(ripe);

    // Three ways on: a closed gate means no poll, just the wait for its event; a moment already
    // past completes at once; otherwise one step runs now, so the stage and picture do not wait
    // for the first poll.
    if (!GateOpen()) {
        SubscribeToGate();
        HandleHarvestableState();
    } else if (TimeUtils::TimeHasPassed(ripe)) {
        TimerComplete();
    } else {
        TimerUpdate();
        StartPolling();
    }

    if (FarmObjectSceneController* scene = FarmObjectSceneController::Instance())
        scene->rawCoordSelected = MySaveData()->OriginCoord();
    FarmObject::Place(coord, tilemap, state);
}

void HarvestableObject::PlaySetSeedFeedback() {
    if (!setSeedFeedback) return;
    setSeedFeedback->Initialization();
    setSeedFeedback->PlayFeedbacks(transform()->position());
}

void HarvestableObject::SubscribeToGate() {
    TesseraFramework::Tutorial::Conditional* gate = canGrowFirstCropCondition();
    // A null gate leaves the flag false, so a later call can still subscribe.
    if (subscribedToGate_ || gate == nullptr) return;
    gate->OnConditionUpdate +=
        engine::Delegate<void()>::Bind<&HarvestableObject::OnCanGrowFirstCropConditionUpdate>(this);
    subscribedToGate_ = true;
}

void HarvestableObject::UnsubscribeFromGate() {
    if (!subscribedToGate_) return;
    subscribedToGate_ = false;
    // Reads the kept reference and not canGrowFirstCropCondition(), which could look up and
    // initialise the condition during teardown. The flag is cleared first, so the crop can
    // subscribe again even if the condition is gone.
    if (TesseraFramework::Tutorial::Conditional* gate = _canGrowFirstCropCondition.get())
        gate->OnConditionUpdate -=
            engine::Delegate<void()>::Bind<&HarvestableObject::OnCanGrowFirstCropConditionUpdate>(this);
}

void HarvestableObject::OnCanGrowFirstCropConditionUpdate() {
    // The event reports updates of the condition, not just its opening, so the result is checked
    // here.
    if (!GateOpen()) return;
    if (engine::SpriteRenderer* renderer = MyGameobjectRenderer())
        FarmObjectWindows::FocusIfNotVisible(renderer->transform()->position(), 2, 1, 2, 1);
    // Replaces whatever moment Place stored, however far off. With steps 0.5 s apart, the one at
    // 0.5 s still finds the crop unripe and the one at 1.0 s completes it.
    NextHarvestTime(NTimeManager::CurrentTime().AddSeconds(kGateRipeningSeconds));
    TimerUpdate();
    StartPolling();
}

void HarvestableObject::StartPolling() {
    // Object and method together identify the timer: StopPolling and IsPolling find it through an
    // equal delegate, so all three must bind TimerUpdate.
    TimersManager::SetLoopableTimer(this, kPollSeconds,
                                    engine::Delegate<void()>::Bind<&HarvestableObject::TimerUpdate>(this));
}

void HarvestableObject::StopPolling() {
    TimersManager::ClearTimer(engine::Delegate<void()>::Bind<&HarvestableObject::TimerUpdate>(this));
}

void HarvestableObject::HandleHarvestableState() {
    // Ripening needs both an open gate and a past moment; everything else is Vegetative. Seedling
    // is not chosen here.
    EnterHarvestableState(GateOpen() && RipeNow(*this) ? HarvestableState::Ripening
                                                       : HarvestableState::Vegetative);
}

void HarvestableObject::EnterHarvestableState(HarvestableState next) {
    // The poll asks for Vegetative at each unripe step; this return keeps the event, feedback and
    // sprite work to real changes. The new stage is stored before the event, so listeners that ask
    // the crop see it.
    if (next == _harvestableState) return;
    _harvestableState = next;
    OnUpdateHarvestableObjectState.Invoke(this);
    if (next == HarvestableState::Ripening && ripeningFeedback)
        ripeningFeedback->PlayFeedbacks(transform()->position());
    UpdateGameobjectSprite();
}

void HarvestableObject::TimerUpdate() {
    // The frame's reading of the clock: the frame's polls share one.
    if (NextHarvestTime() <= NTimeManager::CurrentTimeThisFrame()) {
        // Stopped before completion, because completion raises the state event: a poll started by
        // a listener would be cancelled if the stop came afterwards.
        StopPolling();
        TimerComplete();
        return;
    }
    // Not ripe at the frame's reading of the clock: the stage rule gives Vegetative, gate open
    // or not (the gate is still asked, as its first look-up sets it up).
    GateOpen();
    EnterHarvestableState(HarvestableState::Vegetative);
}

void HarvestableObject::TimerComplete() {
    // The flag lives in the save record, so a ripe crop that completes again on loading is not
    // counted twice. Place on first planting and CleanTimers clear it; RestartHarvestable does
    // not, so regrowth adds nothing to the total.
    if (!MySaveData()->HasFinishedTimer()) {
        MySaveData()->HasFinishedTimer(true);
        if (FarmDataController* farm = FarmDataController::Instance()) {
            farm->MyFarmData().TotalGrownHarvestablesCount += 1;
            farm->Sync();
        }
    }
    // Worked out afresh instead of forced to Ripening: with the gate closed the crop stays
    // Vegetative even after its time is up.
    HandleHarvestableState();
}

void HarvestableObject::SkipTimer() {
    if (!MySaveData()) return;
    // The skip moves the saved moment instead of just setting the stage, so the table agrees with
    // it after a reload.
    NextHarvestTime(NTimeManager::CurrentTime());
    StopPolling();
    TimerComplete();
}

void HarvestableObject::HandleFingerSelect(engine::input::Finger* /*finger*/) {
    if (MyTilemap() == nullptr) return;
    if (FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance();
        builder && builder->IsDraggingObject())
        return;
    FarmObjectSceneController* scene = FarmObjectSceneController::Instance();
    if (_harvestableState == HarvestableState::Ripening) {
        // The tap only starts the feedback; HarvestCrop runs from its Completed event. The
        // IsPlaying check keeps repeated taps from starting it over.
        if (collectFeedback && !collectFeedback->IsPlaying()) {
            collectFeedback->PlayFeedbacks(transform()->position());
            engine::Debug::Log(StringExtentions::SetColor(
                "HandleFingerSelect, start collect feedback for go: " + gameObject()->name(), "cyan"));
        }
        if (scene != nullptr && scene->SelectedFarmObject() != nullptr) FarmObjectWindows::GoBack();
        return;
    }
    if (scene != nullptr && scene->SelectedFarmObject() == this) return;
    if (scene != nullptr) scene->AcceptMove();
    CalculateMySpriteOffset();
    OpenRearrangeUI();
}

void HarvestableObject::SelectByFinger(engine::input::Finger* finger) { HandleFingerSelect(finger); }

void HarvestableObject::HarvestCrop() {
    const std::shared_ptr<HarvestableData> d = Data();
    if (!d) return;
    const int32_t pool = MailboxController::HarvestCoinsPool();
    // Equal or reversed bounds give the minimum without a draw. The roll is then cut to what the
    // pool holds: bounds 5 and 10, a roll of 8 and a pool of 6 pay 6 and leave 0. Raising a
    // negative pool to 0 keeps clamp's upper bound from falling below its lower one, which would
    // be undefined.
    int32_t v = d->minCoinsReward >= d->maxCoinsReward
                    ? d->minCoinsReward
                    : kxt::KXTRandom::GetIntValue(d->minCoinsReward, d->maxCoinsReward);
    v = std::clamp(v, 0, std::max(pool, 0));
    const int32_t n = std::min(v, ParticleManager::MAX_PARTICLES);
    if (n > 0) {
        // The pool pays out and the coins are owed in one save step; they are credited as the
        // particles land, and whatever has not landed by a quit is credited then.
        MailboxController::HarvestCoinsPool(pool - v);
        OwedPayout owed;
        owed.coins = v;
        const std::string id = PayoutLedger::Owe(owed);
        // The callbacks capture the payout id and not the crop, so coins in flight are credited
        // even if the crop is gone by then.
        auto payout = std::make_shared<ParticlePayout>(
            v, PoolKeys::UICoinParticleKey, [id](int32_t coins) { PayoutLedger::PayCoins(id, coins); },
            [] {
                if (CurrencyUI* counter = CurrencyUI::instance()) counter->PlayAddCoinsFeedback();
            });
        ParticlePayout::Launch(payout, transform()->position());
    } else if (collectHeartFeedback) {
        collectHeartFeedback->PlayFeedbacks(transform()->position());
    }

    if (InventoryDataController* inventory = InventoryDataController::Instance()) {
        // Raised before RestartHarvestable, since harvestingTime reads this count: after the third
        // harvest on a ramp of 10, the next growth already uses 3/10.
        inventory->MyInventoryData().TimesHarvestedProducts += 1;
        inventory->SendProductsUpdateEvent(d.get());
        inventory->Sync();
    }
    RestartHarvestable();
}

void HarvestableObject::RestartHarvestable() {
    const std::shared_ptr<HarvestableData> d = Data();
    NextHarvestTime(NTimeManager::CurrentTime().AddSeconds(d ? d->harvestingTime() : 0.0f));
    // The step puts the crop back to Vegetative at once. If the new time is zero it completes here
    // instead, and the poll started next ends itself at its first step.
    TimerUpdate();
    StartPolling();
    HandleHarvestableState();
    if (FarmDataController* farm = FarmDataController::Instance()) farm->Sync();
}

void HarvestableObject::RemoveFromPlot() {
    // The removal itself is RemoveCrop, run by this feedback's Completed event.
    if (removeFeedback) removeFeedback->PlayFeedbacks(transform()->position());
}

void HarvestableObject::RemoveCrop() {
    // Must precede Remove, while the record with the scene id is still at hand.
    CleanTimers();
    Remove();
}

void HarvestableObject::CleanTimers() {
    UnsubscribeFromGate();
    if (!MySaveData() || MySaveData()->SceneId().empty()) return;
    StopPolling();
    // The entry goes before the id is emptied, as the key is built from it. With an empty id, the
    // next Place generates a new one and starts a fresh growth time.
    if (HarvestTimersManager* timers = HarvestTimersManager::Instance())
        timers->RemoveNextHarvestTime(HarvestTimerID());
    MySaveData()->HasFinishedTimer(false);
    MySaveData()->SceneId({});
    ripeKnown_ = false;
}

void HarvestableObject::Remove() {
    // Unlike RemoveCrop, a direct Remove leaves the entry in the timer table.
    UnsubscribeFromGate();
    FarmObject::Remove();
}

void HarvestableObject::WaterPlant() {
    if (waterFeedback) waterFeedback->PlayFeedbacks(transform()->position());
}

void HarvestableObject::StartDragging(engine::input::Finger* finger) {
    FarmObjectSceneController* scene = FarmObjectSceneController::Instance();
    FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance();
    if (scene == nullptr || builder == nullptr || !scene->isOnEditorMode() ||
        scene->SelectedFarmObject() != this)
        return;
    EnableHarvestableObject(false);
    if (Tilemap2D* tilemap = MyTilemap()) tilemap->RemoveContent(MyCoords(), TileContent());
    const std::shared_ptr<FarmObjectData> data = FarmData();
    if (!data) return;
    // The drag receives a new record made from the data, not this crop's own save record.
    auto record = std::make_shared<Tilemap2D_GO_SaveData>(data);
    builder->BeginDrag(data->MyPoolKey(), record, finger, InventoryItem());
    builder->SetFarmObjectData(data->MyPoolKey(), data, InventoryItem());
    scene->ShowEmptyLand();
}

void HarvestableObject::EnableHarvestableObject(bool on) {
    if (feedbacksToActivateOnDrag) feedbacksToActivateOnDrag->SetActive(on);
    if (baseSpriteToActivateOnDrag) baseSpriteToActivateOnDrag->SetActive(on);
}

void HarvestableObject::OpenRearrangeUI() {
    auto* flower = dynamic_cast<FlowerObject*>(this);
    if (flower == nullptr) {
        engine::Debug::LogError("A planted object needs its flower presentation to open the edit window");
        return;
    }
    // Recalculated first, because the window is opened at a position taken from the flower. That
    // posRearrangeUI is spelled differently from the posRearrengeUI set in this class and is
    // another field.
    flower->CalculateMySpriteOffset();
    FarmObjectSceneController* scene = FarmObjectSceneController::Instance();
    if (scene != nullptr) {
        scene->SetFlowerToMove(this);
        scene->ShowEmptyLand();
    }
    FarmObjectWindows::ShowRearrange(flower->posRearrangeUI, FarmData(), false);
}

// The result points into d, so the caller must keep the data alive while using it.
const engine::AssetReferenceSprite* HarvestableObject::StageSprite(const HarvestableData& d) const {
    switch (_harvestableState) {
        case HarvestableState::Seedling:
            return &d.seedlingSprite;
        case HarvestableState::Vegetative:
            return &d.vegetativeSprite;
        case HarvestableState::Ripening:
            return &d.ripeningSprite;
        default:
            return nullptr;
    }
}

void HarvestableObject::UpdateGameobjectSprite() {
    const std::shared_ptr<HarvestableData> d = Data();
    if (engine::SpriteRenderer* renderer = MyGameobjectRenderer())
        renderer->transform()->SetLocalScale(facingRightScale);
    if (!d) return;
    const engine::AssetReferenceSprite* reference = nullptr;
    switch (BuildingState()) {
        case State::Placed:
            reference = StageSprite(*d);
            if (reference == nullptr)
                engine::Debug::LogError("For a placed harvestable, harvestable state should not be None");
            break;
        case State::Positioning:
            // While being positioned the crop shows its seedling whatever its stage, so a stage of
            // None is no error here.
            reference = &d->seedlingSprite;
            break;
        default:
            break;
    }
    CalculateMySpriteOffset();
    if (reference == nullptr || !reference->RuntimeKeyIsValid()) return;
    // The picture is already loaded and only has to be shown; otherwise
    // OnCompleteLoadingSpriteOperation applies it and makes it visible.
    if (*reference == currentSpriteReference) {
        SetVisible(true);
        return;
    }
    LoadGameobjectSprite(*reference);
}

void HarvestableObject::ReplaceFootprintCollider() {
    engine::SpriteRenderer* renderer = MyGameobjectRenderer();
    if (renderer == nullptr) return;
    engine::GameObject* holder = renderer->gameObject();
    // Destroyed immediately, so old and new colliders do not exist side by side; _myCollider2D
    // must then be pointed at the new polygon.
    for (engine::physics::Collider2D* collider : holder->GetComponents<engine::physics::Collider2D>())
        engine::Object::DestroyImmediate(collider);
    auto* polygon = holder->AddComponent<engine::physics::PolygonCollider2D>();
    polygon->SetIsTrigger(true);
    polygon->SetPoints(CalculateColliderPoints(DynamicSize()));
    _myCollider2D = polygon;
}

void HarvestableObject::OnCompleteLoadingSpriteOperation(std::shared_ptr<engine::Sprite> sprite) {
    engine::SpriteRenderer* renderer = MyGameobjectRenderer();
    if (renderer == nullptr) return;
    ReplaceFootprintCollider();
    if (sprite) renderer->SetSprite(std::move(sprite));
    // Follows SetSprite because the offsets come from the renderer's bounds, which change with the
    // sprite. A failed load keeps the old picture but still gets its collider and becomes visible.
    CalculateMySpriteOffset();
    SetVisible(true);
}

void HarvestableObject::CalculateMySpriteOffset() {
    engine::SpriteRenderer* renderer = MyGameobjectRenderer();
    const std::shared_ptr<HarvestableData> d = Data();
    if (renderer == nullptr) return;
    const engine::Bounds b = renderer->bounds();
    // With the center at y 2, a half height of 1 and an h of 0.5, the stats sit at 3.5, the edit
    // window at 3.35 and coordOffset at 1.65.
    const float h = d ? d->hightSpriteOffsets : 0.0f;
    posStatsUI = {b.center.x, b.center.y + b.extents.y + h, b.center.z};
    PositionStatUI = posStatsUI;
    posRearrengeUI = {b.center.x, b.center.y + b.extents.y + h - 0.15f, b.center.z};
    PositionReaUI = posRearrengeUI;
    coordOffset = {b.center.x, b.center.y - 0.35f, b.center.z};
}

void HarvestableObject::ApplyStateEffect() {
    if (engine::SpriteRenderer* renderer = MyGameobjectRenderer())
        renderer->SetColor(BuildingState() == State::Positioning ? positioningColor : normalColor);
}

void HarvestableObject::HandleStateChange(State newState) {
    // This and the sprite update read BuildingState() and not newState, so the state must already
    // be stored when the handler runs.
    ApplyStateEffect();
    UpdateGameobjectSprite();
    UpdateInventoryItem();
    (void)newState;
}
