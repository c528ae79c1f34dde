#include "engine/runtime/ThreadTimer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <map>
#include <optional>
#include <thread>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"

namespace engine {

using Clock = std::chrono::steady_clock;

struct ThreadTimer::State {
    std::atomic<ThreadTimer*> owner{nullptr};
    // Everything below is guarded by the scheduler's mutex.
    double intervalMs = 100;
    bool autoReset = true;
    bool enabled = false;
    std::optional<std::pair<Clock::time_point, uint64_t>> key;  // its place in the queue
    bool firing = false;
};

namespace {

// Far enough out to mean "never" without overflowing the clock's arithmetic.
constexpr double kMaxIntervalMs = 1e12;  // about 31 years

Clock::duration ToDuration(double ms) {
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(std::min(ms, kMaxIntervalMs)));
}

class Scheduler {
public:
    static Scheduler& Get() {
        // Never destroyed: timers that are themselves static may still stop after main ends.
        static Scheduler* s = [] {
            auto* created = new Scheduler;
            std::atexit([] { Get().Shutdown(true); });
            return created;
        }();
        return *s;
    }

    std::mutex mutex;

    // The scheduling clock: the real one, or the test clock while a test drives it. Called with
    // the mutex held.
    Clock::time_point Now() const { return testClock_ ? testNow_ : Clock::now(); }

    void UseTestClock(bool on) {
        std::lock_guard lock(mutex);
        if (on && !testClock_) testNow_ = Clock::now();
        testClock_ = on;
        wake_.notify_all();
    }

    void AdvanceTestClock(double ms) {
        std::unique_lock lock(mutex);
        if (!testClock_) return;
        testNow_ += ToDuration(ms);
        wake_.notify_all();
        if (std::this_thread::get_id() == workerId_) return;
        idle_.wait(lock, [&] {
            const bool due = !queue_.empty() && queue_.begin()->first.first <= testNow_;
            return (!due && !busy_) || !worker_.joinable() || stop_;
        });
    }

    void Schedule(const std::shared_ptr<ThreadTimer::State>& st, Clock::time_point due) {
        Unschedule(*st);
        std::pair key{due, nextSeq_++};
        queue_.emplace(key, st);
        st->key = key;
        if (!worker_.joinable() && !exiting_ && !stop_) worker_ = std::thread([this] { Run(); });
        // A later expiry than the one the thread sleeps until is found when it wakes: a timer
        // restarted at every write (a save's quiet period) then costs no wake-up each time.
        if (due < sleepsUntil_) wake_.notify_all();
    }

    void Unschedule(ThreadTimer::State& st) {
        if (!st.key) return;
        queue_.erase(*st.key);
        st.key.reset();
    }

    // Waits until no handler of this timer runs, unless that handler is on the calling thread.
    void WaitIdle(std::unique_lock<std::mutex>& lock, ThreadTimer::State& st) {
        if (std::this_thread::get_id() == workerId_) return;
        idle_.wait(lock, [&] { return !st.firing; });
    }

    // Drops every pending expiry and joins the thread; the next Start starts it again.
    void Shutdown(bool exiting) {
        std::thread worker;
        {
            std::lock_guard lock(mutex);
            if (exiting) exiting_ = true;
            for (auto& [key, st] : queue_) {
                st->key.reset();
                st->enabled = false;
            }
            queue_.clear();
            // A handler cannot join its own thread; the thread then simply stays.
            if (std::this_thread::get_id() == workerId_) return;
            stop_ = true;
            wake_.notify_all();
            worker.swap(worker_);
        }
        if (worker.joinable()) worker.join();
        std::lock_guard lock(mutex);
        stop_ = false;
        // A timer started while the old thread was winding down.
        if (!queue_.empty() && !exiting_) worker_ = std::thread([this] { Run(); });
    }

private:
    void Run() {
        std::unique_lock lock(mutex);
        workerId_ = std::this_thread::get_id();
        while (!stop_) {
            if (queue_.empty()) {
                sleepsUntil_ = Clock::time_point::max();
                wake_.wait(lock);
                sleepsUntil_ = Clock::time_point::min();
                continue;
            }
            auto it = queue_.begin();
            const auto due = it->first.first;
            if (Now() < due) {
                if (testClock_) {
                    sleepsUntil_ = Clock::time_point::max();
                    wake_.wait(lock);
                } else {
                    sleepsUntil_ = due;
                    wake_.wait_until(lock, due);
                }
                sleepsUntil_ = Clock::time_point::min();
                continue;
            }
            std::shared_ptr<ThreadTimer::State> st = it->second;
            queue_.erase(it);
            st->key.reset();
            if (st->autoReset) {
                // Keep to the original beat; after a long stall, count from now instead of
                // firing a burst to catch up.
                auto next = due + ToDuration(st->intervalMs);
                const auto now = Now();
                if (next <= now) next = now + ToDuration(st->intervalMs);
                std::pair key{next, nextSeq_++};
                queue_.emplace(key, st);
                st->key = key;
            } else {
                st->enabled = false;
            }
            st->firing = true;
            busy_ = true;
            lock.unlock();
            Fire(*st);
            lock.lock();
            st->firing = false;
            busy_ = false;
            idle_.notify_all();
        }
        workerId_ = {};
    }

