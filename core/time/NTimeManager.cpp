#include "core/time/NTimeManager.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>

#include "core/save/SaveFormats.h"
#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/base/SystemClock.h"
#include "engine/runtime/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"

namespace {

// The clock's process-wide state. Only the queue and its flag are touched from other threads.
struct SharedState {
    std::mutex queueLock;  // guards actionQueuesUpdateFunc and the writes of the flag
    std::vector<NTimeManager::Action> actionQueuesUpdateFunc;
    std::atomic<bool> noActionQueueToExecuteUpdateFunc{true};

    std::shared_ptr<TimeConfiguration> config;
    engine::TimeSpan overwrittenTime = engine::TimeSpan::Zero;
    // The last unreadable snapshot text of each key, so a damaged key is reported once and not
    // on each of the thousands of reads per second.
    std::optional<std::string> lastBadDateTime;
    std::optional<std::string> lastBadRealTime;
    // Each snapshot key as last read and parsed, and the preferences' change count then: the
    // clock is read thousands of times a second and the keys change only on a QA restore.
    struct ParsedKey {
        bool read = false;
        uint64_t changes = 0;
        std::optional<engine::DateTime> value;
        engine::TimeSpan utcOffset;  // the device's when it was parsed
    };
    ParsedKey snapshotDateTime;
    ParsedKey snapshotRealTime;
    // The game clock as worked out at the first frame-time call of the frame (frame -1: none
    // yet), from the device clock read then, with the preferences' change count and the offset
    // it was worked out with: a new snapshot or offset is applied at the next call.
    int frameTimeFrame = -1;
    uint64_t frameTimeChanges = 0;
    engine::TimeSpan frameTimeOffset;
    engine::DateTime deviceNow;
    engine::DateTime frameTime;
};

SharedState& Shared() {
    // Function-local: the save store's timer thread may be the first to queue.
    static SharedState state;
    return state;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<NTimeManager>(), [] {
                                   auto& s = Shared();
                                   {
                                       std::lock_guard lock(s.queueLock);
                                       s.actionQueuesUpdateFunc.clear();
                                       s.noActionQueueToExecuteUpdateFunc.store(true);
                                   }
                                   s.config.reset();
                                   s.overwrittenTime = engine::TimeSpan::Zero;
                                   s.lastBadDateTime.reset();
                                   s.lastBadRealTime.reset();
                                   s.snapshotDateTime = {};
                                   s.snapshotRealTime = {};
                                   s.frameTimeFrame = -1;
                               }};

// The snapshot key's text as a date; nullopt when the key is absent. An unreadable text counts
// as absent (the game then runs on the device clock, which is never worse than a wrong date),
// is logged once, and stays in the preferences for the QA tools to look at.
std::optional<engine::DateTime> ReadSnapshotKey(const char* key, std::optional<std::string>& lastBad) {
    if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
    const std::string text = engine::PlayerPrefs::GetString(key);
    engine::DateTime value;
    if (SaveFormats::TryParseDate(text, value)) return value;
    if (lastBad != text) {
        lastBad = text;
        engine::Debug::LogError(std::string("NTimeManager: the preference \"") + key + "\" holds \"" + text +
                                "\", which is not a date; the game clock ignores it");
    }
    return std::nullopt;
}

// The key read again only once the preferences changed since its last read.
const std::optional<engine::DateTime>& CachedSnapshotKey(const char* key, SharedState::ParsedKey& parsed,
                                                         std::optional<std::string>& lastBad) {
    // Taken before reading: a change made meanwhile moves the count past it, so the next call
    // reads again.
    const uint64_t changes = engine::PlayerPrefs::ChangeCount();
    // A text with an offset parses to the device's local time, which moves with its time zone.
    const bool current = parsed.read && parsed.changes == changes &&
                         (!parsed.value || parsed.value->Kind() != engine::DateTimeKind::Local ||
                          parsed.utcOffset == engine::SystemClock::UtcOffset());
    if (!current) {
        parsed.utcOffset = engine::SystemClock::UtcOffset();
        parsed.value = ReadSnapshotKey(key, lastBad);
        parsed.changes = changes;
        parsed.read = true;
    }
    return parsed.value;
}

}  // namespace

