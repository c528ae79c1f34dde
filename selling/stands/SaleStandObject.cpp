/*
 * Runs a sale stand on the farm: a countdown makes it Waiting, then Usable, and it can sell once
 * usable with enough stock. Place finds or creates the timer under the stand's SceneId and
 * subscribes the handlers; each tick goes through HandleStandState, which announces only changes.
 * RestartCooldown starts the countdown anew under the same id. Remove returns the stand to the
 * inventory and saves first, then a routine stops the timer, plays the feedback and takes the
 * object off the farm.
 */
#include "selling/stands/SaleStandObject.h"

#include <cmath>

#include "core/time/MyTimer.h"
#include "core/time/SceneIDsManager.h"
#include "core/time/TimerManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/base/ResetRegistry.h"
#include "engine/input/Finger.h"
#include "farm/menus/FurniActionsUI.h"
#include "farm/objects/FarmObjectWindows.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/windows/MenuController.h"
#include "progression/tutorial/TutorialStep_Condition.h"
#include "services/ads/PlacementKeys.h"
#include "services/ads/ToolAdsManager.h"

using TesseraFramework::Tilemap2D::Tilemap2D;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData;

// Shared by all stands; the argument tells listeners which one changed.
engine::Event<void(SaleStandObject*)> SaleStandObject::OnUpdateStandState;

namespace {

// The event is static and outlives the stands, so a registered reset clears its handlers.
const engine::AutoReset kReset{engine::QualifiedTypeName<SaleStandObject>(),
                               [] { SaleStandObject::OnUpdateStandState.Clear(); }};

using TimerDelegate = engine::Delegate<void(MyTimer*)>;
using ProductsDelegate = engine::Delegate<void(FarmObjectData*)>;
using Handler = engine::Delegate<void()>;

}  // namespace

std::shared_ptr<SaleStandData> SaleStandObject::Data() const {
    // One cast, not two through FarmData(): each stand asks on every products event.
    if (!MySaveData()) return nullptr;
    // Null when the record is not a stand's, so callers test the result.
    return std::dynamic_pointer_cast<SaleStandData>(MySaveData()->GameobjectData());
}

// Shows only the units needed, with fractions dropped: 3725.9 gives "1h 2m 5s", 75.2 gives "1m
// 15s", 59.9 gives "59s" and a negative value gives "0s".
std::string SaleStandObject::TimerText(float remaining, const std::string& previous) {
    // Exactly 60 is not above 60, so it would reach the last line and read "0s"; the previous text
    // is kept for that tick instead.
    if (remaining == 60.0f) return previous;
    const auto whole = static_cast<int64_t>(std::floor(std::max(0.0f, remaining)));
    const int64_t h = whole / 3600;
    const int64_t m = (whole % 3600) / 60;
    const int64_t s = whole % 60;
    if (remaining >= 3600.0f)
        return std::to_string(h) + "h " + std::to_string(m) + "m " + std::to_string(s) + "s";
    if (remaining > 60.0f) return std::to_string(m) + "m " + std::to_string(s) + "s";
    return std::to_string(s) + "s";
}

// Stops the four feedbacks, so one cut off by an earlier disable does not carry on when the object
// returns.
void SaleStandObject::OnEnable() {
    FarmObject::OnEnable();
    for (const auto* player : {&placeStandFeedback, &removeStandFeedback, &sellFeedback, &needMoreFeedback})
        if (engine::anim::FeedbackPlayer* p = player->get()) p->StopFeedbacks();
}

void SaleStandObject::OnDisable() {
    // Its routines stop here: a sale cut short is paid whole.
    SettlePayouts();
    StopButtonTweenSequence();
    FarmObject::OnDisable();
}

void SaleStandObject::OnApplicationPause(bool paused) {
    // A paused app can be ended by the system without another call, so open payouts are settled
    // now.
    if (paused) SettlePayouts();
}

void SaleStandObject::OnApplicationQuit() { SettlePayouts(); }

void SaleStandObject::OnDestroy() {
    SettlePayouts();
    // The events live in other objects, or are static, and would otherwise call a destroyed stand.
    DetachHandlers();
    if (MyTimer* timer = _myStandTimer.get())
        timer->OnUpdateTimer -= TimerDelegate::Bind<&SaleStandObject::OnUpdateStandTimer>(this);
}

