#include "core/time/MyTimer.h"

#include "core/time/TimerManager.h"
#include "engine/base/Debug.h"
#include "engine/base/Mathf.h"
#include "engine/runtime/Guard.h"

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

// The values are worked out before the update event and read back from the members after it: a
// subscriber can only change them by starting or stopping a run, which the run number shows.
void MyTimer::Step(float deltaTime) {
    clock_ += deltaTime;
    ++steps_;
    if (!runPending_) return;
    const uint64_t run = run_;
    const float duration = _timerDuration > 0 ? _timerDuration : 0.0f;
    const float elapsed = _offsetElapsed + static_cast<float>(clock_ - runStart_);
    timeData.elapsedTime = elapsed;
    timeData.deltaTime = deltaTime;
    timeData.elapsedUpdates = static_cast<int32_t>(steps_ - runStartSteps_);
    _remainingTime = engine::Mathf::Clamp(duration - elapsed, 0.0f, duration);
    _elapsedTime = engine::Mathf::Clamp(elapsed, 0.0f, duration);
    // A countdown of no length stays at 100 % and ends at its first step that moves time (or at
    // CompleteTimer), instead of dividing by zero.
    _timerPercentage = duration > 0 ? engine::Mathf::Clamp01(elapsed / duration) : 1.0f;
    // A subscriber that throws ends the run without completing it; the error is logged.
    if (!engine::Guard([this] { OnUpdateTimer.Invoke(this); }, this)) {
        if (run_ == run) runPending_ = false;
        return;
    }
    // A subscriber may have completed the run already (CompleteTimer steps again), or started
    // or stopped one.
    if (run_ != run || !runPending_) return;
    const bool done = _timerDuration > 0 ? _timerPercentage >= 1.0f : timeData.elapsedTime > 0 || completing_;
    if (!done) return;
    runPending_ = false;
    engine::Guard([&] { OnRunResolved(run); }, this);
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

// Stepped from its first frame on, as an Update of its own would be, and not while disabled.
void MyTimer::Start() {
    started_ = true;
    if (auto* manager = Manager()) manager->Join(this);
}

void MyTimer::OnEnable() {
    if (!started_) return;
    if (auto* manager = Manager()) manager->Join(this);
}

void MyTimer::OnDisable() {
    if (passSlot_ < 0) return;
    if (auto* manager = Manager()) manager->Leave(this);
}

TesseraFramework::TimerManager* MyTimer::Manager() const {
    return gameObject()->GetComponent<TesseraFramework::TimerManager>();
}
