/*
 * Keeps at most one pending delayed action and reports its end to an ITimeHandler. Execute swaps
 * in a new TimeTask whose completion arrives at RemoveTask on the timer thread. The mutex guards
 * the action, the caller, the revoked flag and the task pointer, while old tasks are destroyed
 * after it is released.
 */
#include "core/time/TimeScheduler.h"

#include <utility>

#include "engine/base/Exceptions.h"

TimeScheduler::~TimeScheduler() { Revoke(); }

void TimeScheduler::Execute(engine::Delegate<void()> act, ITimeHandler* caller, int64_t seconds) {
    if (seconds <= 0)
        throw engine::ArgumentOutOfRangeException("TimeScheduler::Execute: seconds must be above zero");
    std::unique_ptr<TimeTask> previous;
    {
        std::lock_guard lock(mutex_);
        _action = std::move(act);
        _caller = caller;
        revoked_ = false;
        previous = std::move(task);
    }
    // Done without the lock, because destroying the task may wait for a RemoveTask that needs it.
    if (previous) {
        previous->Revoke();
        previous->taskComplete -= TimeTask::CompleteHandler::Bind<&TimeScheduler::RemoveTask>(this);
        previous.reset();
    }
    // The handler is in place before the timer starts.
    auto fresh =
        std::make_unique<TimeTask>(static_cast<double>(seconds) * 1000.0,
                                   TimeTask::CompleteHandler::Bind<&TimeScheduler::RemoveTask>(this));
    std::lock_guard lock(mutex_);
    task = std::move(fresh);
    task->Start();
}

void TimeScheduler::RemoveTask(TimeTask& sender) {
    {
        std::lock_guard lock(mutex_);
        // The caller is told with mutex_ held, so a Revoke on another thread waits until OnTimeUp
        // is over. OnTimeUp must therefore not call Execute, Revoke or HasTask on this scheduler,
        // as the mutex is not recursive.
        if (!revoked_ && _caller != nullptr) _caller->OnTimeUp(_action);
    }
    sender.taskComplete -= TimeTask::CompleteHandler::Bind<&TimeScheduler::RemoveTask>(this);
}

void TimeScheduler::Revoke() {
    std::unique_ptr<TimeTask> dropped;
    {
        std::lock_guard lock(mutex_);
        revoked_ = true;
        dropped = std::move(task);
    }
    if (!dropped) return;
    dropped->Revoke();
    dropped->taskComplete -= TimeTask::CompleteHandler::Bind<&TimeScheduler::RemoveTask>(this);
    // Outside our lock: the task waits for a firing in progress, whose RemoveTask takes it.
    dropped.reset();
}

bool TimeScheduler::HasTask() const {
    std::lock_guard lock(mutex_);
    // Stays true after the delay has fired, since RemoveTask leaves the task in place until Revoke
    // or the next Execute.
    return task != nullptr;
}