void SaleStandObject::Initialize(std::shared_ptr<Tilemap2D_GO_SaveData> saveData, State initialState) {
    // Remove returns at once while this is set, so an object set up again has to clear it to be
    // removable again.
    removing_ = false;
    FarmObject::Initialize(std::move(saveData), initialState);
}

int32_t SaleStandObject::Stock() const {
    const std::shared_ptr<SaleStandData> d = Data();
    return d ? Stock(*d) : 0;
}

// Counts the whole accepted category, so stands of the same category draw on the same stock.
int32_t SaleStandObject::Stock(const SaleStandData& data) {
    return InventoryDataController::Instance()->MyInventoryData().GetProductAmount(data.acceptedProdcuts);
}

bool SaleStandObject::CanSellProducts() const {
    const std::shared_ptr<SaleStandData> d = Data();
    // The minimum itself is enough: with a minimum of 5, a stock of 5 can sell and 4 cannot.
    return d && Stock() >= d->minMaxProducts.x;
}

bool SaleStandObject::VideoAvailable() const {
    auto* ads = Nimbo::Instance() != nullptr ? Nimbo::Ads() : nullptr;
    return ads != nullptr && ads->IsAdCappedAvailable(PlacementKeys::None);
}

void SaleStandObject::Place(engine::Vector3Int coord, Tilemap2D* tilemap, DropObjectState state) {
    const std::shared_ptr<SaleStandData> d = Data();
    // A stand moved to another cell already has its timer and keeps its running countdown.
    if (!_myStandTimer && d) {
        const std::shared_ptr<Tilemap2D_GO_SaveData>& save = MySaveData();
        // The id is the key of the timer, so it must exist before the lookup below. It is written
        // to the save data, which lets a later Place with that data find the same timer.
        if (save->SceneId().empty()) save->SceneId(SceneIDsManager::Instance()->GenerateNewHashId());
        auto* timers = TesseraFramework::TimerManager::Instance();
        // An existing timer is taken over as it stands, so loading or placing again does not
        // restart the cooldown.
        MyTimer* timer =
            timers->ExistTimer(save->SceneId())
                ? timers->GetTimer(save->SceneId())
                : timers->CreateTimer(save->SceneId(), _STAND_TIMER_TAG, d->coldownTime(), -1.0f, false);
        FollowTimer(timer);
    }
    AttachHandlers();
    // Only a newly bought or newly set stand plays the feedback and steps the menu back; other
    // placements do neither.
    if (state == DropObjectState::FirstTime) {
        if (placeStandFeedback) placeStandFeedback->PlayFeedbacks();
        if (auto* menus = TesseraFramework::MenuController::Instance()) menus->GoBack();
    }
    if (myCanvas) myCanvas->gameObject()->SetActive(true);
    // Comes after the timer is followed, because a stand without a timer counts as Waiting.
    HandleStandState();
    FarmObject::Place(coord, tilemap, state);
    if (FarmDataController* farm = FarmDataController::Instance()) farm->Sync();
}

// The stand's countdown from now on: each of its ticks updates the stand.
void SaleStandObject::FollowTimer(MyTimer* timer) {
    _myStandTimer = timer;
    // Removed before it is added, so following the same timer twice still gives one call per tick.
    timer->OnUpdateTimer -= TimerDelegate::Bind<&SaleStandObject::OnUpdateStandTimer>(this);
    timer->OnUpdateTimer += TimerDelegate::Bind<&SaleStandObject::OnUpdateStandTimer>(this);
}

// A fresh countdown under the same id: the stand cools down again after a sale.
void SaleStandObject::RestartCooldown(const SaleStandData& standData) {
    MyTimer* timer = _myStandTimer.get();
    if (timer == nullptr) return;
    // Copied before the timer is recycled, since the id is needed for the new one.
    const std::string id = timer->TimerID();
    auto* timers = TesseraFramework::TimerManager::Instance();
    timers->RecycleTimerByID(id);
    // The length is worked out again here, so sales made since the last countdown can lengthen
    // this one.
    FollowTimer(timers->CreateTimer(id, _STAND_TIMER_TAG, standData.coldownTime(), -1.0f, false));
}

