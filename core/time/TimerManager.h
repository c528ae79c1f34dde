#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/save/PersistentVariable.h"
#include "core/time/GameOffTimeData.h"
#include "core/time/MyTimer.h"
#include "core/time/TimersData.h"
#include "core/util/ManagerBase.h"
#include "engine/runtime/Ref.h"

namespace TesseraFramework {

// The owner of every countdown, by text id. Countdowns are components of the manager's own
// object and are never destroyed: a recycled one waits in the reuse table under its old id and
// is handed out again to the next CreateTimer of that id.
//
// Countdowns can be saved with Sync and are restored at load and at resume with the time spent
// outside taken off; nothing in the game calls Sync, so in play they last for the run.
class TimerManager : public ManagerBase {
public:
    static constexpr const char* kCollection = "TesseraFramework";
    static constexpr const char* kTimersData = "TimersData";
    static constexpr const char* kTimersDataId = "88122c33-1c8e-46c7-b7de-67a2d8bad7ab";

    // Created on first use on an object "TimerManager" kept across scene loads, and loaded at
    // once.
    static TimerManager* Instance();

    // Takes the recycled countdown of that id or adds a new one, and starts it. An id that is
    // already live is a caller error (ArgumentException).
    MyTimer* CreateTimer(const std::string& timerID, const std::string& timerTag, float remainingSeconds,
                         float totalSeconds, bool alreadyCompleted);
    bool ExistTimer(const std::string& timerID) const;
    // KeyNotFoundException when no live countdown has the id: callers check ExistTimer first.
    MyTimer* GetTimer(const std::string& timerID) const;
    // Stops the countdown, clears its subscribers and keeps it for reuse under the same id.
    // KeyNotFoundException when the id is not live, ArgumentException when it is already kept.
    void RecycleTimerByID(const std::string& timerID);

    // Saves the exit time and every active countdown (paused ones are left out).
    void Sync();
    // The time spent outside, then the saved countdowns.
    void LoadAll();
    void Initialize();

    // The saved record; an empty one is written first when nothing is stored.
    TimersData timersData();
    void SetTimersData(const TimersData& value);

    GameOffTimeData gameOffTimeData;

protected:
    // Steps the countdowns on this object.
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    friend class ::MyTimer;

    // The countdowns stepped each frame, in the order they started (a countdown enabled again
    // goes to the end), as the engine would run their own Updates. One leaving during a pass
    // leaves a hole, closed before the next one; one joining during a pass waits for the next.
    void Join(MyTimer* timer);
    void Leave(MyTimer* timer);
    std::vector<MyTimer*> pass_;
    int passHoles_ = 0;

    // Id to countdown, walked in the order the ids were added.
    class Table {
    public:
        bool Contains(const std::string& id) const { return map_.contains(id); }
        MyTimer* Find(const std::string& id) const;       // null when absent
        void Add(const std::string& id, MyTimer* timer);  // ArgumentException for a held id
        MyTimer* Take(const std::string& id);             // KeyNotFoundException when absent
        std::vector<MyTimer*> InOrder() const;

    private:
        std::unordered_map<std::string, engine::Ref<MyTimer>> map_;
        std::vector<std::string> order_;
    };

    void LoadSavedTimers();
    PersistentVariable<TimersData>& SavedTimersData();

    Table timersDictionary;
    Table availableTimers;
    std::optional<PersistentVariable<TimersData>> savedTimersData;
};

}  // namespace TesseraFramework
