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
// by delegate identity. The table is shared; the one component in the scene steps it.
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

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    struct Entry {
        engine::Ref<engine::Object> owner;
        std::shared_ptr<Timer> timer;
        bool removed = false;  // cleared while the table is being stepped
    };
    struct Shared {
        engine::Ref<TimersManager> instance;
        std::vector<Entry> timers;  // registration order
        bool paused = false;
        bool stepping = false;
        bool hasRemoved = false;
    };
    static Shared& S();
    static void Add(engine::Object* owner, std::shared_ptr<Timer> timer);
    static void Remove(std::size_t index);
    static void Compact();
    static void StepAll();
};

}  // namespace SunnyAcre::TimerManager
