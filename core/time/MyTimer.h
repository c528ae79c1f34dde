#pragma once

#include <cstdint>
#include <string>

#include "core/time/TimersData.h"
#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/PromiseTimer.h"  // engine::TimeData

namespace TesseraFramework {
class TimerManager;
}

// One countdown of frame time (scaled game time), a component on the TimerManager's object.
// Each run is a wait on the countdown's own clock. The manager steps every started and enabled
// countdown on its object in one pass of its Update (a tree or a stand each holds one, and an
// Update of their own would cost a dispatch each), so a paused or finished countdown costs one
// flag test per frame. The clock counts as a frame-stepped promise timer does (seconds summed
// in double, each step's elapsed time the difference to the run's start), so a run ends at the
// same step as a wait on one would, without a promise, its lock and a callback per step.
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
    // The last step of the run, with the elapsed time counted from the start of the countdown.
    const engine::TimeData& LastStep() const { return timeData; }

    TimerSaveData SaveData() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class TesseraFramework::TimerManager;

    // The manager on its object, which steps it.
    TesseraFramework::TimerManager* Manager() const;
    // The frame step, from the manager's pass.
    void FrameStep(float deltaTime) {
        if (_isTimerActived && !_isTimerCompleted) Step(deltaTime);
    }
    // One step of the clock: the pending run is asked whether it is over.
    void Step(float deltaTime);
    void OnRunResolved(uint64_t run);
    void CancelPendingRun();

    // Read at every step, kept together after the events at the top.
    float _timerDuration = 0;
    float _remainingTime = 0;
    float _elapsedTime = 0;
    float _timerPercentage = 0;
    float _offsetElapsed = 0;
    bool _isTimerActived = false;
    bool _isTimerCompleted = false;
    // Whether the current run is still waiting (runs are numbered, so that a step of a dropped
    // run can tell it is stale).
    bool runPending_ = false;
    bool completing_ = false;  // inside CompleteTimer's step
    bool started_ = false;     // Start has run: from then on it is stepped while enabled
    int passSlot_ = -1;        // its place in the manager's pass, -1 when not in it
    // The clock: seconds (in double, so that long runs do not lose small frame times to rounding)
    // and steps so far, and where the pending run began.
    double clock_ = 0;
    int64_t steps_ = 0;
    double runStart_ = 0;
    int64_t runStartSteps_ = 0;
    uint64_t run_ = 0;
    engine::TimeData timeData;

    std::string _timerID;
    std::string _timerTag;
};
