#include "engine/runtime/MainThread.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"

namespace engine {
namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
    // Read without the lock so that an empty frame costs one load; changed only under it.
    std::atomic<bool> empty{true};
};

Queue& Q() {
    static Queue q;
    return q;
}

// Static initialisers run on the thread that starts the process: the best guess until a thread
// drains or is named explicitly.
const std::thread::id kStartThread = std::this_thread::get_id();

// Atomics, so that asking "am I the main thread?" and the per-frame check cost no lock.
struct Owner {
    std::mutex mutex;  // serialises claims
    std::atomic<std::thread::id> id{kStartThread};
    std::atomic<bool> claimed{false};  // set by SetMainThread or by the first drain
};

Owner& O() {
    static Owner o;
    return o;
}

void Claim(bool force) {
    auto& o = O();
    if (!force && o.claimed.load(std::memory_order_acquire)) return;
    std::lock_guard lock(o.mutex);
    if (force || !o.claimed.load()) {
        o.id.store(std::this_thread::get_id());
        o.claimed.store(true, std::memory_order_release);
    }
}

const engine::AutoReset kReset{"engine::MainThread", [] {
                                   std::vector<std::function<void()>> dropped;  // destroyed outside the lock
                                   {
                                       auto& q = Q();
                                       std::lock_guard lock(q.mutex);
                                       dropped.swap(q.pending);
                                       q.empty.store(true);
                                   }
                                   auto& o = O();
                                   std::lock_guard lock(o.mutex);
                                   o.id.store(kStartThread);
                                   o.claimed.store(false);
                               }};

}  // namespace

void MainThread::Post(std::function<void()> action) {
    if (!action) return;
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    q.pending.push_back(std::move(action));
    q.empty.store(false, std::memory_order_release);
}

void MainThread::Drain() {
    Claim(false);
    auto& q = Q();
    if (q.empty.load(std::memory_order_acquire)) return;

    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(q.mutex);
        batch.swap(q.pending);
        q.empty.store(true, std::memory_order_release);
    }
    for (auto& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogError("A main-thread action threw something that is not an exception");
        }
    }
    // Hand the batch's storage back so a steady trickle of posts does not allocate every frame.
    batch.clear();
    std::lock_guard lock(q.mutex);
    if (q.pending.empty() && q.pending.capacity() < batch.capacity()) q.pending.swap(batch);
}

bool MainThread::IsMainThread() { return O().id.load() == std::this_thread::get_id(); }

void MainThread::SetMainThread() { Claim(true); }

std::size_t MainThread::PendingCount() {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    return q.pending.size();
}

}  // namespace engine
