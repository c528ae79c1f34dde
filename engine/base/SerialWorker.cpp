/*
 * Runs queued tasks on one thread, with all state under one mutex. Pushes, holds and stops signal
 * wake_ for the worker; idle_ tells waiters that the queue is empty and no task is running.
 */
#include "engine/base/SerialWorker.h"

#include <utility>

namespace engine {

void SerialWorker::Push(Task run, Drop dropped) {
    {
        std::lock_guard lock(mutex_);
        if (!stopped_) {
            queue_.push_back({std::move(run), std::move(dropped)});
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
            wake_.notify_all();
            return;
        }
    }
    if (dropped) dropped(whyStopped_);
}

std::size_t SerialWorker::Pending() {
    std::lock_guard lock(mutex_);
    return queue_.size() + (busy_ ? 1 : 0);
}

void SerialWorker::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void SerialWorker::Hold(bool hold) {
    std::lock_guard lock(mutex_);
    hold_ = hold;
    wake_.notify_all();
}

void SerialWorker::DropQueued(const std::string& why) {
    std::deque<Entry> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(queue_);
        // If a task is running, Run sends this signal when it finishes.
        if (!busy_) idle_.notify_all();
    }
    DropAll(dropped, why);
}

void SerialWorker::Stop(bool finishQueued) {
    std::deque<Entry> dropped;
    std::thread thread;
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        if (!finishQueued) dropped.swap(queue_);
        wake_.notify_all();
        // Taken out under the lock but joined after it, since the worker needs the mutex to
        // finish. A later Stop finds no thread to join.
        thread = std::move(thread_);
    }
    DropAll(dropped, whyStopped_);
    if (thread.joinable()) thread.join();
}

void SerialWorker::Run() {
    for (;;) {
        Entry entry;
        {
            std::unique_lock lock(mutex_);
            // Stopping overrides a hold, so Stop(true) drains even a held queue.
            wake_.wait(lock, [this] { return stopped_ || (!hold_ && !queue_.empty()); });
            if (queue_.empty()) return;  // stopped, and nothing left to run
            entry = std::move(queue_.front());
            queue_.pop_front();
            // Set in the same locked step as the pop, so WaitIdle cannot mistake a task in hand
            // for idleness.
            busy_ = true;
        }
        entry.run();
        std::lock_guard lock(mutex_);
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

void SerialWorker::DropAll(std::deque<Entry>& entries, const std::string& why) {
    for (Entry& entry : entries)
        if (entry.dropped) entry.dropped(why);
}

}  // namespace engine
