#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/records/HarvestableConstants.h"
#include "core/records/HarvestableData.h"
#include "engine/anim/FeedbackPlayer.h"
#include "engine/base/Event.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/storage/Addressables.h"
#include "farm/tilemap/FarmObject.h"

class MyTimer;

// A fruit tree: a trunk that grows once, then crops that grow again and again, each stage timed
// by a countdown whose percentage gives the stage. Countdowns last for the run only, so a
// restart begins the current stage again with its full time. A ripe tree's harvest goes into
// the product storage after a capacity check. It is drawn from several layers (base, trunk,
// crown and fruit) that follow the stage.
class TreeObject : public FarmObject {
public:
    using Feedback = engine::Ref<engine::anim::FeedbackPlayer>;
    using TreeStates = HarvestableConstants::TreeStates;
    using DropObjectState = TesseraFramework::Tilemap2D::Tilemap2D_Gameobject::DropObjectState;
    using State = TesseraFramework::Tilemap2D::Tilemap2D_GO_State;
    using Renderer = engine::Ref<engine::SpriteRenderer>;

    // What a ripe tap needs free in the storage, with the current amount.
    static constexpr int32_t kStorageMargin = 3;
    static constexpr int32_t kMaxParticles = 3;

    // Raised after every change of a tree's TreeStates.
    static inline engine::Event<void(TreeObject*)> OnUpdateTreeObjectStates;

    // Scene-set.
    Feedback setSeedFeedback;
    Feedback seedlingFeedback;
    Feedback vegetativeFeedback;
    Feedback ripeningFeedback;
    Feedback collectFeedback;
    Feedback waterFeedback;
    Feedback removeFeedback;
    engine::Ref<engine::GameObject> baseSpriteToActivateOnDrag;
    engine::Ref<engine::GameObject> feedbacksToActivateOnDrag;
    std::vector<Renderer> fullTreeRenderers;
    std::vector<Renderer> cropTreesRenderers;
    Renderer baseTreeRenderer;
    Renderer trunkTreeRenderer;
    Renderer bushTreeRenderer;
    engine::Ref<engine::physics::CircleCollider2D> colliderBush;

    int32_t treeFase = 0;
    engine::Vector3 posTreeStatsUi{};
    engine::Vector3 posRearrengeUI{};

    std::shared_ptr<TreeData> Data() const;
    std::string HarvestTimerID() const;
    MyTimer* MyTreeTimer() const { return _myTreeTimer.get(); }
    TreeStates GetTreeStates() const { return _treeStates; }
    bool TreeHasChangeToCropStates() const { return _treeHasChangeToCropsStates; }
    bool IsAnimatingParticles() const { return isAnimatingParticles; }
    engine::Vector3 CoordOffset() const { return _coordOffset; }
    engine::Vector3 PosStatsUI() const { return posTreeStatsUi; }
    engine::Vector3 PosRearrengeUI() const { return posRearrengeUI; }

    void Initialize(std::shared_ptr<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData> saveData,
                    State initialState) override;
    void Place(engine::Vector3Int coord, TesseraFramework::Tilemap2D::Tilemap2D* tilemap,
               DropObjectState state) override;
    void Remove() override;
    void UpdateGameobjectSprite() override;
    void SelectByFinger(engine::input::Finger* finger) override;
    void CleanLoadOperation() override;
    void OnCompleteLoadingSpriteOperation(std::shared_ptr<engine::Sprite> sprite) override;
    void HandleFingerSelect(engine::input::Finger* finger) override;
    void CalculateMySpriteOffset() override;
    void ApplyStateEffect() override {}
    void EnableHarvestableObject(bool on) override;
    void WaterTree() override;

    void InitFeedbackCompleteEvents();
    void SetBoolState(bool value);
    void HandleTreeState();
    void HarvestTreeCrops();
    void RestartTreeCropsProduction();
    void OpenRearrangeUI();
    void SkipTimer();
    void RemoveTreeFromGrass();
    void RemoveTree();
    void CleanTimers();
    void AddProductToInventory(const std::shared_ptr<TreeData>& treeData, int32_t quantity);
    void StartDragging(engine::input::Finger* finger);
    void PlaySeedFeedback();
    void CreateTreeCrops() {}

    // Rendering.
    void ChargeTreeSprites();
    void SetCropsTreesVisible(bool visible);
    void SetTreeVisible(bool visible);
    void ChargeColliders();

protected:
    void OnEnable() override;

private:
    // The stage rule with the tree's countdown (null when it has none).
    void StageRule(const MyTimer* timer);
    [[gnu::noinline]] void EnterTreeState(TreeStates next);
    void OnUpdateTreeTimer(MyTimer* timer);
    void OnCompleteTreeTimer(MyTimer* timer);
    void OnCompleteCropsTreeTimer(MyTimer* timer);
    void Subscribe(bool cropStage);
    void DropTimer();
    void RecycleCountdown();
    void OnHarvestIcon(std::shared_ptr<engine::Sprite> icon, int32_t particles, int32_t perParticle,
                       const std::string& owedId);

    // Layer loads: one per layer, released before another replaces it.
    using Handle = engine::AsyncOperationHandle<engine::Sprite>;
    void LoadLayer(Handle& handle, engine::AssetReferenceSprite& current,
                   const engine::AssetReferenceSprite& reference,
                   void (TreeObject::*onLoaded)(std::shared_ptr<engine::Sprite>));
    static void ReleaseLayer(Handle& handle, engine::AssetReferenceSprite& current);
    void OnBaseLoaded(std::shared_ptr<engine::Sprite> sprite);
    void OnTrunkLoaded(std::shared_ptr<engine::Sprite> sprite);
    void OnBushLoaded(std::shared_ptr<engine::Sprite> sprite);
    void OnCropLoaded(std::shared_ptr<engine::Sprite> sprite);
    void MakeBushCollider();

    // Read at every step of the countdown, kept together.
    TreeStates _treeStates = TreeStates::None;
    MyTimer* subscribedTimer_ = nullptr;  // the countdown the update handler is subscribed to
    engine::Ref<MyTimer> _myTreeTimer;
    // The record's crop-stage flag, set with it: the stage rule reads it without the record.
    bool _treeHasChangeToCropsStates = false;
    bool isAnimatingParticles = false;
    bool listeningFeedbackEvents = false;
    engine::Vector3 _coordOffset{};
    bool subscribedCropStage_ = false;

    engine::AssetReferenceSprite currentTrunkSpriteReference;
    engine::AssetReferenceSprite currentBushSpriteReference;
    engine::AssetReferenceSprite currentCropTreeSpriteReference;
    engine::AssetReferenceSprite currentBaseTreeSpriteReference;
    Handle baseSpriteLoadOperation;
    Handle trunkSpriteLoadOperation;
    Handle bushSpriteLoadOperation;
    Handle cropLoadSpriteOperation;
    Handle iconLoadOperation_;
};
