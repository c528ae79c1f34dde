#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/time/ITimeHandler.h"
#include "core/time/TimeConfiguration.h"
#include "core/time/TimeScheduler.h"
#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/TimeSpan.h"
#include "engine/runtime/MonoBehaviour.h"

// The game clock. Game time is the device's local clock, moved by two QA controls: a restored
// save-state snapshot ("SnapShotDateTime"/"SnapShotRealTime") and a free offset. Everything
// callers need is static; the per-frame drain of the main-thread queue and the scheduled tasks
// belong to the one scene instance (the hub hands it out as its TimeManager).
class NTimeManager : public engine::MonoBehaviour, public ITimeHandler {
public:
    using Action = engine::Delegate<void()>;

    static constexpr const char* assetPath = "TimeConfig/TimeConfig";
    static constexpr const char* SnapShotDateTimeKey = "SnapShotDateTime";
    static constexpr const char* SnapShotRealTimeKey = "SnapShotRealTime";

    // ---- shared state: main thread only, except ExecuteInUpdate ----

    // The game's current moment: the snapshot's moment advanced at the real pace since the
    // restore (or the device's local now), plus the QA offset.
    static engine::DateTime CurrentTime();
    // The same with the device clock read once a frame, at the frame's first call: for the
    // frame's many date polls, which then cost no clock read each (at most a frame late).
    static engine::DateTime CurrentTimeThisFrame();
    // The game's current day at midnight; the offset moves it by its whole days only.
    static engine::DateTime Today();
    // "SnapShotDateTime" parsed; the minimum date when absent (or unreadable, which is logged).
    static engine::DateTime SnapShotTime();
    // "SnapShotRealTime" parsed; the device's now when absent (or unreadable, which is logged).
    static engine::DateTime SnapShotRealTime();
    static engine::TimeSpan OverwrittenTime();
    // Zero switches the offset off. Not saved: every run starts without one.
    static void OverwriteCurrentTime(engine::TimeSpan span);
    // The day configuration, loaded on first use and asked for again while it is missing
    // (null then).
    static std::shared_ptr<TimeConfiguration> Config();

    // Queues the action for the next frame step of the clock component, on the main thread.
    // Callable from any thread; a null action is ignored. Lambdas convert to Action.
    static void ExecuteInUpdate(Action action);

    // ---- on the instance (main thread) ----

    // Config()->dayDuration; a NullReferenceException when the asset is missing.
    int32_t DayLenght() const;
    // Runs the action at the given game date: at once (on this thread) when less than one whole
    // second remains, else on the main thread in the frame step after a worker-thread timer of
    // the whole seconds left has fired.
    void ScheduleNewTask(Action action, engine::DateTime dateOfExecution);
    // Cancels every pending schedule of the action; nothing happens when it has none.
    void RemoveActiveTask(const Action& action);
    // Pending schedules of the action (those neither fired nor cancelled).
    int ActiveTaskCount(const Action& action) const;

    // ITimeHandler: hands the fired action to the main thread.
    void OnTimeUp(Action action) override;

    ~NTimeManager() override;

protected:
    // The frame step: drains the queue.
    void Update() override;
    void OnDestroy() override;

private:
    struct TaskEntry {
        Action action;
        std::vector<std::shared_ptr<TimeScheduler>> schedulers;  // live ones only
    };

    void OnScheduledTaskFired(const Action& action, const std::weak_ptr<TimeScheduler>& fired);
    TaskEntry* FindTask(const Action& action);
    void RevokeAllTasks();

    std::vector<Action> actionCopiedQueueUpdateFunc;
    std::vector<TaskEntry> tasks;
};
