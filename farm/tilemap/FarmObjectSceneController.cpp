#include "farm/tilemap/FarmObjectSceneController.h"

#include <algorithm>

#include "core/startup/GameController.h"
#include "core/startup/GameData.h"
#include "core/util/TutorialState.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/wallet/CurrencyUI.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/storage/Resources.h"
#include "farm/menus/PlotInfoUI.h"
#include "farm/menus/RearrangeUI.h"
#include "farm/objects/HarvestTimersManager.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObjectBuilder.h"
#include "presentation/pools/FeedbackPoolObject.h"
#include "presentation/pools/FeedbacksKeys.h"
#include "presentation/pools/ParticleManager.h"
#include "presentation/pools/ParticleUIText.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/windows/MenuController.h"
#include "presentation/windows/UIButton.h"

using TesseraFramework::MenuController;
using TesseraFramework::Tilemap2D::HasAll;
using TesseraFramework::Tilemap2D::SharesAny;
using TesseraFramework::Tilemap2D::Tile2D;
using TesseraFramework::Tilemap2D::Tilemap2D;

namespace {

using Content = TesseraFramework::Tilemap2D::Tile2DContent;

engine::Ref<FarmObjectSceneController>& Shared() {
    static engine::Ref<FarmObjectSceneController> instance;
    static const bool registered = [] {
        engine::ResetRegistry::Register("FarmObjectSceneController", [] {
            instance.reset();
            FarmObjectSceneController::ClaimAreaHook = nullptr;
            FarmObjectSceneController::OfferAreaHook = nullptr;
        });
        return true;
    }();
    (void)registered;
    return instance;
}

constexpr engine::Vector2Int Flat(engine::Vector3Int cell) { return {cell.x, cell.y}; }
constexpr engine::Vector3Int Wide(engine::Vector2Int cell) { return {cell.x, cell.y, 0}; }

// Plot, furniture, floor or something growing: no new plot fits here.
bool Occupied(Content content) { return SharesAny(content, Content::CantPlacePlot); }

MenuController* Menus() { return engine::FindObjectOfType<MenuController>(); }

template <typename T>
T* Window(const char* id) {
    MenuController* menus = Menus();
    if (menus == nullptr || menus->menuWindowsDictionary.count(id) == 0) return nullptr;
    return dynamic_cast<T*>(menus->GetWindowByID(id));
}

bool WindowShowing(const char* id) {
    MenuController* menus = Menus();
    return menus != nullptr && menus->menuWindowsDictionary.count(id) != 0 && menus->IsWindowShowing(id);
}

std::shared_ptr<GameData> Balance() { return engine::Resources::Load<GameData>(GameData::ASSET_PATH); }

bool RemoveByIdentity(FarmDataEntity::PlacedList& list,
                      const std::shared_ptr<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData>& record) {
    auto it = std::find(list.begin(), list.end(), record);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

void AddOnce(FarmDataEntity::PlacedList& list,
             const std::shared_ptr<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData>& record) {
    if (std::find(list.begin(), list.end(), record) == list.end()) list.push_back(record);
}

bool PoolExists(std::string_view key) {
    PoolManager* pools = PoolManager::Instance();
    return pools != nullptr && pools->Pools.Contains(key);
}

const bool kInvokables = [] {
    engine::MonoBehaviour::RegisterInvokable("RefreshPlotTiles",
                                             &FarmObjectSceneController::RefreshPlotTiles);
    return true;
}();

}  // namespace

FarmObjectSceneController* FarmObjectSceneController::Instance() { return Shared().get(); }

void FarmObjectSceneController::Awake() {
    (void)kInvokables;
    Shared() = this;
}

void FarmObjectSceneController::OnEnable() {
    TesseraFramework::UIButton::OnButtonClickGlobalEvent +=
        engine::Delegate<void()>::Bind<&FarmObjectSceneController::HandleGlobalButtonClick>(this);
}

void FarmObjectSceneController::OnDisable() {
    TesseraFramework::UIButton::OnButtonClickGlobalEvent -=
        engine::Delegate<void()>::Bind<&FarmObjectSceneController::HandleGlobalButtonClick>(this);
}

void FarmObjectSceneController::Start() {
    GameController* game = GameController::Instance();
    if (game->FinishedLoading()) {
        InitializeFarm();
    } else {
        waitingForManagers_ = true;
        game->OnFinishLoading +=
            engine::Delegate<void()>::Bind<&FarmObjectSceneController::InitializeFarm>(this);
    }
}

void FarmObjectSceneController::OnDestroy() {
    if (subscribedToBuilder_) {
        if (FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance()) {
            builder->OnGameobjectPlaced -=
                engine::Delegate<void(FarmObject*)>::Bind<&FarmObjectSceneController::OnGameobjectPlaced>(
                    this);
            builder->OnGameobjectRemoved -=
                engine::Delegate<void(FarmObject*)>::Bind<&FarmObjectSceneController::OnGameobjectRemoved>(
                    this);
        }
    }
}

void FarmObjectSceneController::SetTileBase(engine::Vector2Int cell, TileRef tile) {
    SetTileBase(Wide(cell), std::move(tile));
}

void FarmObjectSceneController::SetTileBase(Cell cell, TileRef tile) {
    Tilemap2D* map = myTilemap2D.get();
    if (map == nullptr) return;
    if (engine::tilemap::Tilemap* terrain = map->myTerrainTilemap.get())
        terrain->SetTile(cell, std::move(tile));
}

FarmObjectSceneController::TileRef FarmObjectSceneController::GetTileBase(engine::Vector2Int cell) const {
    return GetTileBase(Wide(cell));
}

FarmObjectSceneController::TileRef FarmObjectSceneController::GetTileBase(Cell cell) const {
    Tilemap2D* map = myTilemap2D.get();
    engine::tilemap::Tilemap* terrain = map != nullptr ? map->myTerrainTilemap.get() : nullptr;
    return terrain != nullptr ? terrain->GetTile(cell) : nullptr;
}

// ---------------------------------------------------------------- rebuild and bookkeeping

void FarmObjectSceneController::InitializeFarm() {
    if (isInitialized_) return;
    waitingForManagers_ = false;
    FarmDataEntity& farm = FarmDataController::Instance()->MyFarmData();
    Tilemap2D* map = myTilemap2D.get();
    for (const auto& plot : farm.Plots_SaveData) {
        if (!plot) continue;
        if (map != nullptr) map->PlaceContent(Flat(plot->OriginCoord()), Content::Plot);
        SetTileBase(Flat(plot->OriginCoord()), plotTile);
    }
    Invoke("RefreshPlotTiles", 0.3f);

    // Every crop writes its ripe moment back as it is laid: the table is saved once, after all.
    const HarvestTimersManager::DeferredSave oneTableWrite;
    auto enter = [](PlacedMap& into, const std::vector<FarmObject*>& spawned) {
        for (FarmObject* object : spawned) into[object->OriginCoord()] = object;
    };
    enter(placedHarvestables_,
          SpawnTilemapGameobjectList(FarmObjectData::HARVESTABLE_POOL_KEY, farm.Harvestables_SaveData));
    enter(placedFlowers_, SpawnTilemapGameobjectList(FarmObjectData::FLOWER_POOL_KEY, farm.Flowers_SaveData));
    enter(placedTrees_, SpawnTilemapGameobjectList(FarmObjectData::TREE_POOL_KEY, farm.Trees_SaveData));
    SpawnTilemapGameobjectList(FarmObjectData::DECORATION_POOL_KEY, farm.Decorations_SaveData);
    SpawnTilemapGameobjectList(FarmObjectData::SALE_STAND_POOL_KEY, farm.FunctionalDecorations_SaveData);

    if (FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance()) {
        builder->OnGameobjectPlaced +=
            engine::Delegate<void(FarmObject*)>::Bind<&FarmObjectSceneController::OnGameobjectPlaced>(this);
        builder->OnGameobjectRemoved +=
            engine::Delegate<void(FarmObject*)>::Bind<&FarmObjectSceneController::OnGameobjectRemoved>(this);
        subscribedToBuilder_ = true;
    }
    isInitialized_ = true;
    OnFinishInitialization.Invoke();
}

void FarmObjectSceneController::OnGameobjectPlaced(FarmObject* object) {
    FarmDataController* owner = FarmDataController::Instance();
    FarmDataEntity& farm = owner->MyFarmData();
    const auto& record = object->MySaveData();
    engine::Event<void()>* raised = nullptr;
    switch (object->FarmObjectType()) {
        case FarmObjectDataType::Harvestable:
            // Always recorded: the map is keyed by where each crop stands now, so a crop sown on
            // a cell another crop has left is a new crop.
            AddOnce(farm.Harvestables_SaveData, record);
            placedHarvestables_[object->OriginCoord()] = object;
            ++farm.TotalSownSeedsCount;
            raised = &OnSownSeed;
            break;
        case FarmObjectDataType::Flower:
            AddOnce(farm.Flowers_SaveData, record);
            placedFlowers_[object->OriginCoord()] = object;
            ++farm.TotalSownSeedsCount;
            raised = &OnSownSeed;
            break;
        case FarmObjectDataType::Tree:
            AddOnce(farm.Trees_SaveData, record);
            placedTrees_[object->OriginCoord()] = object;
            ++farm.TotalSownSeedsCount;
            raised = &OnSownSeed;
            break;
        case FarmObjectDataType::Decoration:
            AddOnce(farm.Decorations_SaveData, record);
            ++farm.CurrentFarmFurnitureCount;
            ++farm.TotalPlacedDecorationsCount;
            raised = &OnDecorationPlaced;
            break;
        case FarmObjectDataType::Fence:
            AddOnce(farm.Decorations_SaveData, record);
            ++farm.CurrentFarmFencesCount;
            ++farm.TotalPlacedDecorationsCount;
            raised = &OnDecorationPlaced;
            break;
        case FarmObjectDataType::Floor:
            AddOnce(farm.Decorations_SaveData, record);
            ++farm.CurrentFarmFloorsCount;
            ++farm.TotalPlacedDecorationsCount;
            raised = &OnDecorationPlaced;
            break;
        case FarmObjectDataType::SaleStand:
            AddOnce(farm.FunctionalDecorations_SaveData, record);
            ++farm.CurrentFarmStandsCount;
            ++farm.TotalPlacedFunctionalDecorationsCount;
            raised = &OnFunctionalDecorationPlaced;
            break;
        default:
            break;
    }
    if (raised != nullptr) raised->Invoke();
    owner->Sync();
}

void FarmObjectSceneController::OnGameobjectRemoved(FarmObject* object) {
    FarmDataController* owner = FarmDataController::Instance();
    FarmDataEntity& farm = owner->MyFarmData();
    const auto& record = object->MySaveData();
    switch (object->FarmObjectType()) {
        case FarmObjectDataType::Harvestable:
            Forget(placedHarvestables_, object);
            RemoveByIdentity(farm.Harvestables_SaveData, record);
            break;
        case FarmObjectDataType::Flower:
            Forget(placedFlowers_, object);
            RemoveByIdentity(farm.Flowers_SaveData, record);
            break;
        case FarmObjectDataType::Tree:
            Forget(placedTrees_, object);
            RemoveByIdentity(farm.Trees_SaveData, record);
            break;
        case FarmObjectDataType::Decoration:
            RemoveByIdentity(farm.Decorations_SaveData, record);
            --farm.CurrentFarmFurnitureCount;
            break;
        case FarmObjectDataType::Fence:
            RemoveByIdentity(farm.Decorations_SaveData, record);
            --farm.CurrentFarmFencesCount;
            break;
        case FarmObjectDataType::Floor:
            RemoveByIdentity(farm.Decorations_SaveData, record);
            --farm.CurrentFarmFloorsCount;
            break;
        case FarmObjectDataType::SaleStand:
            RemoveByIdentity(farm.FunctionalDecorations_SaveData, record);
            --farm.CurrentFarmStandsCount;
            break;
        default:
            break;
    }
    owner->Sync();
}

void FarmObjectSceneController::Rekey(PlacedMap& map, FarmObject* object, Cell from) {
    auto it = map.find(from);
    if (it != map.end() && it->second.get() == object) map.erase(it);
    map[object->OriginCoord()] = object;
}

void FarmObjectSceneController::Forget(PlacedMap& map, FarmObject* object) {
    auto it = map.find(object->OriginCoord());
    if (it != map.end() && it->second.get() == object) {
        map.erase(it);
        return;
    }
    for (auto entry = map.begin(); entry != map.end(); ++entry) {
        if (entry->second.get() == object) {
            map.erase(entry);
            return;
        }
    }
}

// ---------------------------------------------------------------- selection and plots

void FarmObjectSceneController::HandleGlobalButtonClick() {
    if (IsTileSelected) DeselectCurrentTile();
}

void FarmTilemapSelectByFinger::SelectByFinger(engine::input::Finger* finger) {
    FarmObjectSceneController* scene = FarmObjectSceneController::Instance();
    if (scene == nullptr) return;
    scene->SelectTilemapByFinger(finger);
    Tile2DContentSelected = scene->TileContent;
}

void FarmObjectSceneController::SelectTilemapByFinger(engine::input::Finger* finger) {
    Tilemap2D* map = myTilemap2D.get();
    engine::tilemap::Tilemap* terrain = map != nullptr ? map->myTerrainTilemap.get() : nullptr;
    if (finger == nullptr || terrain == nullptr) return;
    SelectTile(terrain->WorldToCell(GetSelectTargetPosition(finger->screenPosition, 0.0f)));
}

void FarmObjectSceneController::SelectTile(Cell cell) {
    if (IsTileSelected) DeselectCurrentTile();
    rawCoordSelected = cell;
    CoordSelected = Flat(cell);
    Tilemap2D* map = myTilemap2D.get();
    if (map == nullptr || !map->ExistCoordInsideTilemap(CoordSelected)) return;
    TargetTile = map->GetTile(CoordSelected);
    const TilemapAreaState* area = TargetTile->TilemapUnlockableBlock.get();
    switch (TargetTile->UnlockState()) {
        case TilemapUnlockableState::Unlocking:
            return;
        case TilemapUnlockableState::Claimable:
            if (area != nullptr && ClaimAreaHook) ClaimAreaHook(*area);
            return;
        case TilemapUnlockableState::Unlocked:
            break;
        default:
            if (area != nullptr && OfferAreaHook) OfferAreaHook(*area);
            return;
    }
    TileContent = TargetTile->Content;
    if (isOnEditorMode_ && (!Occupied(TileContent) || TileContent == Content::Floor)) GoBackOneWindow();

    const bool freePlot = HasAll(TileContent, Content::Plot) && !HasAll(TileContent, Content::Harvestable);
    if (freePlot) {
        if (!isOnEditorMode_) {
            SetTileBase(CoordSelected, selectedPlotTile);
            IsTileSelected = true;
            OpenPlotWindow(false);
        } else if (FarmObject* crop = harvestableToMove.get()) {
            selectedFarmObject_ = crop;
            PlayAt(moveCropFeedback, rawCoordSelected);
            const Cell from = crop->OriginCoord();
            crop->MovePosition(Wide(CoordSelected), map);
            Rekey(placedHarvestables_, crop, from);
            ShowPlowableLand();
            SetTileBase(CoordSelected, plotTile);
            crop->CalculateMySpriteOffset();
            AnchorEditWindow(crop);
        }
        return;
    }
    // Bare, unlocked ground is where plowing starts: the plot window in its plow form.
    if (!isOnEditorMode_ && !Occupied(TileContent) &&
        !SharesAny(TileContent, Content::FenceHor | Content::FenceVert)) {
        SetTileBase(CoordSelected, selectedGrassTile);
        IsTileSelected = true;
        OpenPlotWindow(true);
    }
}

void FarmObjectSceneController::OpenPlotWindow(bool bareGround) {
    PlotInfoUI* window = Window<PlotInfoUI>("PlotInfo");
    if (window == nullptr) return;
    window->SetData(bareGround);
    Menus()->ShowWindow(window, true);
    window->SetButtonPosition(bareGround, CellWorld(rawCoordSelected));
}

void FarmObjectSceneController::DeselectCurrentTile() {
    if (!IsTileSelected) {
        engine::Debug::LogError("Cant deselect tile, no tile is selected now");
        return;
    }
    Tilemap2D* map = myTilemap2D.get();
    if (map == nullptr || !map->ExistCoordInsideTilemap(CoordSelected)) return;
    if (TargetTile != nullptr) TileContent = TargetTile->Content;
    SetTileBase(CoordSelected, Occupied(TileContent) ? plotTile : normalGrassTile);
    IsTileSelected = false;
}

void FarmObjectSceneController::PlowLandOnTile() {
    Tilemap2D* map = myTilemap2D.get();
    if (map == nullptr) return;
    std::shared_ptr<GameData> balance = Balance();
    // The price the plot window charged: the one before this plot is counted.
    const int32_t price = balance ? balance->GetNewPlotPrice() : 0;
    map->PlaceContent(CoordSelected, Content::Plot);
    HandlePlotPlaced(std::make_shared<PlotSaveData>(Wide(CoordSelected)));
    const engine::Vector3 at = CellWorld(rawCoordSelected);
    if (ParticleManager* particles = ParticleManager::instance();
        particles != nullptr && PoolExists(PoolKeys::UITextParticleKey)) {
        if (engine::GameObject* text =
                particles->GenerateUIParticle(std::string(PoolKeys::UITextParticleKey), at, 1.0f)) {
            if (auto* label = text->GetComponent<ParticleUIText>()) {
                label->SetAmountText(-price);
                label->FadeText(1.0f);
            }
        }
    }
    if (PoolExists(FeedbacksKeys::PlowFeedbackKey)) {
        engine::GameObject* effect =
            PoolManager::Instance()->Pools[FeedbacksKeys::PlowFeedbackKey].Spawn().get();
        if (effect != nullptr) {
            effect->transform()->SetPosition(at);
            if (auto* pooled = effect->GetComponent<FeedbackPoolObject>()) {
                engine::Ref<engine::anim::FeedbackPlayer> player = pooled->feedback;
                Invoke(engine::Delegate<void()>::Bind(this,
                                                      [player] {
                                                          if (player) player->PlayFeedbacks();
                                                      }),
                       0.1f);
            }
        }
    }
    DeselectCurrentTile();
}

bool FarmObjectSceneController::RecycleLandOnTile() {
    Tilemap2D* map = myTilemap2D.get();
    if (map == nullptr) return false;
    const engine::Vector2Int cells[] = {CoordSelected};
    map->RemoveContent(cells, Content::Plot);
    PlayAt(recycleFeedback, rawCoordSelected);
    const bool removed = HandlePlotRemoved(PlotSaveData(Wide(CoordSelected)));
    ParticleManager* particles = ParticleManager::instance();
    if (particles != nullptr && PoolExists("UICoinParticle")) {
        particles->SpawnBunchOfUIParticles(5, "UICoinParticle", CellWorld(rawCoordSelected),
                                           ParticleManager::Action([] {
                                               if (CurrencyUI* counter = CurrencyUI::instance())
                                                   counter->PlayAddCoinsFeedback();
                                           }));
    }
    DeselectCurrentTile();
    return removed;
}

void FarmObjectSceneController::OpenInventoryOnTile() {
    if (IsTileSelected) DeselectCurrentTile();
}

void FarmObjectSceneController::HandlePlotPlaced(std::shared_ptr<PlotSaveData> plot) {
    FarmDataController* owner = FarmDataController::Instance();
    FarmDataEntity& farm = owner->MyFarmData();
    farm.Plots_SaveData.push_back(std::move(plot));
    ++farm.CurrentFarmPlotsCount;
    OnPlotPlaced.Invoke();
    owner->Sync();
}

bool FarmObjectSceneController::HandlePlotRemoved(const PlotSaveData& plot) {
    FarmDataController* owner = FarmDataController::Instance();
    FarmDataEntity& farm = owner->MyFarmData();
    const engine::Vector3Int at = plot.OriginCoord();
    // Plots laid by the starting farm may carry a z of their own: those match on x and y.
    auto it = std::find_if(farm.Plots_SaveData.begin(), farm.Plots_SaveData.end(), [&](const auto& saved) {
        if (!saved) return false;
        const engine::Vector3Int cell = saved->OriginCoord();
        return cell.z != 0 ? cell.x == at.x && cell.y == at.y : cell == at;
    });
    if (it == farm.Plots_SaveData.end()) return false;
    farm.Plots_SaveData.erase(it);
    --farm.CurrentFarmPlotsCount;
    owner->Sync();
    OnPlotRemoved.Invoke();
    return true;
}

void FarmObjectSceneController::ShowPlowableLand() {
    Tilemap2D* map = myTilemap2D.get();
    FarmDataEntity& farm = FarmDataController::Instance()->MyFarmData();
    if (map == nullptr || farm.Plots_SaveData.empty()) return;
    for (const auto& plot : farm.Plots_SaveData) {
        if (!plot) continue;  // a damaged save's empty entry: the farm was laid without it
        const Content content = map->GetContent(Flat(plot->OriginCoord()));
        if (content != Content::Empty && !SharesAny(content, Content::CantPlantCrop))
            SetTileBase(Flat(plot->OriginCoord()), selectedPlotTile);
    }
}

void FarmObjectSceneController::HidePlowableLand() {
    Tilemap2D* map = myTilemap2D.get();
    if (map == nullptr) return;
    for (const auto& plot : FarmDataController::Instance()->MyFarmData().Plots_SaveData)
        if (plot && Occupied(map->GetContent(Flat(plot->OriginCoord()))))
            SetTileBase(Flat(plot->OriginCoord()), plotTile);
}

void FarmObjectSceneController::ShowEmptyLand() {
    if (Tilemap2D* map = myTilemap2D.get()) {
        for (const auto& [cell, tile] : map->UnlockedTilemapTiles())
            if (!Occupied(tile->Content)) SetTileBase(cell, selectedGrassTile);
    }
    OnEnterEditMode.Invoke();
}

void FarmObjectSceneController::HideEmptyLand() {
    if (Tilemap2D* map = myTilemap2D.get()) {
        for (const auto& [cell, tile] : map->UnlockedTilemapTiles())
            if (!HasAll(tile->Content, Content::Plot)) SetTileBase(cell, normalGrassTile);
    }
    OnExitEditMode.Invoke();
}

void FarmObjectSceneController::RefreshPlotTiles() {
    Tilemap2D* map = myTilemap2D.get();
    FarmDataEntity& farm = FarmDataController::Instance()->MyFarmData();
    if (map == nullptr || farm.Plots_SaveData.empty()) return;
    for (const auto& plot : farm.Plots_SaveData) {
        if (!plot) continue;
        const Content content = map->GetContent(Flat(plot->OriginCoord()));
        if (content == Content::Plot || content == (Content::Plot | Content::Harvestable) ||
            !Occupied(content))
            SetTileBase(Flat(plot->OriginCoord()), plotTile);
    }
}

// ---------------------------------------------------------------- edit mode

void FarmObjectSceneController::EnterEditMode(FarmObject* object, engine::Ref<FarmObject>& slot,
                                              Cell& start) {
    slot = object;
    selectedFarmObject_ = object;
    start = object->OriginCoord();
    isOnEditorMode_ = true;
    OnEnterEditMode.Invoke();
}

void FarmObjectSceneController::SetHarvestableToMove(FarmObject* crop) {
    EnterEditMode(crop, harvestableToMove, OriginalHarvestablePosition);
}

void FarmObjectSceneController::SetFlowerToMove(FarmObject* flower) {
    flower->UpdateGameobjectSprite();
    EnterEditMode(flower, flowerToMove, OriginalFlowerPosition);
}

void FarmObjectSceneController::SetTreeToMove(FarmObject* tree) {
    tree->CalculateMySpriteOffset();
    EnterEditMode(tree, treeToMove, OriginalTreePosition);
}

void FarmObjectSceneController::SetDecorationToMove(FarmObject* decoration) {
    EnterEditMode(decoration, decorationToMove, OriginalDecorationPosition);
}

void FarmObjectSceneController::SetStandToMove(FarmObject* stand) {
    EnterEditMode(stand, standToMove, OriginalStandPosition);
}

void FarmObjectSceneController::ExitEditMode() {
    isOnEditorMode_ = false;
    OnExitEditMode.Invoke();
}

void FarmObjectSceneController::ClearEditSelection() {
    harvestableToMove.reset();
    flowerToMove.reset();
    treeToMove.reset();
    decorationToMove.reset();
    standToMove.reset();
    selectedFarmObject_.reset();
    if (isOnEditorMode_) ExitEditMode();
}

engine::Vector3 FarmObjectSceneController::CellWorld(Cell cell) const {
    if (const engine::tilemap::GridLayout* grid = farmGrid.get()) return grid->CellToWorld(cell);
    Tilemap2D* map = myTilemap2D.get();
    if (engine::tilemap::Tilemap* terrain = map != nullptr ? map->myTerrainTilemap.get() : nullptr)
        return terrain->CellToWorld(cell);
    return {static_cast<float>(cell.x), static_cast<float>(cell.y), 0.0f};
}

void FarmObjectSceneController::PlayAt(const Feedback& feedback, Cell cell) {
    engine::anim::FeedbackPlayer* player = feedback.get();
    if (player == nullptr) return;
    player->transform()->SetPosition(CellWorld(cell));
    player->PlayFeedbacks();
}

void FarmObjectSceneController::AnchorEditWindow(FarmObject* object) {
    if (RearrangeUI* window = Window<RearrangeUI>("Rearrange"))
        window->SetShowPosition(object->PositionReaUI);
}

bool FarmObjectSceneController::InventoryShowing() const { return WindowShowing("Inventory"); }

void FarmObjectSceneController::GoBackOneWindow() {
    if (MenuController* menus = Menus()) menus->GoBack();
}

bool FarmObjectSceneController::MoveFlower(Cell cell) {
    FarmObject* object = flowerToMove ? flowerToMove.get() : harvestableToMove.get();
    if (object == nullptr) return false;
    // Tested for what the object puts on the cells, as the drag that offered the cell tested it:
    // a crop or flower goes on a free plot. (The furniture rule refuses every plot, and its
    // pass on bare ground left the object standing on a cell that recorded nothing.)
    if (!object->CanBeMoveOnPosition(object->GetCoordsByPosition(cell), object->TileContent())) return false;
    PlayAt(moveFurniFeedback, cell);
    object->EnableHarvestableObject(true);
    const Cell from = object->OriginCoord();
    object->MovePosition(cell, myTilemap2D.get());
    Rekey(object->FarmObjectType() == FarmObjectDataType::Harvestable ? placedHarvestables_ : placedFlowers_,
          object, from);
    ShowEmptyLand();
    SetTileBase(cell, normalGrassTile);
    object->CalculateMySpriteOffset();
    AnchorEditWindow(object);
    return true;
}

bool FarmObjectSceneController::MoveTree(Cell cell) {
    FarmObject* tree = treeToMove.get();
    if (tree == nullptr) return false;
    // As a flower's: tested for the tree's own content, as the drag tested it.
    if (!tree->CanBeMoveOnPosition(tree->GetCoordsByPosition(cell), tree->TileContent())) return false;
    PlayAt(moveFurniFeedback, cell);
    tree->EnableHarvestableObject(true);
    const Cell from = tree->OriginCoord();
    tree->MovePosition(cell, myTilemap2D.get());
    Rekey(placedTrees_, tree, from);
    ShowEmptyLand();
    SetTileBase(cell, normalGrassTile);
    tree->CalculateMySpriteOffset();
    AnchorEditWindow(tree);
    return true;
}

bool FarmObjectSceneController::MoveDecoration(Cell cell) {
    FarmObject* decoration = decorationToMove.get();
    Tilemap2D* map = myTilemap2D.get();
    if (decoration == nullptr || map == nullptr) return false;
    // The drag turns a copy of the record; the direction it fitted in comes back with the move.
    const auto start = decoration->Direction();
    auto direction = start;
    FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance();
    if (FarmObject* copy = builder != nullptr ? builder->DraggingGameobject() : nullptr;
        copy != nullptr && copy != decoration)
        direction = copy->Direction();
    decoration->Direction(direction);
    const auto cells = decoration->GetCoordsByPosition(cell);
    decoration->Direction(start);
    if (!map->CanPlaceContent(cells, Content::Forniture)) return false;
    PlayAt(moveFurniFeedback, cell);
    if (direction == start) {
        decoration->MovePosition(cell, map);
    } else {
        map->RemoveContent(decoration->MyCoords(), decoration->TileContent());
        decoration->Direction(direction);
        decoration->SetState(TesseraFramework::Tilemap2D::Tilemap2D_GO_State::None);
        decoration->Place(cell, map,
                          TesseraFramework::Tilemap2D::Tilemap2D_Gameobject::DropObjectState::ByMoving);
        decoration->UpdateGameobjectSprite();
    }
    decoration->SetVisible(true);
    ShowEmptyLand();
    SetTileBase(cell, normalGrassTile);
    decoration->CalculateMySpriteOffset();
    if (!tutorial_state::IsFinished() && decoration->IsFurniInTheCorrectPlaceForTutorial()) {
        GoBackOneWindow();
        AcceptMove();
        FarmDataController::Instance()->Sync();
        return true;
    }
    AnchorEditWindow(decoration);
    FarmDataController::Instance()->Sync();
    return true;
}

void FarmObjectSceneController::EnableSelectedFarmObject(bool on) {
    FarmObject* object = flowerToMove ? flowerToMove.get() : harvestableToMove.get();
    if (object != nullptr) object->EnableHarvestableObject(on);
}

void FarmObjectSceneController::EnableSelectedTreeObject(bool on) {
    if (FarmObject* tree = treeToMove.get()) tree->EnableHarvestableObject(on);
}

void FarmObjectSceneController::EnableSelectedDecorationObject(bool on) {
    if (FarmObject* decoration = decorationToMove.get()) decoration->SetVisible(on);
}

void FarmObjectSceneController::RotateFurni() {
    FarmDataController* owner = FarmDataController::Instance();
    Tilemap2D* map = myTilemap2D.get();
    if (FarmObject* decoration = decorationToMove.get()) {
        HideEmptyLand();
        owner->Sync();
        const Tile2D* tile = map != nullptr ? map->GetTile(Flat(decoration->OriginCoord())) : nullptr;
        const TilemapUnlockableState state =
            tile != nullptr ? tile->UnlockState() : TilemapUnlockableState::Locked;
        if (state == TilemapUnlockableState::Locked) return;
        if (state == TilemapUnlockableState::Unlocked) {
            decoration->TurnRight();
            owner->Sync();
            ShowEmptyLand();
        }
    }
    if (FarmObject* stand = standToMove.get()) {
        HideEmptyLand();
        owner->Sync();
        stand->TurnRight();
        owner->Sync();
        ShowEmptyLand();
    }
}

void FarmObjectSceneController::RemoveSelectedFarmObject() {
    FarmObject* selected = selectedFarmObject_.get();
    if (selected == nullptr) return;
    engine::Ref<FarmObject>* slot = nullptr;
    switch (selected->FarmObjectType()) {
        case FarmObjectDataType::Decoration:
        case FarmObjectDataType::Fence:
        case FarmObjectDataType::Floor:
            slot = &decorationToMove;
            break;
        case FarmObjectDataType::Flower:
        case FarmObjectDataType::Harvestable:
            slot = &flowerToMove;
            break;
        case FarmObjectDataType::Tree:
            slot = &treeToMove;
            break;
        default:
            break;
    }
    if (slot != nullptr && *slot) {
        FarmObject* removed = slot->get();
        // The kind's own removal gives the item back and ends its timers.
        removed->Remove();
        slot->reset();
        selectedFarmObject_.reset();
    }
    InventoryDataController::Instance()->Sync();
}

void FarmObjectSceneController::OnDeselectEvent() {
    FarmObject* selected = selectedFarmObject_.get();
    FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance();
    if (selected == nullptr || builder == nullptr || !builder->IsDraggingObject()) return;
    std::shared_ptr<FarmObjectData> data = selected->FarmData();
    builder->Drop(data ? data->MyPoolKey() : builder->myPoolKey);
}

void FarmObjectSceneController::AcceptMove() {
    if (FarmObject* crop = harvestableToMove.get()) {
        if (engine::anim::FeedbackPlayer* feedback = confirmMoveCropFeedback.get()) {
            crop->CalculateMySpriteOffset();
            feedback->transform()->SetPosition(crop->SpriteOffsetPoint());
            feedback->PlayFeedbacks();
        }
    }
    harvestableToMove.reset();
    engine::anim::FeedbackPlayer* confirm = confirmMoveFurniFeedback.get();
    if (FarmObject* flower = flowerToMove.get(); flower != nullptr && confirm != nullptr) {
        confirm->transform()->SetPosition(flower->transform()->position());
        confirm->PlayFeedbacks();
    }
    flowerToMove.reset();
    if (FarmObject* tree = treeToMove.get(); tree != nullptr && confirm != nullptr) {
        tree->CalculateMySpriteOffset();
        confirm->transform()->SetPosition(tree->SpriteOffsetPoint());
        confirm->PlayFeedbacks();
    }
    treeToMove.reset();
    if (FarmObject* decoration = decorationToMove.get(); decoration != nullptr && confirm != nullptr) {
        if (decoration->FarmObjectType() == FarmObjectDataType::Fence)
            decoration->CalculateFenceSpriteOffset();
        else
            decoration->CalculateMySpriteOffset();
        confirm->transform()->SetPosition(decoration->SpriteOffsetPoint());
        confirm->PlayFeedbacks();
    }
    decorationToMove.reset();
    if (FarmObject* stand = standToMove.get(); stand != nullptr && confirm != nullptr) {
        stand->CalculateMySpriteOffset();
        confirm->transform()->SetPosition(stand->SpriteOffsetPoint());
        confirm->PlayFeedbacks();
    }
    standToMove.reset();
    if (!InventoryShowing()) {
        HideEmptyLand();
        isOnEditorMode_ = false;
        OnExitEditMode.Invoke();
    }
    selectedFarmObject_.reset();
    FarmDataController::Instance()->Sync();
}

void FarmObjectSceneController::CancelMove() {
    Tilemap2D* map = myTilemap2D.get();
    auto back = [&](FarmObject* object, Cell start, PlacedMap* keyed) {
        const Cell from = object->OriginCoord();
        object->MovePosition(start, map);
        if (keyed != nullptr) Rekey(*keyed, object, from);
    };
    if (FarmObject* flower = flowerToMove.get()) {
        back(flower, OriginalFlowerPosition,
             flower->FarmObjectType() == FarmObjectDataType::Harvestable ? &placedHarvestables_
                                                                         : &placedFlowers_);
        SetTileBase(OriginalFlowerPosition, normalGrassTile);
        flowerToMove.reset();
        HideEmptyLand();
    }
    if (FarmObject* crop = harvestableToMove.get()) {
        if (crop->FarmObjectType() == FarmObjectDataType::Harvestable) {
            back(crop, OriginalHarvestablePosition, &placedHarvestables_);
            SetTileBase(OriginalHarvestablePosition, plotTile);
            harvestableToMove.reset();
            HidePlowableLand();
        } else if (crop->FarmObjectType() == FarmObjectDataType::Flower) {
            back(crop, OriginalHarvestablePosition, &placedFlowers_);
            SetTileBase(OriginalHarvestablePosition, normalGrassTile);
            harvestableToMove.reset();
            HideEmptyLand();
        }
    }
    if (FarmObject* tree = treeToMove.get()) {
        back(tree, OriginalTreePosition, &placedTrees_);
        SetTileBase(OriginalTreePosition, normalGrassTile);
        treeToMove.reset();
        HideEmptyLand();
    }
    if (FarmObject* decoration = decorationToMove.get()) {
        back(decoration, OriginalDecorationPosition, nullptr);
        if (decoration->FarmObjectType() != FarmObjectDataType::Fence)
            SetTileBase(OriginalDecorationPosition, normalGrassTile);
        decorationToMove.reset();
        HideEmptyLand();
    }
    if (FarmObject* stand = standToMove.get()) {
        back(stand, OriginalStandPosition, nullptr);
        SetTileBase(OriginalStandPosition, normalGrassTile);
        standToMove.reset();
        HideEmptyLand();
    }
    if (WindowShowing("Rearrange")) GoBackOneWindow();
    selectedFarmObject_.reset();
    FarmDataController::Instance()->Sync();
}
