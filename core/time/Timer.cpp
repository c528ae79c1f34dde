/*
 * Keeps the timing state of one repeating callback against a clock owned by the manager. Attach
 * and Detach bind the record to that clock, DueAt estimates when it needs attention, and CallIfDue
 * makes the exact test and the call. While running, elapsed time is derived from m_Start;
 * otherwise it comes from the values Freeze stored.
 */
#include "core/time/Timer.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/time/TimersManager.h"

namespace SunnyAcre::TimerManager {

Timer::Timer(float Interval, uint32_t LoopsCount, Action callback)
    : m_Interval(Interval), m_LoopsCount(std::max(LoopsCount, 1u)), m_Delegate(std::move(callback)) {}

void Timer::UpdateActionFromEvent() {
    if (m_InfiniteLoops) m_LoopsCount = INFINITE;
    if (m_Event) {
        m_Delegate = Action([event = m_Event] { event->Invoke(); });
    }
}

float Timer::CurrentCycleRemainingTime() const {
    return std::max(m_Interval - CurrentCycleElapsedTime(), 0.0f);
}

void Timer::SetPaused(bool bPause) {
    if (bPause == m_bIsPaused) return;
    if (bPause) {
        // Freeze has to come before the flag is set, because it does nothing once Running is
        // false.
        Freeze();
        m_bIsPaused = true;
        return;
    }
    m_bIsPaused = false;
    if (m_Clock == nullptr) return;
    // Shifts the start so that the pause does not count: at clock 100 with 4 seconds elapsed, the
    // start becomes 96.
    m_Start = *m_Clock - m_ElapsedTime;
    TimersManager::Reschedule(*this);
}

void Timer::Attach(const double* clock) {
    // Registrations are counted, so only the first one binds the clock and only the last Detach
    // releases it.
    if (m_Registrations++ > 0) return;
    m_Start = *clock - m_ElapsedTime;  // a record registered again goes on from its time
    m_Clock = clock;
}

void Timer::Detach() {
    if (m_Registrations == 0 || --m_Registrations > 0) return;
    Freeze();
    m_Clock = nullptr;
}

void Timer::Freeze() {
    if (!Running()) return;
    const float elapsed = ElapsedTime();
    const float cycle = CurrentCycleElapsedTime();
    m_ElapsedTime = elapsed;
    m_CurrentCycleElapsedTime = cycle;
}

double Timer::DueAt() const {
    if (!m_Delegate || m_Interval < 0 || CallsUsedUp()) return -std::numeric_limits<double>::infinity();
    // With an interval of 5 and two calls made, the span is 15, so the third call falls due just
    // before m_Start + 15.
    const double span = static_cast<double>(m_Interval) * (static_cast<double>(m_CurrentLoopsCount) + 1.0);
    return m_Start + span - span * 3e-7 - 1e-9;
}

bool Timer::CallIfDue() {
    if (!Running()) return false;
    if (!m_Delegate || m_Interval < 0) {
        m_Interval = 0;
        return false;
    }
    if (CallsUsedUp()) {
        // Every call made (a finished record registered again): its time stops at its end.
        m_ElapsedTime = m_Interval * static_cast<float>(m_LoopsCount);
        m_CurrentCycleElapsedTime = m_Interval;
        m_Clock = nullptr;
        return false;
    }
    if (CurrentCycleElapsedTime() <= m_Interval) return false;
    // Counting the call starts the next cycle with the excess: an interval of 2 at 2.3 seconds
    // leaves 0.3. After 6.5 seconds only one call is made and 4.5 remain, so the next step calls
    // again.
    ++m_CurrentLoopsCount;
    m_Delegate();
    return true;
}

float Timer::Duration() const {
    return m_LoopsCount == INFINITE ? kEndless : m_Interval * static_cast<float>(m_LoopsCount);
}

}  // namespace SunnyAcre::TimerManager
