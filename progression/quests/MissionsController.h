#pragma once

#include <cstdint>
#include <memory>

#include "core/time/MyTimer.h"
#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "progression/quests/Mission.h"
#include "progression/quests/MissionSO.h"

// Runs the current mission against its countdown (tag "Missions"). Game code reports actions by
// type; the controller counts them and hands out the claims. Nothing is saved: a new run starts
// again from the scene's mission. Set missionData and currentMission before the object wakes.
class MissionsController : public engine::MonoBehaviour {
public:
    using OnMissionTimerUpdate = engine::Delegate<void(int32_t)>;
    using OnMissionUpdated = engine::Delegate<void()>;
    static constexpr const char* MISSIONS_TIMER_TAG = "Missions";

    std::shared_ptr<MissionSO> missionData;
    Mission currentMission;
    engine::Ref<MyTimer> missionsTimer;
    // Whole seconds left, at every step of the countdown.
    engine::Event<void(int32_t)> MissionTimerUpdate;
    engine::Event<void()> MissionUpdated;

    static MissionsController* instance();

    int32_t GetMissionRemainingTime() const;
    Mission& CurrentMission() { return currentMission; }
    void UpdateMissions(TesseraFramework::MissionsTypes missionType);
    SubMission* GetSubmissionWithTreshold() { return currentMission.HasSubmissionReachedTreshold(); }
    // The reward objects of the claims are not credited here.
    void ClaimMainMissionReward();
    void ClaimSubMissionReward(int32_t subMissionIndex);
    bool CanClaimSubMissionReward(int32_t subMissionIndex) const;
    bool HasAnUnclaimedMission() const;
    bool HasFinishedAllMissions() const;
    int32_t GetFinishedUnclaimedSubmissions() const {
        return currentMission.GetFinishedUnclaimedSubMissions();
    }
    void OnQuitGameEvent() {}

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    // Takes the countdown held under the mission's id, or makes it. `restart` starts the held
    // one again from the full length: only its own end and the main claim do that, so a resume
    // never revives a countdown that ended for good. The handlers are taken off before they go
    // on, so repeated runs never double them.
    void HandleTimer(bool restart = false);
    void OnTimerUpdated(MyTimer* timer);
    void OnTimerCompleted(MyTimer* timer);
    const SubMission& SubMissionAt(int32_t index) const;
    float Duration() const;

    MyTimer::TimerDelegate updateHandler_;
    MyTimer::TimerDelegate completeHandler_;
};
