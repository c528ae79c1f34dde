#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/time/TimersData.h"
#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/PromiseTimer.h"

// One countdown of frame time (scaled game time), a component on the TimerManager's object.
// Each run is a wait on the countdown's own promise timer, which only this component steps, so
// a paused or finished countdown costs one flag test per frame.
class MyTimer : public engine::MonoBehaviour {
public:
    using TimerDelegate = engine::Delegate<void(MyTimer*)>;

    // After every step of a run.
    engine::Event<void(MyTimer*)> OnUpdateTimer;
    // Once, when a run completes.
    engine::Event<void(MyTimer*)> OnCompleteTimer;

    // Starts a run; a negative total takes the remaining time as the total. A run started as
    // already completed never steps and raises nothing.
    void StartTimer(float remainingSeconds, float totalSeconds, bool alreadyCompleted);
    // Moves the countdown that much further along from its next step on.
    void AddSeconds(float seconds);
    // Moves it back by that much from its next step on (elapsed time never goes below zero).
    void SubtractSeconds(float seconds);
    // Completes the pending run at once, paused or not: one last update, then the completion.
    void CompleteTimer();
    // Stops and zeroes the countdown; the completed flag stays as it was.
    void DisableTimer();
    void PauseTimer() { _isTimerActived = false; }
    void ResumeTimer() { _isTimerActived = true; }

    float TimerDuration() const { return _timerDuration; }
    float RemainingTime() const { return _remainingTime; }
    float ElapsedTime() const { return _elapsedTime; }
    float TimerPercentage() const { return _timerPercentage; }
    bool IsTimerActive() const { return _isTimerActived; }
    const std::string& TimerID() const { return _timerID; }
    void SetTimerID(std::string id) { _timerID = std::move(id); }
    const std::string& TimerTag() const { return _timerTag; }
    void SetTimerTag(std::string tag) { _timerTag = std::move(tag); }
    bool IsTimerCompleted() const { return _isTimerCompleted; }
    void SetIsTimerCompleted(bool completed) { _isTimerCompleted = completed; }
    // The last step as the promise timer reported it, with the elapsed time counted from the
    // start of the countdown.
    const engine::TimeData& LastStep() const { return timeData; }

    TimerSaveData SaveData() const;

protected:
    void Update() override;

private:
    bool StepRun(const engine::TimeData& step, uint64_t run);
    void OnRunResolved(uint64_t run);
    void CancelPendingRun();

    std::string _timerID;
    std::string _timerTag;
    float _timerDuration = 0;
    float _remainingTime = 0;
    float _elapsedTime = 0;
    float _timerPercentage = 0;
    float _offsetElapsed = 0;
    bool _isTimerActived = false;
    bool _isTimerCompleted = false;

    engine::PromiseTimer promiseTimer;
    // The pending wait of the current run, and the run it belongs to (runs are numbered so that
    // the handlers of a dropped run can tell they are stale).
    std::optional<engine::Promise<void>> activedPromise;
    uint64_t run_ = 0;
    bool completing_ = false;  // inside CompleteTimer's step
    engine::TimeData timeData;
};
