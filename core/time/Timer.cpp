#include "core/time/Timer.h"

#include <algorithm>
#include <utility>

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
    return std::max(m_Interval - m_CurrentCycleElapsedTime, 0.0f);
}

float Timer::Duration() const {
    return m_LoopsCount == INFINITE ? kEndless : m_Interval * static_cast<float>(m_LoopsCount);
}

}  // namespace SunnyAcre::TimerManager
