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

using Batch = std::vector<std::function<void()>>;

// Two lists: what other threads post goes under the lock; what the main thread posts to itself
// (most of it: services answering on a later frame, finished loads) goes, lock free, to a list
// only the main thread touches. Both are swapped out whole by the drain, one lock per drain.
// Posting order holds: the main thread's own list is used only while nothing waits under the
// lock, so everything in it was posted before anything there; once something does, its posts
// go under the lock too, behind the others.
struct Queue {
    std::mutex mutex;
    Batch pending;  // under the lock
    // Read without the lock so that an empty frame costs one load; changed only under it.
    std::atomic<bool> empty{true};
    Batch own;    // the main thread's own posts; touched by the main thread only
    Batch spare;  // a drained batch's storage, handed back so steady posting does not allocate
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

// The lock-free list is only for a main thread that has drained or been named: before that the
// guess may still change hands.
bool OnClaimedMainThread() {
    auto& o = O();
    return o.claimed.load(std::memory_order_acquire) &&
           o.id.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

// The main thread's own posts, put in front of the locked list (they were posted first).
void FlushOwnLocked(Queue& q) {
    if (q.own.empty()) return;
    if (q.pending.empty()) {
        q.pending.swap(q.own);
    } else {
        q.own.insert(q.own.end(), std::make_move_iterator(q.pending.begin()),
                     std::make_move_iterator(q.pending.end()));
        q.pending.swap(q.own);
        q.own.clear();
    }
    q.empty.store(false, std::memory_order_release);
}

void Claim(bool force) {
    auto& o = O();
    if (!force && o.claimed.load(std::memory_order_acquire)) return;
    std::lock_guard lock(o.mutex);
    if (force || !o.claimed.load()) {
        if (o.claimed.load() && o.id.load() != std::this_thread::get_id()) {
            // A new main thread: the old one's own posts join the shared list so none is lost.
            auto& q = Q();
            std::lock_guard queueLock(q.mutex);
            FlushOwnLocked(q);
        }
        o.id.store(std::this_thread::get_id());
        o.claimed.store(true, std::memory_order_release);
    }
}

void RunAll(Batch& batch) {
    for (auto& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogError("A main-thread action threw something that is not an exception");
        }
    }
    batch.clear();
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::MainThread>(), [] {
                                   Batch dropped, droppedOwn;  // destroyed outside the lock
                                   {
                                       auto& q = Q();
                                       std::lock_guard lock(q.mutex);
                                       dropped.swap(q.pending);
                                       droppedOwn.swap(q.own);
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
    if (OnClaimedMainThread()) {
        if (q.empty.load(std::memory_order_acquire)) {
            q.own.push_back(std::move(action));
            return;
        }
        std::lock_guard lock(q.mutex);
        FlushOwnLocked(q);
        q.pending.push_back(std::move(action));
        q.empty.store(false, std::memory_order_release);
        return;
    }
    std::lock_guard lock(q.mutex);
    q.pending.push_back(std::move(action));
    q.empty.store(false, std::memory_order_release);
}

void MainThread::Drain() {
    Claim(false);
    auto& q = Q();
    const bool owner = OnClaimedMainThread();
    const bool shared = !q.empty.load(std::memory_order_acquire);
    if (!shared && (!owner || q.own.empty())) return;

    // Both lists are taken before anything runs: actions posted from here on (by the batch's own
    // actions too) wait for the next drain. The main thread's own posts came first.
    Batch own;
    if (owner) {
        own.swap(q.own);
        q.own.swap(q.spare);
    }
    Batch others;
    if (shared) {
        std::lock_guard lock(q.mutex);
        others.swap(q.pending);
        q.empty.store(true, std::memory_order_release);
    }
    RunAll(own);
    RunAll(others);
    // Hand the storage back so that steady posting does not allocate every frame.
    if (owner) {
        if (q.own.empty() && q.own.capacity() < own.capacity()) q.own.swap(own);
        if (q.spare.capacity() < own.capacity()) q.spare.swap(own);
    }
    if (shared) {
        std::lock_guard lock(q.mutex);
        if (q.pending.empty() && q.pending.capacity() < others.capacity()) q.pending.swap(others);
    }
}

bool MainThread::IsMainThread() { return O().id.load() == std::this_thread::get_id(); }

void MainThread::SetMainThread() { Claim(true); }

std::size_t MainThread::PendingCount() {
    auto& q = Q();
    const std::size_t own = OnClaimedMainThread() ? q.own.size() : 0;
    std::lock_guard lock(q.mutex);
    return q.pending.size() + own;
}

}  // namespace engine
