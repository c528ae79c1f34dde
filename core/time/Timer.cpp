#include "core/time/Timer.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/Time.h"

namespace SunnyAcre::TimerManager {

Timer::Timer(float Interval, uint32_t LoopsCount, Action callback)
    : m_Interval(Interval), m_LoopsCount(std::max(LoopsCount, 1u)), m_Delegate(std::move(callback)) {}

void Timer::UpdateActionFromEvent() {
    if (m_InfiniteLoops) m_LoopsCount = INFINITE;
    if (m_Event) {
        m_Delegate = Action([event = m_Event] { event->Invoke(); });
    }
}

void Timer::UpdateTimer() {
    if (m_bIsPaused) return;
    if (!m_Delegate || m_Interval < 0) {
        m_Interval = 0;
        return;
    }
    if (m_CurrentLoopsCount >= m_LoopsCount && m_LoopsCount != INFINITE) {
        m_ElapsedTime = m_Interval * static_cast<float>(m_LoopsCount);
        m_CurrentCycleElapsedTime = m_Interval;
        return;
    }
    m_ElapsedTime += engine::Time::deltaTime();
    m_CurrentCycleElapsedTime = m_ElapsedTime - m_Interval * static_cast<float>(m_CurrentLoopsCount);
    if (m_CurrentCycleElapsedTime <= m_Interval) return;
    m_CurrentCycleElapsedTime -= m_Interval;
    ++m_CurrentLoopsCount;
    m_Delegate();
}

float Timer::CurrentCycleRemainingTime() const {
    return std::max(m_Interval - m_CurrentCycleElapsedTime, 0.0f);
}

float Timer::Duration() const {
    return m_LoopsCount == INFINITE ? kEndless : m_Interval * static_cast<float>(m_LoopsCount);
}

float Timer::RemainingTime() const {
    if (m_LoopsCount == INFINITE && m_Interval > 0) return kEndless;
    return std::max(m_Interval * static_cast<float>(m_LoopsCount) - m_ElapsedTime, 0.0f);
}

bool Timer::ShouldClear() const {
    if (!m_Delegate) return true;
    if (m_LoopsCount != INFINITE) return m_CurrentLoopsCount >= m_LoopsCount;
    return RemainingTime() == 0;
}

}  // namespace SunnyAcre::TimerManager
