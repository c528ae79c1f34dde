#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/time/Timer.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Ref.h"

namespace SunnyAcre::TimerManager {

// Repeating callbacks every n seconds of game time for objects that poll a date (crops,
// flowers, the stores). A registration belongs to an owner, held weakly, and ends by itself
// when the owner is destroyed, when its calls are used up or when its callback is cleared; a
// callback has at most one registration made through SetTimer or SetLoopableTimer, looked up
// by delegate identity. The table is shared; the one component in the scene steps it, calling
// only the registrations that are due, so a frame costs what its calls cost.
class TimersManager : public engine::MonoBehaviour {
public:
    using Action = Timer::Action;

    // The component stepping the table (the first one created); null while there is none.
    static TimersManager* Instance();

    // ---- registration (ignored for a missing owner or callback or an interval of 0 or less) ----
    static void SetTimer(engine::Object* Owner, std::shared_ptr<Timer> timer);
    static void SetTimer(engine::Object* Owner, float interval, uint32_t LoopsCount, Action callback);
    static void SetTimer(engine::Object* Owner, float interval, Action callback);
    static void SetLoopableTimer(engine::Object* Owner, float interval, Action callback);
    // Records configured in a scene; they do not clear earlier registrations of their callback.
    static void AddTimers(engine::Object* Owner, const std::vector<std::shared_ptr<Timer>>& Timers);
    // Ends the first registration (in table order) of the callback.
    static void ClearTimer(const Action& callback);

    // The first registration of the callback; null when there is none.
    static std::shared_ptr<Timer> GetTimerByName(const Action& callback);

    // ---- queries by callback, with the answer given when it has no registration ----
    static float Interval(const Action& callback);                   // 0
    static uint32_t LoopsCount(const Action& callback);              // 0
    static uint32_t CurrentLoopsCount(const Action& callback);       // 0
    static uint32_t RemainingLoopsCount(const Action& callback);     // 0
    static float RemainingTime(const Action& callback);              // -1
    static float ElapsedTime(const Action& callback);                // -1
    static float CurrentCycleElapsedTime(const Action& callback);    // -1
    static float CurrentCycleRemainingTime(const Action& callback);  // -1
    static float Duration(const Action& callback);                   // 0
    static bool IsTimerActive(const Action& callback);               // false
    static bool IsTimerPaused(const Action& callback);               // false
    static void SetPaused(const Action& callback, bool bPause);      // nothing

    // Live registrations (for tools and tests).
    static int TimerCount();

    // A registered record resumed: it may be due again (called by the record).
    static void Reschedule(const Timer& timer);

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    struct Entry {
        engine::Ref<engine::Object> owner;
        std::shared_ptr<Timer> timer;
        uint64_t order = 0;      // registration number: the table's order
        uint32_t scheduled = 0;  // which of its schedule items is the current one
        bool removed = false;    // cleared while the table is being stepped
    };
    // When a registration may next make a call, on the clock. Entries cleared or registered
    // again leave stale items, dropped when they come up.
    struct Due {
        double at = 0;
        uint64_t order = 0;
        uint32_t scheduled = 0;
        uint32_t index = 0;  // where the entry was when scheduled: compaction only moves it back
        bool operator<(const Due& other) const {
            return at < other.at || (at == other.at && order < other.order);
        }
        bool operator>(const Due& other) const { return other < *this; }
    };
    // Earliest first. Items mostly come in order (a poll called and scheduled again lands after
    // those scheduled before it), so those queue in a sorted run and only the rest go through a
    // heap.
    struct DueQueue {
        std::vector<Due> run;
        std::size_t head = 0;
        std::vector<Due> heap;
        void Push(const Due& item);
        // The earliest item when it is due by that clock reading.
        bool PopDue(double clock, Due& item);
        std::size_t Size() const { return run.size() - head + heap.size(); }
    };
    struct Shared {
        engine::Ref<TimersManager> instance;
        std::vector<Entry> timers;  // registration order
        DueQueue schedule;
        std::vector<Due> dueNow;  // the step's due registrations, in table order
        double clock = 0;         // stepped frame time, pauses left out
        uint64_t nextOrder = 0;
        uint32_t steps = 0;
        bool paused = false;
        bool stepping = false;
        bool hasRemoved = false;
    };
    static Shared& S();
    static bool Live(const Entry& entry);
    static Entry* Find(Shared& s, uint64_t order, std::size_t hint);
    // The item's entry while the item is its current one and it is not cleared; else null.
    static Entry* Pending(Shared& s, const Due& item);
    static void Add(engine::Object* owner, std::shared_ptr<Timer> timer);
    static void Schedule(Shared& s, Entry& entry);
    static void Drop(Entry& entry);
    static void Remove(std::size_t index);
    static void Compact();
    static void Sweep();
    static void StepAll();
};

}  // namespace SunnyAcre::TimerManager