void SaleStandObject::AttachHandlers() {
    // Place runs on every placement; the flag keeps a moved stand from being subscribed twice.
    if (handlersAttached_) return;
    TesseraFramework::Tutorial::TutorialStep_Condition::OnCompleteAnyTutorialStep +=
        Handler::Bind<&SaleStandObject::ShowHandTutorial>(this);
    // The state's feedback shows the stock as well (UpdateShowProductsNeeded): one handler does both.
    InventoryDataController::Instance()->OnProductsUpdate +=
        ProductsDelegate::Bind<&SaleStandObject::ActivateStateFeedback>(this);
    if (auto* menus = TesseraFramework::MenuController::Instance()) {
        menus->OnStartShowWindow += Handler::Bind<&SaleStandObject::HandleCanvasState>(this);
        menus->OnFinishHideWindow += Handler::Bind<&SaleStandObject::HandleCanvasState>(this);
    }
    handlersAttached_ = true;
}

// Mirrors AttachHandlers; a handler added there must be removed here too. A second call, as from
// OnDestroy after Remove, does nothing.
void SaleStandObject::DetachHandlers() {
    if (!handlersAttached_) return;
    TesseraFramework::Tutorial::TutorialStep_Condition::OnCompleteAnyTutorialStep -=
        Handler::Bind<&SaleStandObject::ShowHandTutorial>(this);
    InventoryDataController::Instance()->OnProductsUpdate -=
        ProductsDelegate::Bind<&SaleStandObject::ActivateStateFeedback>(this);
    if (auto* menus = TesseraFramework::MenuController::Instance()) {
        menus->OnStartShowWindow -= Handler::Bind<&SaleStandObject::HandleCanvasState>(this);
        menus->OnFinishHideWindow -= Handler::Bind<&SaleStandObject::HandleCanvasState>(this);
    }
    handlersAttached_ = false;
}

// Called on every tick, but the event, title, feedback and sprite are touched only when the state
// changes. A missing timer counts as Waiting.
void SaleStandObject::HandleStandState() {
    MyTimer* timer = _myStandTimer.get();
    const StandStates next =
        timer != nullptr && timer->TimerPercentage() >= 1.0f ? StandStates::Usable : StandStates::Waiting;
    if (next == _standState) return;
    // Stored before the event goes out, so listeners that ask the stand read the new state.
    _standState = next;
    OnUpdateStandState.Invoke(this);
    SetStandTitle();
    ActivateStateFeedback(nullptr);
    UpdateGameobjectSprite();
}

void SaleStandObject::OnUpdateStandTimer(MyTimer* timer) {
    HandleStandState();
    if (timer == nullptr) return;
    // The image empties as time passes: a quarter of the way through, it is filled to 0.75.
    if (filledImage) filledImage->SetFillAmount(1.0f - timer->TimerPercentage());
    // The text is built only while its container is active; the current text is passed in because
    // TimerText may return it unchanged.
    if (timerText && timerContainer && timerContainer->activeSelf())
        timerText->SetText(TimerText(timer->RemainingTime(), timerText->text()));
}

// Offers a video that ends the countdown at once. Nothing changes unless the video was watched to
// the end and the stand still exists.
void SaleStandObject::AddClick() {
    auto* ads = Nimbo::Instance() != nullptr ? Nimbo::Ads() : nullptr;
    if (ads == nullptr) {
        engine::Debug::LogWarning("RewardedVideo skipped.");
        return;
    }
    engine::Ref<SaleStandObject> self = this;
    ads->ShowVideoAd(
        [self](const Corvane::CentrilizedManager::PlacementReward&, bool completed) {
            if (!completed) {
                engine::Debug::LogWarning("RewardedVideo skipped.");
                return;
            }
            if (!self) return;
            // The timer is read when the video ends, not when it starts, because RestartCooldown
            // may have replaced it or CleanTimers dropped it.
            if (MyTimer* timer = self->_myStandTimer.get()) {
                timer->CompleteTimer();
                engine::Debug::LogWarning("RewardedVideo completed.");
            }
        },
        PlacementKeys::None);
}

