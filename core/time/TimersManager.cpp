/*
 * Runs callbacks at intervals from one static table, paired with a queue of due times. Registering
 * appends an entry to the table and pushes a queue item for its next call. Each step advances the
 * shared clock, pops what has come due, calls it in registration order, then queues the entry
 * again or drops it. Queue items name entries by registration number, never by pointer, because
 * callbacks may add to or clear the table in the middle of a step.
 */
#include "core/time/TimersManager.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"

namespace SunnyAcre::TimerManager {

TimersManager::Shared& TimersManager::S() {
    static Shared shared;
    static const engine::AutoReset reset{engine::QualifiedTypeName<SunnyAcre::TimerManager::TimersManager>(),
                                         [] {
                                             // Callers may still hold these records through shared
                                             // pointers, so they are detached before the table is
                                             // replaced.
                                             for (Entry& e : shared.timers)
                                                 if (!e.removed && e.timer) e.timer->Detach();
                                             shared = Shared{};
                                         }};
    return shared;
}

TimersManager* TimersManager::Instance() { return S().instance.get(); }

// ---- the table ----

bool TimersManager::Live(const Entry& entry) { return !entry.removed && entry.timer && entry.owner; }

// Numbers only grow and compaction keeps their order, so the table stays sorted for the binary
// search. With orders 4, 7, 9 left and a stale hint of 2 for order 7, slot 2 holds 9, and the
// search finds slot 1.
TimersManager::Entry* TimersManager::Find(Shared& s, uint64_t order, std::size_t hint) {
    auto& timers = s.timers;
    if (hint < timers.size() && timers[hint].order == order) return &timers[hint];
    auto it = std::lower_bound(timers.begin(), timers.end(), order,
                               [](const Entry& e, uint64_t o) { return e.order < o; });
    return it != timers.end() && it->order == order ? &*it : nullptr;
}

void TimersManager::Add(engine::Object* owner, std::shared_ptr<Timer> timer) {
    Shared& s = S();
    timer->Attach(&s.clock);
    // May reallocate the table, which invalidates every Entry pointer held by a caller up the
    // stack.
    s.timers.push_back(Entry{engine::Ref<engine::Object>(owner), std::move(timer), s.nextOrder++});
    Schedule(s, s.timers.back());
}

TimersManager::Entry* TimersManager::Pending(Shared& s, const Due& item) {
    Entry* entry = Find(s, item.order, item.index);
    return entry != nullptr && !entry->removed && entry->scheduled == item.scheduled ? entry : nullptr;
}

// A paused record has no schedule item: resuming it schedules it again.
void TimersManager::Schedule(Shared& s, Entry& entry) {
    if (!entry.timer || !entry.timer->Running()) return;
    const auto index = static_cast<uint32_t>(&entry - s.timers.data());
    // Raising the entry's number makes its earlier items stale, so an entry has at most one item
    // that counts. The entry must be an element of the table, since its index comes from its
    // address.
    s.schedule.Push(Due{entry.timer->DueAt(), entry.order, ++entry.scheduled, index});
}

void TimersManager::DueQueue::Push(const Due& item) {
    if (head == run.size()) {
        run.clear();
        // Trims the consumed front only once it is the larger part, so the cost of moving stays
        // small: with head 300 of 500, 300 items go and 200 move down.
        head = 0;
    } else if (head > 256 && head * 2 > run.size()) {
        run.erase(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(head));
        head = 0;
    }
    // Appending only what is not earlier than the last item keeps the run sorted; std::greater
    // makes the heap keep its earliest item in front.
    if (run.empty() || !(item < run.back())) {
        run.push_back(item);
        return;
    }
    heap.push_back(item);
    std::push_heap(heap.begin(), heap.end(), std::greater<>{});
}

bool TimersManager::DueQueue::PopDue(double clock, Due& item) {
    // Both fronts are the minimum of their part, so if the earlier one is not due, nothing is. A
    // time equal to the clock counts as due.
    const bool fromRun = head < run.size() && (heap.empty() || run[head] < heap.front());
    if (fromRun) {
        if (run[head].at > clock) return false;
        item = run[head++];
        return true;
    }
    if (heap.empty() || heap.front().at > clock) return false;
    std::pop_heap(heap.begin(), heap.end(), std::greater<>{});
    item = heap.back();
    heap.pop_back();
    return true;
}

void TimersManager::Reschedule(const Timer& timer) {
    Shared& s = S();
    // Matches by record, not callback, and goes on after a match because AddTimers can register
    // one record more than once.
    for (Entry& e : s.timers)
        if (!e.removed && e.timer.get() == &timer) Schedule(s, e);
}

// Only marks the entry, so indexes and pointers stay valid until Compact.
void TimersManager::Drop(Entry& entry) {
    if (entry.removed) return;
    entry.removed = true;
    S().hasRemoved = true;
    if (entry.timer) entry.timer->Detach();
}

// ---- registration ----

void TimersManager::SetTimer(engine::Object* Owner, std::shared_ptr<Timer> timer) {
    if (Owner == nullptr || !timer || !timer->Delegate() || timer->Interval() <= 0 ||
        timer->LoopsCount() == 0)
        return;
    // Clearing first keeps one registration per callback. If this very record is already
    // registered, the parameter keeps it alive while its old entry goes.
    ClearTimer(timer->Delegate());
    Add(Owner, std::move(timer));
}

void TimersManager::SetTimer(engine::Object* Owner, float interval, uint32_t LoopsCount, Action callback) {
    if (Owner == nullptr || !callback || interval <= 0) return;
    // Must come before the move below, which gives the callback away.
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
    Drop(s.timers[index]);
    // The step finds entries by their registration number: drop them once it is over.
    if (!s.stepping) Compact();
}

// Shifts entries down, so no Entry pointer or index may be used across this call.
void TimersManager::Compact() {
    Shared& s = S();
    if (!s.hasRemoved) return;
    std::erase_if(s.timers, [](const Entry& e) { return e.removed; });
    s.hasRemoved = false;
}

// Registrations whose owner is gone end at their next call; a paused one has none, so now and
// then the table is swept for them, and the schedule rebuilt once stale items outnumber it.
void TimersManager::Sweep() {
    Shared& s = S();
    for (Entry& e : s.timers)
        if (!e.removed && (!e.owner || !e.timer)) Drop(e);
    Compact();
    // Stale items are tolerated up to a margin: with 10 registrations, the queue is rebuilt only
    // above 52 items.
    if (s.schedule.Size() <= 2 * s.timers.size() + 32) return;
    s.schedule = DueQueue{};
    for (Entry& e : s.timers) Schedule(s, e);
}

void TimersManager::ClearTimer(const Action& callback) {
    if (!callback) return;
    auto& timers = S().timers;
    for (std::size_t i = 0; i < timers.size(); ++i) {
        if (Live(timers[i]) && timers[i].timer->Delegate() == callback) {
            // May erase from the table being walked, hence the immediate return.
            Remove(i);
            return;
        }
    }
}

std::shared_ptr<Timer> TimersManager::GetTimerByName(const Action& callback) {
    if (!callback) return nullptr;
    // A linear walk, repeated by each query below. Entries whose owner is gone are passed over
    // even before they are dropped.
    for (const Entry& e : S().timers) {
        if (Live(e) && e.timer->Delegate() == callback) return e.timer;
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
// The -1 tells a missing registration apart from a time of 0.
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
// A paused registration still counts as active.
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
        std::count_if(timers.begin(), timers.end(), [](const Entry& e) { return Live(e); }));
}

// ---- the component ----

void TimersManager::Awake() {
    Shared& s = S();
    // The reference is weak, so once the first component is gone another may take its place; until
    // then a newcomer destroys itself and leaves the table alone.
    if (s.instance && s.instance.get() != this) {
        Destroy(this);
        return;
    }
    s.instance = this;
    DontDestroyOnLoad(gameObject());
}

void TimersManager::Update() {
    // A second component must not advance the clock twice in one frame.
    if (S().instance.get() != this) return;
    StepAll();
}

void TimersManager::OnApplicationPause(bool paused) { S().paused = paused; }

void TimersManager::StepAll() {
    Shared& s = S();
    // Returning before the clock moves means paused time never counts towards an interval.
    if (s.paused) return;
    s.clock += engine::Time::deltaTime();
    // What is due this frame, in table order. Registrations made by callbacks during the step
    // wait for the next frame; removals only mark entries until the step is over.
    auto& due = s.dueNow;
    due.clear();
    // Popping removes the items, so each entry still wanted must be scheduled again below. With
    // the clock at 5.0, order 7 due at 4.9 pops before order 3 due at 5.0, yet the sort has 3
    // called first.
    for (Due item; s.schedule.PopDue(s.clock, item);) due.push_back(item);
    struct StepScope {
        Shared& s;
        explicit StepScope(Shared& shared) : s(shared) { s.stepping = true; }
        // Runs on a throw too, after the catch block has rescheduled, so compaction never happens
        // while entries are in use.
        ~StepScope() {
            s.stepping = false;
            Compact();
        }
    } scope(s);
    if (!due.empty()) {
        const auto byOrder = [](const Due& a, const Due& b) { return a.order < b.order; };
        if (!std::is_sorted(due.begin(), due.end(), byOrder)) std::sort(due.begin(), due.end(), byOrder);
        std::size_t k = 0;
        try {
            for (; k < due.size(); ++k) {
                Entry* entry = Pending(s, due[k]);
                if (entry == nullptr) continue;
                // Only a call can change the table or end the owner: look again after one.
                if (entry->owner && entry->timer && entry->timer->CallIfDue()) {
                    // The callback may have grown the table and moved the entry, or cleared it; a
                    // cleared one must not be queued again.
                    entry = Find(s, due[k].order, due[k].index);
                    if (entry == nullptr || entry->removed) continue;
                }
                if (entry->owner && entry->timer && !entry->timer->ShouldClear()) {
                    Schedule(s, *entry);
                } else {
                    Drop(*entry);
                }
            }
        } catch (...) {
            // A callback that throws ends the step here (the engine logs it); the one that threw
            // and the rest are due again next frame.
            for (; k < due.size(); ++k)
                if (Entry* entry = Pending(s, due[k])) Schedule(s, *entry);
            throw;
        }
    }
    // Every 64th completed step. No entry pointer is in use by now, so the sweep may compact
    // although the step is still open.
    if ((++s.steps & 63u) == 0) Sweep();
}

}  // namespace SunnyAcre::TimerManager
