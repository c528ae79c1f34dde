/*
 * Owns the MyTimer components by id, steps them each frame and carries them across sessions
 * through the save store. timersDictionary holds the timers in use and availableTimers the
 * recycled ones, which CreateTimer takes back under the same id. Update steps only the timers that
 * have joined pass_, a list separate from both tables. Sync writes the exit time and the active
 * timers; loading reads the time away first and then shortens each saved timer by it.
 */
#include "core/time/TimerManager.h"

#include <algorithm>

#include "core/save/SaveManager.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Mathf.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"

namespace TesseraFramework {

namespace {

engine::Ref<TimerManager>& InstanceRef() {
    static engine::Ref<TimerManager> instance;
    return instance;
}

const engine::AutoReset kResetInstance{engine::QualifiedTypeName<TesseraFramework::TimerManager>(),
                                       [] { InstanceRef().reset(); }};

}  // namespace

// ---- the id tables ----

MyTimer* TimerManager::Table::Find(const std::string& id) const {
    auto it = map_.find(id);
    // Null can mean an unknown id or an entry whose component is gone; Contains is the test for
    // the id alone.
    return it == map_.end() ? nullptr : it->second.get();
}

void TimerManager::Table::Add(const std::string& id, MyTimer* timer) {
    // A duplicate throws before order_ is touched, so the map and the order list keep the same
    // ids.
    if (!map_.emplace(id, timer).second)
        throw engine::ArgumentException("An item with the same key has already been added. Key: " + id);
    order_.push_back(id);
}

MyTimer* TimerManager::Table::Take(const std::string& id) {
    auto it = map_.find(id);
    if (it == map_.end())
        throw engine::KeyNotFoundException("The given key '" + id + "' was not present in the dictionary.");
    MyTimer* timer = it->second.get();
    map_.erase(it);
    order_.erase(std::find(order_.begin(), order_.end(), id));
    return timer;
}

std::vector<MyTimer*> TimerManager::Table::InOrder() const {
    std::vector<MyTimer*> out;
    out.reserve(order_.size());
    for (const auto& id : order_) {
        // Entries whose component has been destroyed are left out, so callers need no null check.
        if (MyTimer* t = map_.at(id).get()) out.push_back(t);
    }
    return out;
}

// ---- the manager ----

TimerManager* TimerManager::Instance() {
    engine::Ref<TimerManager>& instance = InstanceRef();
    if (instance) return instance.get();
    engine::GameObject* holder = engine::GameObject::Create("TimerManager");
    // The holder stays inactive until the saved timers are loaded, and is activated only after
    // Initialize.
    holder->SetActive(false);
    TimerManager* manager = holder->AddComponent<TimerManager>();
    // Set before Initialize, so that a call to Instance made while the saved timers load finds
    // this manager instead of building a second one.
    instance = manager;
    manager->Initialize();
    holder->SetActive(true);
    engine::Object::DontDestroyOnLoad(holder);
    return manager;
}

MyTimer* TimerManager::CreateTimer(const std::string& timerID, const std::string& timerTag,
                                   float remainingSeconds, float totalSeconds, bool alreadyCompleted) {
    // Checked before anything changes, so a refused id leaves no orphan component behind.
    if (timersDictionary.Contains(timerID))
        throw engine::ArgumentException("An item with the same key has already been added. Key: " + timerID);
    MyTimer* timer = nullptr;
    if (availableTimers.Contains(timerID)) {
        timer = availableTimers.Take(timerID);
    }
    // Covers both an id that was never recycled and a recycled entry whose component no longer
    // exists.
    if (timer == nullptr) timer = gameObject()->AddComponent<MyTimer>();
    timer->SetTimerID(timerID);
    timer->SetTimerTag(timerTag);
    // Registered before it starts, so the timer can already be found by its id while StartTimer
    // runs.
    timersDictionary.Add(timerID, timer);
    timer->StartTimer(remainingSeconds, totalSeconds, alreadyCompleted);
    return timer;
}

void TimerManager::Join(MyTimer* timer) {
    // A slot of 0 or more means the timer is already in the pass, so joining twice does not step
    // it twice.
    if (timer->passSlot_ >= 0) return;
    timer->passSlot_ = static_cast<int>(pass_.size());
    pass_.push_back(timer);
}

void TimerManager::Leave(MyTimer* timer) {
    if (timer->passSlot_ < 0) return;
    // Leaves a hole instead of erasing, because erasing would shift the slots of later timers and
    // make a running Update skip one.
    pass_[static_cast<std::size_t>(timer->passSlot_)] = nullptr;
    timer->passSlot_ = -1;
    ++passHoles_;
}

void TimerManager::Update() {
    // Closes the holes before stepping: A, null, B becomes A, B, and B's slot changes from 2 to 1.
    if (passHoles_ > 0) {
        std::size_t kept = 0;
        for (MyTimer* timer : pass_) {
            if (timer == nullptr) continue;
            timer->passSlot_ = static_cast<int>(kept);
            pass_[kept++] = timer;
        }
        pass_.resize(kept);
        passHoles_ = 0;
    }
    const float deltaTime = engine::Time::deltaTime();
    // The count is fixed up front, so a timer that joins during a step waits for the next frame.
    // Indexing is needed because such a join may reallocate pass_ and would invalidate iterators.
    const std::size_t count = pass_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (MyTimer* timer = pass_[i]) timer->FrameStep(deltaTime);
    }
}