void SaleStandObject::Remove() {
    // The object stays for a while after this call, so a second press must not add the stand to
    // the inventory twice.
    if (removing_) return;
    removing_ = true;
    InventoryDataController* inventory = InventoryDataController::Instance();
    const std::shared_ptr<SaleStandData> d = Data();
    // Returned to the inventory before the routine starts, so the stand is not lost if the routine
    // is cut short.
    if (MySaveData()) inventory->MyInventoryData().AddFunctionalDecoration(MySaveData()->DataId(), 1);
    inventory->SendProductsUpdateEvent(d.get());
    // The stand is the player's again even if the game closes now.
    inventory->Sync();
    // After the products event, so this stand still hears it, but before the wait, so later events
    // no longer redraw a stand that is leaving.
    DetachHandlers();
    StartRoutine(RemoveLater());
}

engine::Routine SaleStandObject::RemoveLater() {
    co_await engine::WaitForSeconds{0.1f};
    CleanTimers();
    engine::anim::FeedbackPlayer* feedback = removeStandFeedback.get();
    if (feedback == nullptr) {
        // Without its feedback the stand leaves at once rather than staying on the farm.
        FinishRemoval();
        co_return;
    }
    // The base removal waits until the feedback has finished playing, so the object is still there
    // to show it.
    feedback->PlayFeedbacks();
    while (feedback->IsPlaying()) co_await engine::NextFrame{};
    FinishRemoval();
}

void SaleStandObject::FinishRemoval() {
    StopButtonTweenSequence();
    // None is neither Waiting nor Usable, so the next HandleStandState sees a change and redraws
    // the stand if it is placed again.
    _standState = StandStates::None;
    // Named with its class: a plain Remove() would call this class's own method, which returns at
    // once because removing_ is set.
    FarmObject::Remove();
}

// Lets go of the countdown and its id, so that a later Place starts with a new one.
void SaleStandObject::CleanTimers() {
    if (MyTimer* timer = _myStandTimer.get()) {
        timer->OnUpdateTimer -= TimerDelegate::Bind<&SaleStandObject::OnUpdateStandTimer>(this);
        auto* timers = TesseraFramework::TimerManager::Instance();
        // Stopped and kept for reuse, so it can never turn a stand Usable after the removal.
        if (timers->ExistTimer(timer->TimerID()))
            timers->RecycleTimerByID(timer->TimerID());
        else
            timer->DisableTimer();
    }
    // Place sets up a timer only when this is empty.
    _myStandTimer.reset();
    // With the id cleared, the next Place generates another and cannot pick up the old countdown.
    if (MySaveData()) MySaveData()->SceneId("");
}

void SaleStandObject::SelectByFinger(engine::input::Finger* finger) { HandleFingerSelect(finger); }

void SaleStandObject::HandleFingerSelect(engine::input::Finger* finger) {
    // Only touches over the interface count here; a missing finger is ignored.
    if (finger == nullptr || !finger->IsOverGui()) return;
    // Both are needed: the cooldown has ended and the stock reaches the minimum.
    if (_standState == StandStates::Usable && CanSellProducts()) SellAactionButton();
}

void SaleStandObject::OpenStandStats() {
    auto* menus = TesseraFramework::MenuController::Instance();
    if (menus == nullptr) return;
    // A window of another type, or none under this id, gives null and nothing opens.
    auto* window = dynamic_cast<FurniActionsUI*>(menus->GetWindowByID("FurniAction"));
    if (window == nullptr) return;
    // The stand and the position are handed over before ShowWindow, so the window opens with both
    // in place.
    window->SetSelectedStand(this);
    standCallFurniActions = true;
    CalculateMySpriteOffset();
    window->SetShowPosition(posStatUI);
    menus->ShowWindow(window, true);
}

void SaleStandObject::OpenRearrangeUI() {
    auto* menus = TesseraFramework::MenuController::Instance();
    if (menus == nullptr) return;
    // Steps back first, so that it acts on the menu open now and not on the rearrange view shown
    // next.
    menus->GoBack();
    FarmObjectWindows::ShowRearrange(transform()->position(), FarmData(), true);
    if (FarmObjectSceneController* scene = FarmObjectSceneController::Instance()) {
        // The scene learns which stand is to move before it shows the empty land.
        scene->SetStandToMove(this);
        scene->ShowEmptyLand();
    }
}
