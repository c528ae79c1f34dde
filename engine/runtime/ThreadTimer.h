#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/Delegate.h"

// A one-shot or repeating timer whose Elapsed event fires on the timer thread, one thread shared
// by every timer (started on first use). Handlers must not touch game state directly: they hand
// their work to the main thread with MainThread::Post.
namespace engine {

class ThreadTimer {
public:
    using Handler = Delegate<void(ThreadTimer& sender)>;

    // The handlers of Elapsed. Adding and removing are safe from any thread, also from inside a
    // handler; the timer thread calls a snapshot of the list, outside every timer lock, so a
    // change made while it fires takes effect at the next expiry.
    class ElapsedEvent {
    public:
        ElapsedEvent& operator+=(Handler handler);
        // Removes the last handler equal to the given one.
        ElapsedEvent& operator-=(const Handler& handler);
        void Clear();
        bool HasHandlers() const;
        // A copy of the list, as the timer thread calls it.
        std::vector<Handler> Snapshot() const;

    private:
        mutable std::mutex mutex_;
        std::vector<Handler> handlers_;
    };

    // 100 ms, repeating, not running: the usual defaults of such a timer.
    ThreadTimer();
    explicit ThreadTimer(double intervalMs);
    // Stops the timer and, unless called from inside this timer's own handler, waits until a
    // handler of this timer that is running right now has returned (so a handler must never wait
    // for the thread that destroys its timer).
    ~ThreadTimer();
    ThreadTimer(const ThreadTimer&) = delete;
    ThreadTimer& operator=(const ThreadTimer&) = delete;

    // Milliseconds between start and expiry (and between expiries of a repeating timer). A value
    // that is not finite and above zero throws ArgumentOutOfRangeException and changes nothing.
    // Changing it while running counts the new interval from now.
    double Interval() const;
    void SetInterval(double intervalMs);

    // True: fires every interval until stopped. False: fires once, and is no longer enabled
    // by the time its handlers run.
    bool AutoReset() const;
    void SetAutoReset(bool autoReset);

    bool Enabled() const;
    void SetEnabled(bool enabled);

    // Starting a running timer keeps its current expiry; Restart counts the interval from now.
    void Start();
    void Stop();
    void Restart();

    ElapsedEvent Elapsed;

    // Tests that step frames: while on, every timer counts on a clock that only
    // AdvanceTestClock moves, so expiries happen at exact moments of the test. Each reset of
    // the engine's statics switches it off.
    static void UseTestClock(bool on);
    // Moves the test clock on and returns once every expiry due by then has been handled (from
    // a timer's own handler it does not wait). Does nothing while the test clock is off.
    static void AdvanceTestClock(double ms);

    // Scheduling state shared with the timer thread, which may outlive this object by the rest
    // of a handler call when a handler destroys its own timer.
    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
