/*
 * Runs a single delay on a ThreadTimer and passes its end to the subscribed handlers. The
 * constructor subscribes and starts the timer, then TimerElapsed detaches it, calls a snapshot of
 * the handlers and finally drops it. One mutex guards the timer pointer and another the handler
 * list, and neither is held while handlers run.
 */
#include "core/time/TimeTask.h"

#include <algorithm>
#include <utility>

TimeTask::TaskCompleteEvent& TimeTask::TaskCompleteEvent::operator+=(CompleteHandler handler) {
    // An empty handler is ignored, which lets the one-argument constructor pass nullptr on.
    if (!handler) return *this;
    std::lock_guard lock(mutex_);
    handlers_.push_back(std::move(handler));
    return *this;
}

TimeTask::TaskCompleteEvent& TimeTask::TaskCompleteEvent::operator-=(const CompleteHandler& handler) {
    std::lock_guard lock(mutex_);
    auto it = std::find(handlers_.rbegin(), handlers_.rend(), handler);
    // Converts the reverse position to a forward one: removing A from A, B, A erases index 2 and
    // leaves A, B.
    if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
    return *this;
}

bool TimeTask::TaskCompleteEvent::HasHandlers() const {
    std::lock_guard lock(mutex_);
    return !handlers_.empty();
}

std::vector<TimeTask::CompleteHandler> TimeTask::TaskCompleteEvent::Snapshot() const {
    std::lock_guard lock(mutex_);
    // Being a copy, it lets a handler unsubscribe during the raise; a handler removed after the
    // copy is still called that time.
    return handlers_;
}

TimeTask::TimeTask(double timeoutMs) : TimeTask(timeoutMs, nullptr) {}

TimeTask::TimeTask(double timeoutMs, CompleteHandler onComplete) {
    taskComplete += std::move(onComplete);
    timer = std::make_unique<engine::ThreadTimer>(timeoutMs);
    timer->SetAutoReset(false);
    timer->Elapsed += engine::ThreadTimer::Handler::Bind<&TimeTask::TimerElapsed>(this);
    timer->Start();
}

TimeTask::~TimeTask() {
    std::unique_ptr<engine::ThreadTimer> dying;
    {
        std::lock_guard lock(mutex_);
        dying = std::move(timer);
    }
    // Outside the lock: the timer's destructor waits for a running TimerElapsed, which takes it.
    dying.reset();
}

void TimeTask::Start() {
    std::lock_guard lock(mutex_);
    if (timer) timer->Start();
}

void TimeTask::Revoke() {
    std::lock_guard lock(mutex_);
    if (timer && timer->Enabled()) timer->Stop();
}

bool TimeTask::HasTimer() const {
    std::lock_guard lock(mutex_);
    return timer != nullptr;
}

void TimeTask::TimerElapsed(engine::ThreadTimer& sender) {
    {
        std::lock_guard lock(mutex_);
        if (timer.get() != &sender) return;  // revoked and dropped meanwhile
        sender.Stop();
        sender.Elapsed -= engine::ThreadTimer::Handler::Bind<&TimeTask::TimerElapsed>(this);
    }
    // The timer is still held here, so HasTimer answers true inside a handler.
    for (const auto& handler : taskComplete.Snapshot()) handler(*this);
    std::unique_ptr<engine::ThreadTimer> fired;
    {
        std::lock_guard lock(mutex_);
        fired = std::move(timer);
    }
    // Destroying a timer from its own handler does not wait for itself.
}
