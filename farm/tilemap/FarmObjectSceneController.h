#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/anim/FeedbackPlayer.h"
#include "engine/base/Event.h"
#include "engine/base/Vector2Int.h"
#include "engine/base/Vector3Int.h"
#include "engine/input/Finger.h"
#include "engine/runtime/Ref.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tile.h"
#include "farm/tilemap/FarmObject.h"
#include "farm/tilemap/PlotSaveData.h"
#include "farm/tilemap/Tilemap2D_Gameobject_Builder.h"

// The centre of the farm scene: rebuilds the saved farm, keeps the farm record in step with what
// the builder places and removes, turns taps on the ground into plots and windows, paints the
// land highlights and runs edit mode for a placed object.
class FarmObjectSceneController
    : public TesseraFramework::Tilemap2D::Tilemap2D_Gameobject_SceneController<FarmObject> {
public:
    using Cell = engine::Vector3Int;
    using PlacedMap = std::unordered_map<Cell, engine::Ref<FarmObject>>;
    using TileRef = std::shared_ptr<engine::tilemap::TileBase>;
    using Feedback = engine::Ref<engine::anim::FeedbackPlayer>;
    using Tile2DContent = TesseraFramework::Tilemap2D::Tile2DContent;

    static FarmObjectSceneController* Instance();

    // Scene-set.
    TileRef normalGrassTile;
    TileRef selectedGrassTile;
    TileRef plotTile;
    TileRef selectedPlotTile;
    Feedback moveCropFeedback;
    Feedback confirmMoveCropFeedback;
    Feedback moveFurniFeedback;
    Feedback confirmMoveFurniFeedback;
    Feedback recycleFeedback;
    Feedback cleanDirtFeedback;
    engine::Ref<engine::tilemap::GridLayout> farmGrid;

    // Selection.
    TesseraFramework::Tilemap2D::Tile2D* TargetTile = nullptr;
    Tile2DContent TileContent = Tile2DContent::Empty;
    bool IsTileSelected = false;
    engine::Vector2Int CoordSelected{};
    Cell rawCoordSelected{};

    // Edit mode.
    engine::Ref<FarmObject> harvestableToMove;
    engine::Ref<FarmObject> flowerToMove;
    engine::Ref<FarmObject> treeToMove;
    engine::Ref<FarmObject> decorationToMove;
    engine::Ref<FarmObject> standToMove;
    Cell OriginalHarvestablePosition{};
    Cell OriginalFlowerPosition{};
    Cell OriginalTreePosition{};
    Cell OriginalDecorationPosition{};
    Cell OriginalStandPosition{};

    engine::Event<void()> OnPlotPlaced;
    engine::Event<void()> OnPlotRemoved;
    engine::Event<void()> OnSownSeed;
    engine::Event<void()> OnDecorationPlaced;
    engine::Event<void()> OnFunctionalDecorationPlaced;
    engine::Event<void()> OnEnterEditMode;
    engine::Event<void()> OnExitEditMode;
    engine::Event<void()> OnFinishInitialization;

    // What the farm areas answer for a tapped cell of theirs; installed by the areas.
    static inline std::function<void(const TilemapAreaState&)> ClaimAreaHook;
    static inline std::function<bool(const TilemapAreaState&)> OfferAreaHook;

    bool IsInitialized() const { return isInitialized_; }
    bool isOnEditorMode() const { return isOnEditorMode_; }
    FarmObject* SelectedFarmObject() const { return selectedFarmObject_.get(); }

    PlacedMap& PlacedHarvestablesDictionary() { return placedHarvestables_; }
    PlacedMap& PlacedFlowersDictionary() { return placedFlowers_; }
    PlacedMap& PlacedTreesDictionary() { return placedTrees_; }

    void SetTileBase(engine::Vector2Int cell, TileRef tile);
    void SetTileBase(Cell cell, TileRef tile);
    TileRef GetTileBase(engine::Vector2Int cell) const;
    TileRef GetTileBase(Cell cell) const;

    // The rebuild of the saved farm; runs once the core managers have loaded.
    void InitializeFarm();

    // ---- tile selection and plots ----
    void SelectTilemapByFinger(engine::input::Finger* finger);
    void SelectTile(Cell cell);
    void DeselectCurrentTile();
    void PlowLandOnTile();
    // True when a saved plot was removed (the refund is paid only then).
    bool RecycleLandOnTile();
    void OpenInventoryOnTile();
    void ShowPlowableLand();
    void HidePlowableLand();
    void ShowEmptyLand();
    void HideEmptyLand();
    void HandlePlotPlaced(std::shared_ptr<PlotSaveData> plot);
    bool HandlePlotRemoved(const PlotSaveData& plot);
    // Names the scene's buttons call by, registered at start-up (the game's module list).
    static void RegisterInvokables();
    void RefreshPlotTiles();

    // ---- edit mode ----
    void SetHarvestableToMove(FarmObject* crop);
    void SetFlowerToMove(FarmObject* flower);
    void SetTreeToMove(FarmObject* tree);
    void SetDecorationToMove(FarmObject* decoration);
    void SetStandToMove(FarmObject* stand);
    void ExitEditMode();
    void AcceptMove();
    void CancelMove();
    // False when the cells refuse the move (nothing changes then).
    bool MoveFlower(Cell cell);
    bool MoveTree(Cell cell);
    bool MoveDecoration(Cell cell);
    void EnableSelectedFarmObject(bool on);
    void EnableSelectedTreeObject(bool on);
    void EnableSelectedDecorationObject(bool on);
    void RotateFurni();
    void RemoveSelectedFarmObject();
    void OnDeselectEvent();
    // Empties every slot and ends edit mode; the object picked up by a long press is no
    // longer on the farm.
    void ClearEditSelection();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnGameobjectPlaced(FarmObject* object);
    void OnGameobjectRemoved(FarmObject* object);
    void HandleGlobalButtonClick();
    void EnterEditMode(FarmObject* object, engine::Ref<FarmObject>& slot, Cell& start);
    void OpenPlotWindow(bool bareGround);
    void AnchorEditWindow(FarmObject* object);
    void PlayAt(const Feedback& feedback, Cell cell);
    engine::Vector3 CellWorld(Cell cell) const;
    bool InventoryShowing() const;
    void GoBackOneWindow();
    static void Rekey(PlacedMap& map, FarmObject* object, Cell from);
    // Moves a held crop, flower or tree to `cell` and re-files it in `placed`.
    bool MovePlanted(FarmObject* object, PlacedMap& placed, Cell cell);
    static void Forget(PlacedMap& map, FarmObject* object);

    PlacedMap placedHarvestables_;
    PlacedMap placedFlowers_;
    PlacedMap placedTrees_;
    engine::Ref<FarmObject> selectedFarmObject_;
    bool isInitialized_ = false;
    bool isOnEditorMode_ = false;
    bool subscribedToBuilder_ = false;
    bool waitingForManagers_ = false;
    // What the plot window charged for the plot being plowed: the price before it is counted.
    int32_t chargedPlotPrice_ = 0;
};

// On the farm ground: a finger selecting the ground becomes a tile selection.
class FarmTilemapSelectByFinger : public engine::MonoBehaviour {
public:
    FarmObjectSceneController::Tile2DContent Tile2DContentSelected =
        FarmObjectSceneController::Tile2DContent::Empty;
    void SelectByFinger(engine::input::Finger* finger);
};
