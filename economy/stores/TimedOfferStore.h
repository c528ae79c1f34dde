#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/save/PersistentVariable.h"
#include "core/time/NTimeManager.h"
#include "core/time/TimeUtils.h"
#include "core/time/TimersManager.h"
#include "core/util/ManagerBase.h"
#include "economy/stores/GameLoadingGate.h"
#include "engine/base/DateTime.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/base/TimeSpan.h"

// What the seed and furniture stores share: a stock drawn from what the level has unlocked,
// kept in a saved record until a saved reload time passes, polled every 0.5 s.
template <class Record>
class TimedOfferStore : public ManagerBase {
public:
    using OnStoreRefreshed = engine::Event<void()>;
    using OnTimerUpdate = engine::Event<void(int32_t)>;

    static constexpr float kPollSeconds = 0.5f;

    OnStoreRefreshed StoreUpdate;
    OnTimerUpdate TimerUpdate;

    const Record& CurrentStore() const { return currentStore; }

    // The saved stock; the first read stores an empty record when there is none.
    Record savedStoreData() {
        auto& handle = Handle();
        std::optional<Record> stored = handle.Value();
        if (!stored) {
            handle.SetValue(Record{});
            return Record{};
        }
        return *stored;
    }
    void savedStoreData(const Record& record) { Handle().SetValue(record); }

    void Initialize() {
        currentStore = savedStoreData();
        if (!currentStore.storeItemIds.empty() && !currentStore.freeItemId.empty()) {
            StoreUpdate.Invoke();
        } else {
            RefreshStoreItems();
        }
        StartStoreTimer();
        CompleteLoading();
    }

    virtual void RefreshStoreItems() = 0;

protected:
    TimedOfferStore(const char* variableId, const char* storeName, const char* reloadName)
        : variableId_(variableId), storeName_(storeName), reloadTime_("Timers", reloadName) {}

    void Start() override {
        // Both stores wait for the start-up coordinator, so the unlock lists are built before the
        // first draw of a new game.
        GameLoadingGate::WhenLoaded(engine::Delegate<void()>::Bind<&TimedOfferStore::Initialize>(this));
    }

    virtual int32_t TimeToRefreshStore() const = 0;

    engine::DateTime ReloadTime() const { return reloadTime_.Value(); }
    void ReloadTime(engine::DateTime value) { reloadTime_.SetValue(value); }

    // Writes the stock and tells the pages.
    void SaveAndAnnounce() {
        savedStoreData(currentStore);
        StoreUpdate.Invoke();
    }

    // Steps 5 to 8 of a refresh: the first drawn id is the free item, the first item (when
    // still unbought) leads the stock, the rest follow in draw order.
    void FillStock(std::vector<std::string> ids, const std::string* firstItemId) {
        currentStore.storeItemIds.clear();
        currentStore.claimedFreeItem = false;
        if (ids.empty()) {
            // Nothing could be drawn: no free item, and the record stays readable.
            currentStore.freeItemId.clear();
            engine::Debug::LogWarning(std::string(storeName_) + " drew no items: no free item this time");
        } else {
            currentStore.freeItemId = ids.front();
            ids.erase(ids.begin());
        }
        if (firstItemId != nullptr && !firstItemId->empty())
            currentStore.storeItemIds.push_back(*firstItemId);
        for (auto& id : ids) currentStore.storeItemIds.push_back(std::move(id));
        SaveAndAnnounce();
    }

    void StartStoreTimer() {
        if (TimeUtils::TimeHasPassed(ReloadTime())) {
            OnTimerComplete();
            return;
        }
        Poll();
        SunnyAcre::TimerManager::TimersManager::SetLoopableTimer(this, kPollSeconds, PollAction());
    }

    void OnTimerComplete() {
        RefreshStoreItems();
        savedStoreData(currentStore);
        // A refresh time under a second would draw a new stock at every poll.
        const int32_t seconds = std::max(1, TimeToRefreshStore());
        ReloadTime(NTimeManager::CurrentTime().AddSeconds(seconds));
        StartStoreTimer();
    }

    Record currentStore;

private:
    engine::Delegate<void()> PollAction() {
        return engine::Delegate<void()>::Bind<&TimedOfferStore::Poll>(this);
    }

    void Poll() {
        const engine::DateTime reload = ReloadTime();
        if (TimeUtils::TimeHasPassed(reload)) {
            SunnyAcre::TimerManager::TimersManager::ClearTimer(PollAction());
            OnTimerComplete();
            return;
        }
        const engine::TimeSpan left =
            reload - (NTimeManager::CurrentTime() - engine::TimeSpan::FromSeconds(0.1));
        TimerUpdate.Invoke(static_cast<int32_t>(left.TotalSeconds()));
    }

    PersistentVariable<Record>& Handle() {
        if (!persistantSavedStoreData) persistantSavedStoreData.emplace(variableId_, "Stores", storeName_);
        return *persistantSavedStoreData;
    }

    const char* variableId_;
    const char* storeName_;
    std::optional<PersistentVariable<Record>> persistantSavedStoreData;
    PersistentVariable<engine::DateTime> reloadTime_;
};