    static void Fire(ThreadTimer::State& st) {
        ThreadTimer* owner = st.owner.load();
        if (!owner) return;
        for (const auto& handler : owner->Elapsed.Snapshot()) {
            // A handler may destroy its own timer; the rest of the list then has no sender.
            owner = st.owner.load();
            if (!owner) return;
            try {
                handler(*owner);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            } catch (...) {
                Debug::LogError("A timer handler threw something that is not an exception");
            }
        }
    }

    std::map<std::pair<Clock::time_point, uint64_t>, std::shared_ptr<ThreadTimer::State>> queue_;
    uint64_t nextSeq_ = 0;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::thread worker_;
    std::thread::id workerId_;
    bool stop_ = false;
    bool exiting_ = false;
    bool busy_ = false;  // a handler runs right now
    bool testClock_ = false;
    Clock::time_point testNow_{};
    // What the thread sleeps until: the most distant time while it waits for any change, the
    // least while it is awake (it looks at the queue again before sleeping).
    Clock::time_point sleepsUntil_ = Clock::time_point::min();
};

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::ThreadTimer>(), [] {
                                   Scheduler::Get().Shutdown(false);
                                   Scheduler::Get().UseTestClock(false);
                               }};

void CheckInterval(double ms) {
    if (!(ms > 0) || !std::isfinite(ms))
        throw ArgumentOutOfRangeException(
            "A timer interval must be a finite number of "
            "milliseconds above zero");
}

}  // namespace

ThreadTimer::ElapsedEvent& ThreadTimer::ElapsedEvent::operator+=(Handler handler) {
    if (!handler) return *this;
    std::lock_guard lock(mutex_);
    handlers_.push_back(std::move(handler));
    return *this;
}

ThreadTimer::ElapsedEvent& ThreadTimer::ElapsedEvent::operator-=(const Handler& handler) {
    std::lock_guard lock(mutex_);
    auto it = std::find(handlers_.rbegin(), handlers_.rend(), handler);
    if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
    return *this;
}

void ThreadTimer::ElapsedEvent::Clear() {
    std::lock_guard lock(mutex_);
    handlers_.clear();
}

bool ThreadTimer::ElapsedEvent::HasHandlers() const {
    std::lock_guard lock(mutex_);
    return !handlers_.empty();
}

std::vector<ThreadTimer::Handler> ThreadTimer::ElapsedEvent::Snapshot() const {
    std::lock_guard lock(mutex_);
    return handlers_;
}

ThreadTimer::ThreadTimer() : state_(std::make_shared<State>()) { state_->owner = this; }

ThreadTimer::ThreadTimer(double intervalMs) : ThreadTimer() { SetInterval(intervalMs); }

ThreadTimer::~ThreadTimer() {
    auto& s = Scheduler::Get();
    std::unique_lock lock(s.mutex);
    s.Unschedule(*state_);
    state_->enabled = false;
    state_->owner = nullptr;
    s.WaitIdle(lock, *state_);
}

double ThreadTimer::Interval() const {
    std::lock_guard lock(Scheduler::Get().mutex);
    return state_->intervalMs;
}

void ThreadTimer::SetInterval(double intervalMs) {
    CheckInterval(intervalMs);
    auto& s = Scheduler::Get();
    std::lock_guard lock(s.mutex);
    state_->intervalMs = intervalMs;
    if (state_->enabled) s.Schedule(state_, s.Now() + ToDuration(intervalMs));
}

bool ThreadTimer::AutoReset() const {
    std::lock_guard lock(Scheduler::Get().mutex);
    return state_->autoReset;
}

void ThreadTimer::SetAutoReset(bool autoReset) {
    std::lock_guard lock(Scheduler::Get().mutex);
    state_->autoReset = autoReset;
}

bool ThreadTimer::Enabled() const {
    std::lock_guard lock(Scheduler::Get().mutex);
    return state_->enabled;
}

void ThreadTimer::SetEnabled(bool enabled) {
    if (enabled)
        Start();
    else
        Stop();
}

void ThreadTimer::Start() {
    auto& s = Scheduler::Get();
    std::lock_guard lock(s.mutex);
    if (state_->enabled) return;
    state_->enabled = true;
    s.Schedule(state_, s.Now() + ToDuration(state_->intervalMs));
}

void ThreadTimer::Stop() {
    auto& s = Scheduler::Get();
    std::lock_guard lock(s.mutex);
    state_->enabled = false;
    s.Unschedule(*state_);
}

void ThreadTimer::Restart() {
    auto& s = Scheduler::Get();
    std::lock_guard lock(s.mutex);
    state_->enabled = true;
    s.Schedule(state_, s.Now() + ToDuration(state_->intervalMs));
}

void ThreadTimer::UseTestClock(bool on) { Scheduler::Get().UseTestClock(on); }

void ThreadTimer::AdvanceTestClock(double ms) { Scheduler::Get().AdvanceTestClock(ms); }

}  // namespace engine
