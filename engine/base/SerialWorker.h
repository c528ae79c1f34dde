#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// One worker thread, started on first use, that runs tasks one at a time in the order given.
// A task that will never run (queued when the worker stops without finishing its queue, cleared,
// or given after the stop) has its `dropped` called instead, with the reason, outside the lock.
// Tasks must not throw.
class SerialWorker {
public:
    using Task = std::function<void()>;
    using Drop = std::function<void(const std::string& why)>;

    // `whyStopped`: the reason given to tasks dropped by the stop.
    explicit SerialWorker(std::string whyStopped) : whyStopped_(std::move(whyStopped)) {}
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;
    ~SerialWorker() { Stop(false); }

    void Push(Task run, Drop dropped = {});
    // Tasks queued or running.
    std::size_t Pending();
    // Returns once every task queued so far has run (never while held).
    void WaitIdle();
    // While held the worker starts no task (one already running still finishes).
    void Hold(bool hold);
    // Drops every queued task that has not started.
    void DropQueued(const std::string& why);
    // Ends the thread, after running what is queued or dropping it; later pushes are dropped.
    void Stop(bool finishQueued);

private:
    struct Entry {
        Task run;
        Drop dropped;
    };
    void Run();
    static void DropAll(std::deque<Entry>& entries, const std::string& why);

    const std::string whyStopped_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Entry> queue_;
    std::thread thread_;
    bool busy_ = false;
    bool hold_ = false;
    bool stopped_ = false;
};

}  // namespace engine