bool TimerManager::ExistTimer(const std::string& timerID) const { return timersDictionary.Contains(timerID); }

MyTimer* TimerManager::GetTimer(const std::string& timerID) const {
    MyTimer* timer = timersDictionary.Find(timerID);
    // An entry whose component was destroyed throws here too, although ExistTimer still answers
    // true for it.
    if (timer == nullptr)
        throw engine::KeyNotFoundException("The given key '" + timerID +
                                           "' was not present in the dictionary.");
    return timer;
}

void TimerManager::RecycleTimerByID(const std::string& timerID) {
    // Checked before Take, so that a refused id stays in timersDictionary.
    if (availableTimers.Contains(timerID))
        throw engine::ArgumentException("An item with the same key has already been added. Key: " + timerID);
    MyTimer* timer = timersDictionary.Take(timerID);
    if (timer == nullptr) return;  // its component was destroyed by someone else
    // Neither stopped nor cleared: it runs on until it is created again under its id, and then
    // hands back the same object with its subscribers (the sale stand relies on that).
    availableTimers.Add(timerID, timer);
}

void TimerManager::Sync() {
    gameOffTimeData.SaveGameExitTime();
    TimersData data;
    for (MyTimer* timer : timersDictionary.InOrder()) {
        // Inactive timers are not written, and the new list replaces the stored one as a whole, so
        // they drop out of the save.
        if (timer->IsTimerActive()) data.timerSaveDatas.push_back(timer->SaveData());
    }
    (void)timersData();
    SetTimersData(data);
}

void TimerManager::LoadAll() {
    // Must come first, since LoadSavedTimers subtracts the offline seconds that gameOffTimeData
    // holds.
    gameOffTimeData.LoadGameOffTime();
    LoadSavedTimers();
}

void TimerManager::Initialize() {
    // Makes a repeated call harmless; a second pass would restart the timers from their saved
    // values.
    if (FinishedLoading()) return;
    gameOffTimeData.LoadGameOffTime();
    LoadSavedTimers();
    CompleteLoading();
}

PersistentVariable<TimersData>& TimerManager::SavedTimersData() {
    // Built on first use and then kept for later reads.
    if (!savedTimersData) savedTimersData.emplace(kTimersDataId, kCollection, kTimersData);
    return *savedTimersData;
}

TimersData TimerManager::timersData() {
    PersistentVariable<TimersData>& handle = SavedTimersData();
    std::optional<TimersData> stored = handle.Value();
    if (!stored) {
        // A first read stores an empty record and reads it back, so later reads find a value.
        SetTimersData(TimersData{});
        stored = handle.Value();
    }
    // Without a definition of the variable nothing can be stored: nothing was saved either.
    return stored.value_or(TimersData{});
}

void TimerManager::SetTimersData(const TimersData& value) {
    DuvorOvudoreva::SaveManager::SetPersistentVariable(kCollection, kTimersData, value);
}

void TimerManager::LoadSavedTimers() {
    const float offline = gameOffTimeData.GameOffSecondsTime();
    // The loop walks a returned copy of the saved data, so timers that start meanwhile cannot
    // disturb it by saving.
    for (const TimerSaveData& saved : timersData().timerSaveDatas) {
        // With 120 of 300 seconds left, 50 seconds away leave 70 and 200 seconds away leave 0. The
        // inner max keeps the upper bound from falling below the lower one when the saved total is
        // negative.
        const float remaining =
            engine::Mathf::Clamp(saved.remainingSeconds - offline, 0.0f, std::max(saved.totalSeconds, 0.0f));
        if (MyTimer* live = timersDictionary.Find(saved.timerID)) {
            // A timer already in use is restarted in place, so pointers to it stay valid;
            // CreateTimer would refuse its id.
            live->StartTimer(remaining, saved.totalSeconds, saved.completed);
        } else {
            CreateTimer(saved.timerID, saved.timerTag, remaining, saved.totalSeconds, saved.completed);
        }
    }
}

void TimerManager::OnApplicationPause(bool paused) {
    // Only the return to the game is handled here, by applying the time away to the saved timers
    // again.
    if (!paused) LoadAll();
}

}  // namespace TesseraFramework
