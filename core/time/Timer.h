#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/base/Delegate.h"
#include "engine/base/Event.h"

namespace SunnyAcre::TimerManager {

// One repeating-timer registration of TimersManager: a callback made every `m_Interval` seconds
// of game time, `m_LoopsCount` times (INFINITE: without end).
class Timer {
public:
    using Action = engine::Delegate<void()>;

    static constexpr uint32_t INFINITE = 4294967295u;
    // What Duration and RemainingTime answer for an endless timer.
    static constexpr float kEndless = 4294967296.0f;

    Timer() = default;
    // The loop count is at least 1.
    Timer(float Interval, uint32_t LoopsCount, Action callback);

    // For records configured in a scene: an endless flag turns the loop count into INFINITE, a
    // set event becomes the callback.
    void UpdateActionFromEvent();
    float Interval() const { return m_Interval; }
    uint32_t LoopsCount() const { return m_LoopsCount; }
    uint32_t CurrentLoopsCount() const { return m_CurrentLoopsCount; }
    uint32_t RemainingLoopsCount() const { return m_LoopsCount - m_CurrentLoopsCount; }
    const Action& Delegate() const { return m_Delegate; }
    float ElapsedTime() const { return Running() ? static_cast<float>(*m_Clock - m_Start) : m_ElapsedTime; }
    float CurrentCycleElapsedTime() const {
        return Running() ? ElapsedTime() - m_Interval * static_cast<float>(m_CurrentLoopsCount)
                         : m_CurrentCycleElapsedTime;
    }
    float CurrentCycleRemainingTime() const;
    float Duration() const;
    float RemainingTime() const {
        if (m_LoopsCount == INFINITE && m_Interval > 0) return kEndless;
        return std::max(m_Interval * static_cast<float>(m_LoopsCount) - ElapsedTime(), 0.0f);
    }
    // Without a callback; for a counted timer once every call is made (not merely once its
    // time is up, so that a long frame cannot swallow calls); for an endless one when it has
    // no time left.
    bool ShouldClear() const {
        if (!m_Delegate) return true;
        if (m_LoopsCount != INFINITE) return CallsUsedUp();
        return RemainingTime() == 0;
    }
    bool IsPaused() const { return m_bIsPaused; }
    // A registered record paused keeps its elapsed time; resumed, it goes on from there.
    void SetPaused(bool bPause);

    // Ordered by interval in reverse: the shorter interval is the greater.
    bool operator>(const Timer& other) const { return m_Interval < other.m_Interval; }
    bool operator>=(const Timer& other) const { return m_Interval <= other.m_Interval; }
    bool operator<(const Timer& other) const { return m_Interval > other.m_Interval; }
    bool operator<=(const Timer& other) const { return m_Interval >= other.m_Interval; }
    // The same for records that may be missing: any comparison with a missing one is true.
    static bool Greater(const Timer* a, const Timer* b) { return a == nullptr || b == nullptr || *a > *b; }
    static bool GreaterOrEqual(const Timer* a, const Timer* b) {
        return a == nullptr || b == nullptr || *a >= *b;
    }
    static bool Less(const Timer* a, const Timer* b) { return a == nullptr || b == nullptr || *a < *b; }
    static bool LessOrEqual(const Timer* a, const Timer* b) {
        return a == nullptr || b == nullptr || *a <= *b;
    }

    // Configured in a scene (read by UpdateActionFromEvent).
    float m_Interval = 0;
    bool m_InfiniteLoops = false;
    uint32_t m_LoopsCount = 1;
    std::shared_ptr<engine::Event<void()>> m_Event;  // null: not set

private:
    friend class TimersManager;

    // While registered the record's time is the manager's clock (seconds of stepped frame time,
    // summed in double) less where it started, so a long run keeps the frame times a float sum
    // of them would lose, and the manager need not touch the record between its calls.
    bool Running() const { return m_Clock != nullptr && !m_bIsPaused; }
    bool CallsUsedUp() const { return m_LoopsCount != INFINITE && m_CurrentLoopsCount >= m_LoopsCount; }
    void Attach(const double* clock);
    void Detach();
    void Freeze();
    // The clock reading from which a call may be due (a little early for the float rounding of
    // the exact test, which is CallIfDue's); at once for a record the step would drop.
    double DueAt() const;
    // The manager's step of a due record at that clock reading: at most one call, the time past
    // the interval carrying over. True when it made its call.
    bool CallIfDue();

    Action m_Delegate;
    bool m_bIsPaused = false;
    uint32_t m_CurrentLoopsCount = 0;
    float m_ElapsedTime = 0;
    float m_CurrentCycleElapsedTime = 0;
    const double* m_Clock = nullptr;  // the manager's clock while registered
    double m_Start = 0;
    int m_Registrations = 0;
};

}  // namespace SunnyAcre::TimerManager
