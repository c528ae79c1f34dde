#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/records/FarmObjectData.h"
#include "engine/base/Event.h"
#include "engine/base/Vector2Int.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/tilemap/Tile.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "farm/tilemap/Tilemap2D.h"
#include "farm/tilemap/TilemapUnlockableBlockSaveData.h"
#include "farm/tilemap/TilemapUnlockableState.h"

class GameobjectFeedbacksRef;
class MyTimer;

// One object granted with a farm area, as the scene lays it out.
struct UnlockableFarmObjectsByBlock {
    std::string farmObjectTag;
    std::shared_ptr<FarmObjectData> farmObjectData;
    engine::Vector2Int blockPosition{};
    TesseraFramework::Tilemap2D::Tilemap2D_GO_Direction direction =
        TesseraFramework::Tilemap2D::Tilemap2D_GO_Direction::FrontRight;
};

// One farm area laid over its cells. Locked areas are covered with clutter; a bought one unlocks
// on a short countdown, becomes claimable, and a tap claims it: the clutter goes, its cells open
// for building and the objects that come with it stand on it. Its saved state is one record in
// the farm record.
class TilemapUnlockableBlock : public engine::MonoBehaviour {
public:
    using Dictionary = std::map<std::string, engine::Ref<TilemapUnlockableBlock>, std::less<>>;
    using TileRef = std::shared_ptr<engine::tilemap::TileBase>;

    static constexpr const char* UNLOCKED_AREA_EVENT_NAME = "Unlocked_Area";
    static constexpr const char* AREA_ID_PARAMETER_NAME = "area_id";
    static constexpr const char* COUNT_AREAS_PARAMETER_NAME = "count";
    static constexpr float UNLOCKING_TIME = 2.0f;
    static constexpr const char* UNLOCKING_FEEDBACK_NAME = "UnlockingFeedback";
    static constexpr const char* END_UNLOCKING_FEEDBACK_NAME = "EndUnlockingFeedback";
    static constexpr float FILL_CANVAS_ANIM_TIME = 0.3f;
    static constexpr const char* UNLOCKING_TIMER_TAG = "UnlockingArea";
    // The dialog during which areas may be bought.
    static constexpr const char* CLEAN_AREA_DIALOG_ID = "CleanArea2";

    // Raised with the area whose state changed.
    static inline engine::Event<void(TilemapUnlockableBlock*)> OnUpdateUnlockableBlockState;
    // Area id to area, filled as areas wake.
    static Dictionary& UnlocabkeBlocksDictionary();
    // The id of the dialog the window "Dialog" holds, installed by the dialog window; without
    // it no dialog counts as shown.
    static inline std::function<std::string()> ShownDialogId;

    // Scene-set.
    std::string _blockId;
    std::vector<engine::Vector2Int> _targetTiles;
    std::vector<engine::Ref<TilemapUnlockableBlock>> blocksNeeded;
    std::vector<UnlockableFarmObjectsByBlock> unlockableFarmObjects;
    std::vector<engine::Ref<engine::GameObject>> blockGarbage;
    engine::Ref<engine::GameObject> buyIcon;
    engine::Ref<engine::GameObject> claimIcon;
    engine::Ref<engine::ui::Image> fillImg;
    engine::Ref<engine::ui::CanvasGroup> fillCanvasGroup;
    engine::Ref<TesseraFramework::Tilemap2D::Tilemap2D> _myCompleteTilemap;
    // The ground of the area's cells until it is bought and claimed, so that a player tells it
    // from open land (none: the cells keep the ground the farm lays).
    TileRef lockedTile;

    const std::string& blockID() const { return _blockId; }
    const std::vector<engine::Vector2Int>& targetTiles() const { return _targetTiles; }
    engine::tilemap::Tilemap* myBlockTilemap();
    TesseraFramework::Tilemap2D::Tilemap2D* myCompleteTilemap() const { return _myCompleteTilemap.get(); }
    GameobjectFeedbacksRef* FeedbacksGameobject();
    const std::shared_ptr<TilemapUnlockableBlockSaveData>& MySaveData() const { return _mySaveData; }
    void MySaveData(std::shared_ptr<TilemapUnlockableBlockSaveData> record);
    // What the cells of the area read.
    const std::shared_ptr<TilemapAreaState>& AreaState() const { return _areaState; }

    TilemapUnlockableState State() const { return _areaState->state; }
    void State(TilemapUnlockableState value);
    bool IsUnlockingEnabled() const;
    bool IsSelected() const { return _isSelected; }
    void IsSelected(bool value);
    bool IsUnlocked() const { return _mySaveData && _mySaveData->IsUnlocked(); }
    void IsUnlocked(bool value);
    bool IsClaimed() const { return _mySaveData && _mySaveData->IsClaimed(); }
    void IsClaimed(bool value);
    int32_t CurrentSpawnedTemplates() const { return currentSpawnedTemplates; }
    const std::vector<engine::Ref<engine::GameObject>>& FurniPreviews() const {
        return furnisToUnlockTemplates;
    }
    const std::vector<engine::Ref<engine::GameObject>>& StandPreviews() const {
        return standsToUnlockTemplates;
    }

    // The purchase, after the buy window has taken the coins.
    void StartUnlockingTilemapBlock();
    // The claim of a claimable area.
    void UnlockTilemapBlock();
    void HandleUnlockingEnabledUpdate();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine SetUpRoutine();
    engine::Routine PlayUnlockingFeedback();
    engine::Routine PositionPreviews();
    void StartSetUp();
    void AttachCountdown();
    void OnUnlockingUpdate(MyTimer* timer);
    void OnUnlockingComplete(MyTimer* timer);
    void FadeFill(float alpha);
    void PaintTargets(const TileRef& tile);
    void MakePreviews();
    void OnPreviewSprite(size_t entry, std::shared_ptr<engine::Sprite> sprite);
    void ReturnPreviews();
    void PlaceGrantedObjects();
    void Listen(bool on);
    void OnAnyAreaState(TilemapUnlockableBlock* area);
    engine::Vector3 CellCentre(engine::Vector2Int cell) const;
    static void InstallSceneHooks();

    std::shared_ptr<TilemapAreaState> _areaState = std::make_shared<TilemapAreaState>();
    engine::Ref<engine::tilemap::Tilemap> _myBlockTilemap;
    bool _isSelected = false;
    std::vector<TileRef> _myPreviousTiles;
    std::shared_ptr<TilemapUnlockableBlockSaveData> _mySaveData;
    engine::Ref<GameobjectFeedbacksRef> _feedbacksGameobject;
    std::vector<engine::Ref<engine::GameObject>> furnisToUnlockTemplates;
    std::vector<engine::Ref<engine::GameObject>> standsToUnlockTemplates;
    // The preview of each granted object, by entry; failed loads leave theirs empty.
    std::vector<engine::Ref<engine::GameObject>> previewByEntry_;
    int32_t currentSpawnedTemplates = 0;
    int32_t failedPreviews_ = 0;
    engine::Ref<MyTimer> countdown_;
    bool listening_ = false;
    bool waitingForScene_ = false;
};
