/*
 * Ties the current mission to its countdown and tells listeners when either changes. Awake
 * publishes the instance and builds the timer handlers, and Start then attaches them through
 * HandleTimer, so that order has to hold. Reports and claims change currentMission first and then
 * fire MissionUpdated, so listeners read the new state. When the countdown ends it starts over,
 * unless every sub-mission has been claimed.
 */
#include "progression/quests/MissionsController.h"

#include <string>

#include "core/time/TimerManager.h"
#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"

namespace {

engine::Ref<MissionsController>& Instance() {
    static engine::Ref<MissionsController> held;
    return held;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<MissionsController>(), [] { Instance().reset(); }};

}  // namespace

MissionsController* MissionsController::instance() { return Instance().get(); }

void MissionsController::Awake() {
    Instance() = this;
    // The handlers are built once and kept, because HandleTimer and OnTimerCompleted pass these
    // same delegates to take them off again.
    updateHandler_ = MyTimer::TimerDelegate::Bind<&MissionsController::OnTimerUpdated>(this);
    completeHandler_ = MyTimer::TimerDelegate::Bind<&MissionsController::OnTimerCompleted>(this);
}

void MissionsController::Start() {
    HandleTimer();
    MissionUpdated.Invoke();
}

void MissionsController::OnApplicationPause(bool paused) {
    // Coming back from a pause looks the timer up again and reattaches the handlers without
    // restarting it.
    if (!paused) HandleTimer();
}

float MissionsController::Duration() const {
    if (!missionData) {
        engine::Debug::LogError("The missions controller has no mission data", this);
        return 0.0f;
    }
    return static_cast<float>(missionData->missionsDuration);
}

void MissionsController::HandleTimer(bool restart) {
    auto* timers = TesseraFramework::TimerManager::Instance();
    const std::string& id = currentMission.timerID;
    MyTimer* timer = nullptr;
    // A held timer keeps its remaining time unless restart is set; a new one begins with the full
    // duration in either case.
    if (timers->ExistTimer(id)) {
        timer = timers->GetTimer(id);
        if (restart) timer->StartTimer(Duration(), -1, false);
    } else {
        timer = timers->CreateTimer(id, MISSIONS_TIMER_TAG, Duration(), -1, false);
    }
    missionsTimer = timer;
    timer->OnUpdateTimer -= updateHandler_;
    timer->OnCompleteTimer -= completeHandler_;
    timer->OnUpdateTimer += updateHandler_;
    timer->OnCompleteTimer += completeHandler_;
}

void MissionsController::OnTimerUpdated(MyTimer* timer) {
    MissionTimerUpdate.Invoke(static_cast<int32_t>(timer->RemainingTime()));
}

void MissionsController::OnTimerCompleted(MyTimer* timer) {
    // Both handlers come off first, so after the early return below the ended timer no longer
    // calls this object. Otherwise HandleTimer puts them back on.
    timer->OnUpdateTimer -= updateHandler_;
    timer->OnCompleteTimer -= completeHandler_;
    engine::Debug::Log("finish mission timer", this);
    // A mission without sub-missions counts as finished too, so its countdown is not restarted
    // here.
    if (currentMission.HasFinishedAllSubMissions()) return;
    MissionUpdated.Invoke();
    HandleTimer(true);
}

int32_t MissionsController::GetMissionRemainingTime() const {
    const MyTimer* timer = missionsTimer.get();
    // The cast cuts the fraction off: 59.9 seconds left read as 59.
    return timer == nullptr ? 0 : static_cast<int32_t>(timer->RemainingTime());
}

void MissionsController::UpdateMissions(TesseraFramework::MissionsTypes missionType) {
    currentMission.UpdateMissions(missionType);
    MissionUpdated.Invoke();
}

void MissionsController::ClaimMainMissionReward() {
    currentMission.ClaimReward();
    MissionUpdated.Invoke();
    HandleTimer(true);
}

const SubMission& MissionsController::SubMissionAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= currentMission.subMissions.size())
        throw engine::ArgumentOutOfRangeException("No sub-mission at index " + std::to_string(index));
    return currentMission.subMissions[static_cast<size_t>(index)];
}

void MissionsController::ClaimSubMissionReward(int32_t subMissionIndex) {
    SubMissionAt(subMissionIndex);  // an index outside the list is the caller's fault
    currentMission.subMissions[static_cast<size_t>(subMissionIndex)].ClaimReward();
    MissionUpdated.Invoke();
}

bool MissionsController::CanClaimSubMissionReward(int32_t subMissionIndex) const {
    const SubMission& subMission = SubMissionAt(subMissionIndex);
    return subMission.IsSubMissionDone() && !subMission.hasClaimedReward;
}

bool MissionsController::HasAnUnclaimedMission() const {
    return currentMission.GetFinishedUnclaimedSubMissions() > 0;
}

bool MissionsController::HasFinishedAllMissions() const {
    // Goes false again once the main reward is claimed, unlike the mission's own check, which
    // ignores that flag.
    return currentMission.HasFinishedAllSubMissions() && !currentMission.hasClaimedReward;
}
