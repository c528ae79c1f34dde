#include "core/time/TimersManager.h"

#include <algorithm>
#include <utility>

#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"

namespace SunnyAcre::TimerManager {

TimersManager::Shared& TimersManager::S() {
    static Shared shared;
    static const engine::AutoReset reset{engine::QualifiedTypeName<SunnyAcre::TimerManager::TimersManager>(),
                                         [] { shared = Shared{}; }};
    return shared;
}

TimersManager* TimersManager::Instance() { return S().instance.get(); }

// ---- registration ----

void TimersManager::Add(engine::Object* owner, std::shared_ptr<Timer> timer) {
    S().timers.push_back(Entry{engine::Ref<engine::Object>(owner), std::move(timer)});
}

void TimersManager::SetTimer(engine::Object* Owner, std::shared_ptr<Timer> timer) {
    if (Owner == nullptr || !timer || !timer->Delegate() || timer->Interval() <= 0 ||
        timer->LoopsCount() == 0)
        return;
    ClearTimer(timer->Delegate());
    Add(Owner, std::move(timer));
}

void TimersManager::SetTimer(engine::Object* Owner, float interval, uint32_t LoopsCount, Action callback) {
    if (Owner == nullptr || !callback || interval <= 0) return;
    ClearTimer(callback);
    Add(Owner, std::make_shared<Timer>(interval, LoopsCount, std::move(callback)));
}

void TimersManager::SetTimer(engine::Object* Owner, float interval, Action callback) {
    SetTimer(Owner, interval, 1, std::move(callback));
}

void TimersManager::SetLoopableTimer(engine::Object* Owner, float interval, Action callback) {
    SetTimer(Owner, interval, Timer::INFINITE, std::move(callback));
}

void TimersManager::AddTimers(engine::Object* Owner, const std::vector<std::shared_ptr<Timer>>& Timers) {
    if (Owner == nullptr) return;
    for (const auto& timer : Timers) {
        if (!timer || timer->m_Interval <= 0 || timer->m_LoopsCount == 0) continue;
        timer->UpdateActionFromEvent();
        Add(Owner, timer);
    }
}

void TimersManager::Remove(std::size_t index) {
    Shared& s = S();
    if (s.stepping) {
        // The step walks the table by index: mark now, drop when the step ends.
        s.timers[index].removed = true;
        s.hasRemoved = true;
    } else {
        s.timers.erase(s.timers.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void TimersManager::Compact() {
    Shared& s = S();
    if (!s.hasRemoved) return;
    std::erase_if(s.timers, [](const Entry& e) { return e.removed; });
    s.hasRemoved = false;
}

void TimersManager::ClearTimer(const Action& callback) {
    if (!callback) return;
    auto& timers = S().timers;
    for (std::size_t i = 0; i < timers.size(); ++i) {
        if (!timers[i].removed && timers[i].timer && timers[i].timer->Delegate() == callback) {
            Remove(i);
            return;
        }
    }
}

std::shared_ptr<Timer> TimersManager::GetTimerByName(const Action& callback) {
    if (!callback) return nullptr;
    for (const Entry& e : S().timers) {
        if (!e.removed && e.timer && e.timer->Delegate() == callback) return e.timer;
    }
    return nullptr;
}

// ---- queries ----

float TimersManager::Interval(const Action& callback) {
    auto t = GetTimerByName(callback);
    return t ? t->Interval() : 0.0f;
}
uint32_t TimersManager::LoopsCount(const Action& callback) {
    auto t = GetTimerByName(callback);
    return t ? t->LoopsCount() : 0u;
}
uint32_t TimersManager::CurrentLoopsCount(const Action& callback) {
    auto t = GetTimerByName(callback);
    return t ? t->CurrentLoopsCount() : 0u;
}
uint32_t TimersManager::RemainingLoopsCount(const Action& callback) {
    auto t = GetTimerByName(callback);
    return t ? t->RemainingLoopsCount() : 0u;
}
float TimersManager::RemainingTime(const Action& callback) {
    auto t = GetTimerByName(callback);
    return t ? t->RemainingTime() : -1.0f;
}
float TimersManager::ElapsedTime(const Action& callback) {
    auto t = GetTimerByName(callback);
    return t ? t->ElapsedTime() : -1.0f;
}
float TimersManager::CurrentCycleElapsedTime(const Action& callback) {
    auto t = GetTimerByName(callback);
    return t ? t->CurrentCycleElapsedTime() : -1.0f;
}
float TimersManager::CurrentCycleRemainingTime(const Action& callback) {
    auto t = GetTimerByName(callback);
    return t ? t->CurrentCycleRemainingTime() : -1.0f;
}
float TimersManager::Duration(const Action& callback) {
    auto t = GetTimerByName(callback);
    return t ? t->Duration() : 0.0f;
}
bool TimersManager::IsTimerActive(const Action& callback) { return GetTimerByName(callback) != nullptr; }
bool TimersManager::IsTimerPaused(const Action& callback) {
    auto t = GetTimerByName(callback);
    return t && t->IsPaused();
}
void TimersManager::SetPaused(const Action& callback, bool bPause) {
    if (auto t = GetTimerByName(callback)) t->SetPaused(bPause);
}

int TimersManager::TimerCount() {
    const auto& timers = S().timers;
    return static_cast<int>(
        std::count_if(timers.begin(), timers.end(), [](const Entry& e) { return !e.removed; }));
}

// ---- the component ----

void TimersManager::Awake() {
    Shared& s = S();
    if (s.instance && s.instance.get() != this) {
        Destroy(this);
        return;
    }
    s.instance = this;
    DontDestroyOnLoad(gameObject());
}

void TimersManager::Update() {
    if (S().instance.get() != this) return;
    StepAll();
}

void TimersManager::OnApplicationPause(bool paused) { S().paused = paused; }

void TimersManager::StepAll() {
    Shared& s = S();
    if (s.paused) return;
    // Registrations made by callbacks during this step wait for the next frame; removals only
    // mark entries until the step is over, so indices stay put. A callback that throws ends the
    // step here (the engine logs it) and the rest are stepped next frame.
    struct StepScope {
        Shared& s;
        explicit StepScope(Shared& shared) : s(shared) { s.stepping = true; }
        ~StepScope() {
            s.stepping = false;
            Compact();
        }
    } scope(s);
    const float deltaTime = engine::Time::deltaTime();
    const std::size_t count = s.timers.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* entry = &s.timers[i];
        if (entry->removed) continue;
        // The record itself stays put while the table grows or entries are marked: only the
        // compaction after the step lets go of records.
        Timer* timer = entry->timer.get();
        if (timer != nullptr && entry->owner) {
            // Only a call can change the table or end the owner: look again after one.
            if (timer->UpdateTimer(deltaTime)) {
                entry = &s.timers[i];
                if (entry->removed) continue;
                if (entry->owner && entry->timer && !entry->timer->ShouldClear()) continue;
            } else if (!timer->ShouldClear()) {
                continue;
            }
        }
        entry->removed = true;
        s.hasRemoved = true;
    }
}

}  // namespace SunnyAcre::TimerManager
