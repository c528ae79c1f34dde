#pragma once

#include <cstddef>
#include <functional>

// Hands work from any thread to the main thread. Timer expiries, HTTP completions and service
// callbacks arrive on other threads; they post here and the engine drains the queue once per
// frame, right after advancing time, so game state is only ever touched on the main thread.
namespace engine {

class MainThread {
public:
    // Queues an action from any thread; a null action is ignored.
    static void Post(std::function<void()> action);

    // Runs, on the calling thread and in posting order, everything queued before the call.
    // Work posted while draining (also by a drained action) waits for the next drain. An action
    // that throws is logged as an error and the rest of the batch still runs.
    static void Drain();

    // The main thread is the one named by SetMainThread, else the first one that drained, else
    // the thread that started the process.
    static bool IsMainThread();
    static void SetMainThread();

    // Actions waiting for the next drain.
    static std::size_t PendingCount();
};

}  // namespace engine
