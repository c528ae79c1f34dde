#include "core/time/MyTimer.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/base/Mathf.h"
#include "engine/runtime/Guard.h"
#include "engine/runtime/Time.h"

void MyTimer::StartTimer(float remainingSeconds, float totalSeconds, bool alreadyCompleted) {
    if (totalSeconds < 0) totalSeconds = remainingSeconds;
    CancelPendingRun();

    _remainingTime = remainingSeconds;
    _elapsedTime = totalSeconds - remainingSeconds;
    _offsetElapsed = _elapsedTime;
    _timerDuration = totalSeconds;
    _isTimerCompleted = alreadyCompleted;
    _timerPercentage =
        totalSeconds > 0 ? engine::Mathf::Clamp01((totalSeconds - remainingSeconds) / totalSeconds) : 1.0f;
    _isTimerActived = true;

    ++run_;
    runStart_ = clock_;
    runStartSteps_ = steps_;
    runPending_ = true;
}

void MyTimer::Step(float deltaTime) {
    clock_ += deltaTime;
    ++steps_;
    if (!runPending_) return;
    const uint64_t run = run_;
    engine::TimeData step;
    step.elapsedTime = static_cast<float>(clock_ - runStart_);
    step.deltaTime = deltaTime;
    step.elapsedUpdates = static_cast<int32_t>(steps_ - runStartSteps_);
    bool done = false;
    // A subscriber that throws ends the run without completing it; the error is logged.
    if (!engine::Guard([&] { done = StepRun(step, run); }, this)) {
        if (run_ == run) runPending_ = false;
        return;
    }
    // A subscriber may have completed the run already (CompleteTimer steps again) or started
    // another one.
    if (!done || run_ != run || !runPending_) return;
    runPending_ = false;
    engine::Guard([&] { OnRunResolved(run); }, this);
}

bool MyTimer::StepRun(const engine::TimeData& step, uint64_t run) {
    if (run != run_) return false;  // a dropped run
    const float duration = std::max(_timerDuration, 0.0f);
    const float elapsed = _offsetElapsed + step.elapsedTime;
    timeData = step;
    timeData.elapsedTime = elapsed;
    _remainingTime = engine::Mathf::Clamp(duration - elapsed, 0.0f, duration);
    _elapsedTime = engine::Mathf::Clamp(elapsed, 0.0f, duration);
    // A countdown of no length stays at 100 % and ends at its first step that moves time (or at
    // CompleteTimer), instead of dividing by zero.
    _timerPercentage = duration > 0 ? engine::Mathf::Clamp01(elapsed / duration) : 1.0f;
    OnUpdateTimer.Invoke(this);
    if (run != run_) return false;  // a subscriber restarted or stopped it
    if (duration > 0) return _timerPercentage >= 1.0f;
    return elapsed > 0 || completing_;
}

void MyTimer::OnRunResolved(uint64_t run) {
    if (run != run_ || _isTimerCompleted) return;
    _isTimerCompleted = true;
    OnCompleteTimer.Invoke(this);
}

void MyTimer::CancelPendingRun() {
    ++run_;
    runPending_ = false;
}

void MyTimer::AddSeconds(float seconds) { _offsetElapsed += seconds; }

void MyTimer::SubtractSeconds(float seconds) { _offsetElapsed -= seconds; }

void MyTimer::CompleteTimer() {
    if (!runPending_) return;
    _offsetElapsed = _timerDuration;
    completing_ = true;
    Step(_timerDuration);
    completing_ = false;
}

void MyTimer::DisableTimer() {
    if (!_isTimerActived) {
        engine::Debug::LogWarning("Cant disable timer, is not active, timerId: " + _timerID);
        return;
    }
    CancelPendingRun();
    _isTimerActived = false;
    _elapsedTime = 0;
    _timerPercentage = 0;
    _timerDuration = 0;
    _remainingTime = 0;
}

TimerSaveData MyTimer::SaveData() const {
    return TimerSaveData{_timerID, _timerTag, _remainingTime, _timerDuration, _isTimerCompleted};
}

void MyTimer::Update() {
    if (!_isTimerActived || _isTimerCompleted) return;
    Step(engine::Time::deltaTime());
}
