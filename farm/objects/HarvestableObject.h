#pragma once

#include <memory>
#include <string>

#include "core/records/HarvestableConstants.h"
#include "core/records/HarvestableData.h"
#include "engine/anim/FeedbackPlayer.h"
#include "engine/base/DateTime.h"
#include "engine/base/Event.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "farm/tilemap/FarmObject.h"

namespace TesseraFramework::Tutorial {
class Conditional;
}

// A crop on a plot. It grows on a ripe moment kept in the saved harvest-timer table (so it grows
// while the game is closed), polled every 0.5 s; a tap on a ripe crop pays coins from the
// harvest coin pool and the crop grows again. Until the tutorial's "CanGrowFirstCrop" opens,
// every crop stays unripe.
class HarvestableObject : public FarmObject {
public:
    using Feedback = engine::Ref<engine::anim::FeedbackPlayer>;
    using HarvestableState = HarvestableConstants::HarvestableState;
    using DropObjectState = TesseraFramework::Tilemap2D::Tilemap2D_Gameobject::DropObjectState;
    using State = TesseraFramework::Tilemap2D::Tilemap2D_GO_State;

    static constexpr const char* CAN_GROW_FIRST_CROP_CONDITION = "CanGrowFirstCrop";
    static constexpr const char* _HARVEST_TIMER_TAG = "Harvest Timer";
    static constexpr const char* _WATER_TIMER_TAG = "Watering Timer";
    // How long after the tutorial gate opens a held-back crop ripens.
    static constexpr double kGateRipeningSeconds = 0.7;
    static constexpr float kPollSeconds = 0.5f;

    // Raised after every change of a crop's HarvestableState.
    static inline engine::Event<void(HarvestableObject*)> OnUpdateHarvestableObjectState;

    // Scene-set.
    Feedback setSeedFeedback;
    Feedback seedlingFeedback;
    Feedback vegetativeFeedback;
    Feedback ripeningFeedback;
    Feedback collectFeedback;
    Feedback waterFeedback;
    Feedback removeFeedback;
    Feedback collectHeartFeedback;
    engine::Ref<engine::GameObject> feedbacksToActivateOnDrag;
    engine::Ref<engine::GameObject> baseSpriteToActivateOnDrag;

    engine::Vector3 posStatsUI{};
    engine::Vector3 posRearrengeUI{};
    engine::Vector3 coordOffset{};

    const char* HARVEST_TIMER_TAG() const { return _HARVEST_TIMER_TAG; }
    const char* WATER_TIMER_TAG() const { return _WATER_TIMER_TAG; }
    HarvestableState GetHarvestableState() const { return _harvestableState; }
    bool HasBeenWatered() const { return _hasBeenWatered; }
    void HasBeenWatered(bool value) { _hasBeenWatered = value; }

    std::shared_ptr<HarvestableData> Data() const;
    std::string HarvestTimerID() const;
    // The ripe moment; the zero date when the table has none.
    engine::DateTime NextHarvestTime() const;
    void NextHarvestTime(engine::DateTime value);
    // The tutorial gate, looked up and initialised on first use. An id nobody registered is a
    // KeyNotFoundException.
    TesseraFramework::Tutorial::Conditional* canGrowFirstCropCondition();
    bool IsPolling() const;

    void Initialize(std::shared_ptr<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData> saveData,
                    State initialState) override;
    void Place(engine::Vector3Int coord, TesseraFramework::Tilemap2D::Tilemap2D* tilemap,
               DropObjectState state) override;
    void Remove() override;
    void UpdateGameobjectSprite() override;
    void SelectByFinger(engine::input::Finger* finger) override;
    void HandleStateChange(State newState) override;
    void OnCompleteLoadingSpriteOperation(std::shared_ptr<engine::Sprite> sprite) override;
    void HandleFingerSelect(engine::input::Finger* finger) override;
    void CalculateMySpriteOffset() override;
    void ApplyStateEffect() override;
    void EnableHarvestableObject(bool on) override;
    void WaterPlant() override;

    void InitFeedbackCompleteEvents();
    void HarvestCrop();
    void RestartHarvestable();
    void RemoveFromPlot();
    void RemoveCrop();
    void CleanTimers();
    // Ends the remaining growth at once (after a paid or rewarded skip): the crop is grown in
    // this call.
    void SkipTimer();
    void StartDragging(engine::input::Finger* finger);
    virtual void OpenRearrangeUI();

    // The poll's step and its end; public for the menus and tests that step them.
    void TimerUpdate();
    void TimerComplete();

protected:
    // The sprite of the current growth stage, or null while the stage is None.
    const engine::AssetReferenceSprite* StageSprite(const HarvestableData& d) const;
    void OnEnable() override;
    void OnDisable() override;

    void HandleHarvestableState();
    // Moves to `next` (if it differs): the state event, the ripening feedback and the picture.
    void EnterHarvestableState(HarvestableState next);
    void StartPolling();
    void StopPolling();
    void PlaySetSeedFeedback();
    void OnCanGrowFirstCropConditionUpdate();
    void SubscribeToGate();
    void UnsubscribeFromGate();
    bool GateOpen();
    // Drops every collider of the main renderer's object and outlines the footprint with one
    // trigger polygon.
    void ReplaceFootprintCollider();

    HarvestableState _harvestableState = HarvestableState::None;
    bool _hasBeenWatered = false;
    bool listeningFeedbackEvents = false;

private:
    engine::Ref<TesseraFramework::Tutorial::Conditional> _canGrowFirstCropCondition;
    bool subscribedToGate_ = false;
    mutable engine::DateTime ripeMoment_{};
    mutable bool ripeKnown_ = false;
};
