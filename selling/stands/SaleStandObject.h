#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/records/HarvestableConstants.h"
#include "core/records/SaleStandData.h"
#include "core/time/MyTimer.h"
#include "engine/anim/FeedbackPlayer.h"
#include "engine/base/Event.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "farm/tilemap/FarmObject.h"

class FarmObjectData;
class ParticlePayout;

// A sale stand on the farm: sells stored products of its category on a tap once its cooldown
// has run out, paying coins, tickets and one experience point, then cools down again. The
// countdown lives only for the run: every start cools each stand down afresh.
class SaleStandObject : public FarmObject {
public:
    using DropObjectState = TesseraFramework::Tilemap2D::Tilemap2D_Gameobject::DropObjectState;
    using State = TesseraFramework::Tilemap2D::Tilemap2D_GO_State;
    using StandStates = HarvestableConstants::StandStates;

    static constexpr const char* _STAND_TIMER_TAG = "Stand Timer";

    // Whenever a stand's state changes, with the stand.
    static engine::Event<void(SaleStandObject*)> OnUpdateStandState;

    engine::Ref<engine::GameObject> handTutorialGO;
    engine::Ref<engine::anim::FeedbackPlayer> placeStandFeedback;
    engine::Ref<engine::anim::FeedbackPlayer> removeStandFeedback;
    engine::Ref<engine::anim::FeedbackPlayer> sellFeedback;
    engine::Ref<engine::anim::FeedbackPlayer> needMoreFeedback;
    engine::Ref<engine::GameObject> sellIcon;
    engine::Ref<engine::GameObject> sellReadyGO;
    engine::Ref<engine::GameObject> indicatorGO;
    engine::Ref<engine::GameObject> timerContainer;
    engine::Ref<engine::GameObject> sellParticlesGO;
    engine::Ref<engine::ui::Canvas> myCanvas;
    engine::Ref<engine::ui::Image> filledImage;
    engine::Ref<engine::ui::Text> timerText;
    engine::Ref<engine::Transform> spawnParticlePosition;
    engine::Ref<engine::ui::Text> countProductsTxt;
    engine::Ref<engine::ui::Text> typeProductsTxt;
    engine::Ref<engine::ui::Image> productTypeImage;
    engine::Ref<engine::GameObject> AddIconRectTransform;

    bool standCallFurniActions = false;

    StandStates StandState() const { return _standState; }
    void StandState(StandStates value) { _standState = value; }
    MyTimer* MyStandTimer() const { return _myStandTimer.get(); }
    void MyStandTimer(MyTimer* value) { _myStandTimer = value; }
    engine::Vector3 PosStatUI() const { return posStatUI; }
    engine::Vector3 PosRearrangeUI() const { return posRearrangeUI; }
    engine::Vector3 CoordOffset() const { return coordOffset; }
    engine::Vector3 SpriteOffsetPoint() const override { return coordOffset; }
    // From the sale's start until its cooldown restarts.
    bool IsSelling() const { return isSelling_; }
    std::shared_ptr<SaleStandData> Data() const;

    // The countdown text for a remaining time; the previous text for exactly 60 s.
    static std::string TimerText(float remaining, const std::string& previous);

    void Initialize(std::shared_ptr<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData> saveData,
                    State initialState) override;
    void Place(engine::Vector3Int coord, TesseraFramework::Tilemap2D::Tilemap2D* tilemap,
               DropObjectState state) override;
    void Remove() override;
    void UpdateGameobjectSprite() override;
    void UpdateInventoryItem() override;
    void SelectByFinger(engine::input::Finger* finger) override;
    void HandleStateChange(State newState) override;
    void OnCompleteLoadingSpriteOperation(std::shared_ptr<engine::Sprite> sprite) override;
    void HandleFingerSelect(engine::input::Finger* finger) override;
    void CalculateMySpriteOffset() override;
    void ApplyStateEffect() override;

    void SellAactionButton();
    void AddClick();
    void OpenStandStats();
    void OpenRearrangeUI();
    bool CanSellProducts() const;
    void SellProducts(std::shared_ptr<SaleStandData> standData, int32_t productsAmount);
    void GiveExperienceToPlayer(const SaleStandData& standData);
    void SetStandTitle();
    void UpdateShowProductsNeeded(FarmObjectData* farmObjectData);
    void ActivateStateFeedback(FarmObjectData* farmObjectData);
    void HandleCanvasState();
    void PlaceUIStand();
    void StartButtonTweenSequence();
    void StopButtonTweenSequence();
    void CleanTimers();
    void ShowHandTutorial();
    void CompleteTimerTutorial() {}
    void HandleStandState();
    void OnUpdateStandTimer(MyTimer* timer);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void SettlePayouts();
    void FollowTimer(MyTimer* timer);
    void RestartCooldown(const SaleStandData& standData);
    void AttachHandlers();
    void DetachHandlers();
    void SetButtonsBlocked(bool blocked);
    engine::Routine SellRoutine(std::shared_ptr<SaleStandData> standData, int32_t productsAmount);
    engine::Routine UnblockAfterFeedback();
    engine::Routine ShowTimerLater();
    engine::Routine RemoveLater();
    void FinishRemoval();
    int32_t Stock() const;
    static int32_t Stock(const SaleStandData& data);
    bool VideoAvailable() const;

    engine::Vector3 coordOffset{};
    engine::Vector3 posStatUI{};
    engine::Vector3 posRearrangeUI{};
    engine::AssetReferenceSprite currenticonProductReference;
    StandStates _standState = StandStates::None;
    engine::Ref<MyTimer> _myStandTimer;
    engine::tween::Sequence sellButtonTweenSequence;
    bool hasSellTween_ = false;
    bool handlersAttached_ = false;
    bool isSelling_ = false;
    bool removing_ = false;
    // The countdown is shown a moment after the latest state feedback: one routine waits for
    // that moment, which a newer feedback moves on (a products event reaches every stand).
    static constexpr float kTimerShowDelay = 0.6f;
    engine::RoutineHandle timerShow_;
    double timerShowAt_ = 0.0;
    // The sale's coins and tickets until all their particles have started.
    std::vector<std::shared_ptr<ParticlePayout>> payouts_;
    // The running sale's entry in the payout ledger.
    std::string saleId_;
};
