#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/util/ManagerBase.h"
#include "engine/base/Event.h"
#include "engine/runtime/Ref.h"
#include "selling/salebox/SaleBoxData.h"

class MyTimer;

// The sale box's delivery cycle: the respawn countdown, and the events the motorbike and the box
// follow (enter 3 s before the countdown ends, arrive when the motorbike's arrive animation ends,
// leave when a box is sent). Nothing of it is saved: every run starts locked and counts from 0.
class SaleBoxManager : public ManagerBase {
public:
    using OnBoxEvent = engine::Event<void()>;

    static constexpr const char* SALEBOX_TIMER_TAG = "Salebox";
    static constexpr float timeTosendEnterEvent = 3.0f;
    // The first box of a run comes this long after the unlock.
    static constexpr float kFirstBoxSeconds = 4.0f;
    // Settings switch for the debug shortcut (key Q sends the box); off unless the QA tools are on.
    static constexpr const char* kQaToolsSetting = "qa.enabled";

    // The scene's manager; null while there is none.
    static SaleBoxManager* instance();

    std::shared_ptr<SaleBoxData> saleboxData;
    // Remaining seconds and respawnMin, at every countdown step.
    engine::Event<void(float, float)> OnTimerUpdate;
    OnBoxEvent BoxEnter;
    OnBoxEvent BoxLeft;
    OnBoxEvent BoxArrived;

    std::string timerID;
    engine::Ref<MyTimer> boxTimer;
    bool hasSendArriveEvent = false;
    bool hasUnlockedSaleBox = false;

    bool HasUnlockedSaleBox() const { return hasUnlockedSaleBox; }
    int32_t usedTimes() const { return _usedTimes; }
    void usedTimes(int32_t value) { _usedTimes = value; }

    void InitSaleBox();
    void GetTimer();
    void UnlockSaleBox();
    void TimerUpdate(MyTimer* timer);
    void TimerComplete(MyTimer* timer);
    void FinishTimerEvent();
    void ConfirmSaleBox();
    void SkipSaleBox();
    bool CanShowUnlockButton() const;
    void AddSaleBoxByAD();
    void AddSaleBox();

    // A countdown is followed and has not completed: what a skip needs.
    bool HasRunningCountdown() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Follow(MyTimer* timer);
    void Unfollow();

    int32_t _usedTimes = 0;
};