// ---- shared state ----

engine::DateTime NTimeManager::SnapShotTime() {
    // An absent key reads as the minimum date (the original formats it and parses it back,
    // which gives exactly this value).
    auto& s = Shared();
    return CachedSnapshotKey(SnapShotDateTimeKey, s.snapshotDateTime, s.lastBadDateTime)
        .value_or(engine::DateTime::MinValue);
}

engine::DateTime NTimeManager::SnapShotRealTime() {
    auto& s = Shared();
    const auto& value = CachedSnapshotKey(SnapShotRealTimeKey, s.snapshotRealTime, s.lastBadRealTime);
    return value ? *value : engine::DateTime::Now();
}

namespace {

// The game's moment when the device clock reads `now`.
engine::DateTime GameTimeAt(engine::DateTime now) {
    const engine::DateTime snapshot = NTimeManager::SnapShotTime();
    engine::DateTime base;
    if (snapshot != engine::DateTime::MinValue) {
        // The game goes on from the snapshot's moment at the real pace since the restore.
        base = snapshot + (now - NTimeManager::SnapShotRealTime());
    } else {
        base = now;
    }
    const engine::TimeSpan offset = Shared().overwrittenTime;
    return offset != engine::TimeSpan::Zero ? base + offset : base;
}

}  // namespace

engine::DateTime NTimeManager::CurrentTime() { return GameTimeAt(engine::DateTime::Now()); }

engine::DateTime NTimeManager::CurrentTimeThisFrame() {
    auto& s = Shared();
    const int frame = engine::Time::frameCount();
    const uint64_t changes = engine::PlayerPrefs::ChangeCount();
    if (s.frameTimeFrame != frame) {
        s.deviceNow = engine::DateTime::Now();
    } else if (s.frameTimeChanges == changes && s.frameTimeOffset == s.overwrittenTime) {
        return s.frameTime;
    }
    s.frameTimeFrame = frame;
    s.frameTimeChanges = changes;
    s.frameTimeOffset = s.overwrittenTime;
    s.frameTime = GameTimeAt(s.deviceNow);
    return s.frameTime;
}

engine::DateTime NTimeManager::Today() {
    const engine::DateTime snapshot = SnapShotTime();
    engine::DateTime base;
    if (snapshot != engine::DateTime::MinValue) {
        // The snapshot's day, advanced by the whole calendar days since the restore.
        const engine::DateTime today = engine::DateTime::Now().Date();
        base = snapshot.Date() + (today - SnapShotRealTime().Date());
    } else {
        base = engine::DateTime::Today();
    }
    const engine::TimeSpan offset = Shared().overwrittenTime;
    if (offset == engine::TimeSpan::Zero) return base;
    return base + engine::TimeSpan(offset.Days(), 0, 0, 0);
}

engine::TimeSpan NTimeManager::OverwrittenTime() { return Shared().overwrittenTime; }

void NTimeManager::OverwriteCurrentTime(engine::TimeSpan span) { Shared().overwrittenTime = span; }

std::shared_ptr<TimeConfiguration> NTimeManager::Config() {
    auto& s = Shared();
    if (!s.config) {
        s.config = engine::Resources::Load<TimeConfiguration>(assetPath);
        if (!s.config)
            engine::Debug::LogError(std::string("NTimeManager: no time configuration at \"") + assetPath +
                                    "\"");
    }
    return s.config;
}

void NTimeManager::ExecuteInUpdate(Action action) {
    if (!action) return;
    auto& s = Shared();
    std::lock_guard lock(s.queueLock);
    s.actionQueuesUpdateFunc.push_back(std::move(action));
    s.noActionQueueToExecuteUpdateFunc.store(false, std::memory_order_release);
}

// ---- instance ----

NTimeManager::~NTimeManager() { RevokeAllTasks(); }

void NTimeManager::OnDestroy() { RevokeAllTasks(); }

int32_t NTimeManager::DayLenght() const {
    auto config = Config();
    if (!config)
        throw engine::NullReferenceException(
            std::string("NTimeManager::DayLenght: no time configuration at \"") + assetPath + "\"");
    return config->dayDuration;
}

