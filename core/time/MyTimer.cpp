#include "core/time/MyTimer.h"

#include <algorithm>
#include <exception>

#include "engine/base/Debug.h"
#include "engine/base/Mathf.h"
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

    const uint64_t run = ++run_;
    engine::Promise<void> wait =
        promiseTimer.WaitUntil([this, run](const engine::TimeData& step) { return StepRun(step, run); });
    activedPromise = wait;
    // A subscriber that throws ends the run without completing it; the error is logged rather
    // than left in a promise nobody reads.
    wait.Then([this, run] { OnRunResolved(run); }).Catch([this, run](const std::exception& e) {
        engine::Debug::LogException(e, this);
        if (run_ == run) activedPromise.reset();
    });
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
    if (run != run_) return;
    activedPromise.reset();
    if (_isTimerCompleted) return;
    _isTimerCompleted = true;
    OnCompleteTimer.Invoke(this);
}

void MyTimer::CancelPendingRun() {
    ++run_;
    if (!activedPromise) return;
    promiseTimer.Cancel(*activedPromise);
    activedPromise.reset();
}

void MyTimer::AddSeconds(float seconds) { _offsetElapsed += seconds; }

void MyTimer::SubtractSeconds(float seconds) { _offsetElapsed -= seconds; }

void MyTimer::CompleteTimer() {
    if (!activedPromise) return;
    _offsetElapsed = _timerDuration;
    completing_ = true;
    promiseTimer.Update(_timerDuration);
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
    promiseTimer.Update(engine::Time::deltaTime());
}
