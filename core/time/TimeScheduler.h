#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "core/time/ITimeHandler.h"
#include "core/time/TimeTask.h"
#include "engine/base/Delegate.h"

// Runs one action after a delay: a TimeTask counts it on the timer thread, and the caller is
// told through ITimeHandler::OnTimeUp, on that thread. Once Revoke has returned the caller is
// never told, so whoever owns the scheduler may then destroy it and the caller safely.
class TimeScheduler {
public:
    TimeScheduler() = default;
    ~TimeScheduler();
    TimeScheduler(const TimeScheduler&) = delete;
    TimeScheduler& operator=(const TimeScheduler&) = delete;

    // Stores action and caller and starts a task of seconds x 1000 ms (seconds above zero).
    void Execute(engine::Delegate<void()> act, ITimeHandler* caller, int64_t seconds);
    // taskComplete handler: tells the caller, then stops listening to the sender.
    void RemoveTask(TimeTask& sender);
    // Stops the task's timer and drops the task; the caller will not be told any more.
    void Revoke();

    bool HasTask() const;

private:
    mutable std::mutex mutex_;  // orders RemoveTask (timer thread) against Revoke
    bool revoked_ = false;
    engine::Delegate<void()> _action;
    ITimeHandler* _caller = nullptr;
    std::unique_ptr<TimeTask> task;  // last, so it dies first and the fields above outlive it
};