void NTimeManager::Update() {
    auto& s = Shared();
    // The cheap path of almost every frame: one flag read, no lock.
    if (s.noActionQueueToExecuteUpdateFunc.load(std::memory_order_acquire)) return;
    actionCopiedQueueUpdateFunc.clear();
    {
        std::lock_guard lock(s.queueLock);
        actionCopiedQueueUpdateFunc.insert(actionCopiedQueueUpdateFunc.end(),
                                           std::make_move_iterator(s.actionQueuesUpdateFunc.begin()),
                                           std::make_move_iterator(s.actionQueuesUpdateFunc.end()));
        s.actionQueuesUpdateFunc.clear();
        s.noActionQueueToExecuteUpdateFunc.store(true, std::memory_order_release);
    }
    // Outside the lock, so an action may queue more work (it runs next frame). One failing
    // action is logged and the rest of the batch still runs.
    for (const auto& action : actionCopiedQueueUpdateFunc) {
        try {
            action();
        } catch (const std::exception& e) {
            engine::Debug::LogException(e, this);
        } catch (...) {
            engine::Debug::LogError("NTimeManager: a queued action failed with an unknown exception", this);
        }
    }
    actionCopiedQueueUpdateFunc.clear();  // keeps the capacity, drops the callables' captures
}

void NTimeManager::ScheduleNewTask(Action action, engine::DateTime dateOfExecution) {
    if (!action) return;
    const engine::TimeSpan span = dateOfExecution - CurrentTime();
    const int64_t seconds = span.Ticks() / engine::TimeSpan::TicksPerSecond;
    if (seconds <= 0) {
        action();
        return;
    }
    auto scheduler = std::make_shared<TimeScheduler>();
    std::weak_ptr<TimeScheduler> weak = scheduler;
    // What reaches the main thread: first forget this schedule (so the action can be scheduled
    // and cancelled again), then run the action. A schedule cancelled after its timer fired is
    // gone by then, and the action does not run. Tied to this component, so it is skipped once
    // the clock is destroyed.
    Action fire = Action::Bind(this, [this, action, weak] { OnScheduledTaskFired(action, weak); });
    scheduler->Execute(std::move(fire), this, seconds);

    if (auto* entry = FindTask(action)) {
        entry->schedulers.push_back(std::move(scheduler));
    } else {
        tasks.push_back({action, {std::move(scheduler)}});
    }
}

void NTimeManager::RemoveActiveTask(const Action& action) {
    auto it =
        std::find_if(tasks.begin(), tasks.end(), [&](const TaskEntry& e) { return e.action == action; });
    if (it == tasks.end()) return;
    auto schedulers = std::move(it->schedulers);
    tasks.erase(it);
    for (auto& scheduler : schedulers) scheduler->Revoke();
}

int NTimeManager::ActiveTaskCount(const Action& action) const {
    auto it =
        std::find_if(tasks.begin(), tasks.end(), [&](const TaskEntry& e) { return e.action == action; });
    return it == tasks.end() ? 0 : static_cast<int>(it->schedulers.size());
}

void NTimeManager::OnTimeUp(Action action) { ExecuteInUpdate(std::move(action)); }

void NTimeManager::OnScheduledTaskFired(const Action& action, const std::weak_ptr<TimeScheduler>& fired) {
    auto scheduler = fired.lock();
    if (!scheduler) return;  // cancelled after its timer had fired
    if (auto* entry = FindTask(action)) {
        auto& list = entry->schedulers;
        list.erase(std::remove(list.begin(), list.end(), scheduler), list.end());
        if (list.empty()) {
            tasks.erase(
                std::find_if(tasks.begin(), tasks.end(), [&](const TaskEntry& e) { return &e == entry; }));
        }
    }
    scheduler.reset();
    action();
}

NTimeManager::TaskEntry* NTimeManager::FindTask(const Action& action) {
    auto it =
        std::find_if(tasks.begin(), tasks.end(), [&](const TaskEntry& e) { return e.action == action; });
    return it == tasks.end() ? nullptr : &*it;
}

void NTimeManager::RevokeAllTasks() {
    auto all = std::move(tasks);
    tasks.clear();
    for (auto& entry : all)
        for (auto& scheduler : entry.schedulers) scheduler->Revoke();
}
