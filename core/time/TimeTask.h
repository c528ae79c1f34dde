#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/runtime/ThreadTimer.h"

// A one-shot delay counted by a worker-thread timer. taskComplete is raised once, on the
// timer's thread, when the delay has passed; a revoked task never raises it.
class TimeTask {
public:
    using CompleteHandler = engine::Delegate<void(TimeTask& sender)>;

    // The handlers of taskComplete. Safe from any thread, also from inside a handler: the raise
    // calls a snapshot taken outside the list's lock.
    class TaskCompleteEvent {
    public:
        TaskCompleteEvent& operator+=(CompleteHandler handler);
        // Removes the last handler equal to the given one.
        TaskCompleteEvent& operator-=(const CompleteHandler& handler);
        bool HasHandlers() const;
        std::vector<CompleteHandler> Snapshot() const;

    private:
        mutable std::mutex mutex_;
        std::vector<CompleteHandler> handlers_;
    };

    // Creates the timer with that interval (milliseconds above zero), subscribes TimerElapsed
    // and starts it.
    explicit TimeTask(double timeoutMs);
    // The same, with a first handler subscribed before the timer starts, so that even the
    // shortest delay cannot fire unheard.
    TimeTask(double timeoutMs, CompleteHandler onComplete);
    // Stops the timer and waits for a firing that is running right now on the timer thread.
    ~TimeTask();
    TimeTask(const TimeTask&) = delete;
    TimeTask& operator=(const TimeTask&) = delete;

    TaskCompleteEvent taskComplete;

    // Starts the timer when it has not fired yet (starting a running timer changes nothing).
    void Start();
    // Stops the timer if it is running.
    void Revoke();
    // False once the timer has fired (it is dropped then).
    bool HasTimer() const;

private:
    void TimerElapsed(engine::ThreadTimer& sender);

    mutable std::mutex mutex_;
    std::unique_ptr<engine::ThreadTimer> timer;
};
