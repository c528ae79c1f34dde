// The farm scene controller's taps on the ground: selecting a cell, the plot window, plowing and
// recycling plots, and the land highlights.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "core/startup/GameData.h"
#include "economy/wallet/CurrencyUI.h"
#include "engine/base/Debug.h"
#include "engine/storage/Resources.h"
#include "farm/menus/PlotInfoUI.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "farm/tilemap/FarmObjectSceneParts.h"
#include "presentation/pools/FeedbackPoolObject.h"
#include "presentation/pools/FeedbacksKeys.h"
#include "presentation/pools/ParticleManager.h"
#include "presentation/pools/ParticleUIText.h"
#include "presentation/pools/PoolKeys.h"

using TesseraFramework::Tilemap2D::HasAll;
using TesseraFramework::Tilemap2D::SharesAny;
using TesseraFramework::Tilemap2D::Tilemap2D;
using namespace farm_scene;

namespace {

// Handles taps on the farm ground. A finger's screen point becomes a cell, SelectTile reads that
// cell's unlock state and content, and the tap goes on to an area hook, the plot window or the
// move of a held crop. The choice is kept in fields such as CoordSelected, TargetTile and
// IsTileSelected, which plowing and recycling rely on, so a cell must be selected first; both
// finish by deselecting it. A plot exists twice, as content on the map and as an entry in the farm
// record, and the two have to change together. The highlight methods repaint tiles from that data.
std::shared_ptr<GameData> Balance() { return engine::Resources::Load<GameData>(GameData::ASSET_PATH); }

// Asked before a pool is used. A missing pool manager counts as a missing pool, so the effect is
// left out and the plot work still completes.
bool PoolExists(std::string_view key) {
    PoolManager* pools = PoolManager::Instance();
    return pools != nullptr && pools->Pools.Contains(key);
}

}  // namespace

void FarmObjectSceneController::HandleGlobalButtonClick() {
    // Tested first because DeselectCurrentTile logs an error when nothing is selected, and a
    // button may be clicked at such a time.
    if (IsTileSelected) DeselectCurrentTile();
}

void FarmTilemapSelectByFinger::SelectByFinger(engine::input::Finger* finger) {
    FarmObjectSceneController* scene = FarmObjectSceneController::Instance();
    if (scene == nullptr) return;
    scene->SelectTilemapByFinger(finger);
    // TileContent is read anew only when a tap reaches unlocked ground or ends an earlier
    // selection; after other taps this copies the value it already had.
    Tile2DContentSelected = scene->TileContent;
}

void FarmObjectSceneController::SelectTilemapByFinger(engine::input::Finger* finger) {
    Tilemap2D* map = myTilemap2D.get();
    engine::tilemap::Tilemap* terrain = map != nullptr ? map->myTerrainTilemap.get() : nullptr;
    if (finger == nullptr || terrain == nullptr) return;
    SelectTile(terrain->WorldToCell(GetSelectTargetPosition(finger->screenPosition, 0.0f)));
}

void FarmObjectSceneController::SelectTile(Cell cell) {
    // Must come before the coordinates are overwritten: deselecting repaints CoordSelected, and
    // with the new cell already in it the old one would stay highlighted.
    if (IsTileSelected) DeselectCurrentTile();
    rawCoordSelected = cell;
    CoordSelected = Flat(cell);
    Tilemap2D* map = myTilemap2D.get();
    if (map == nullptr || !map->ExistCoordInsideTilemap(CoordSelected)) return;
    TargetTile = map->GetTile(CoordSelected);
    const TilemapAreaState* area = TargetTile->TilemapUnlockableBlock.get();
    // Only unlocked ground goes on to plots. A claimable area is passed to the claim hook, one
    // that is unlocking ignores the tap, and the remaining states go to the offer hook, whose
    // answer is not used. A hook that is not installed makes the tap do nothing.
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
    // Floor counts as occupied, so it needs its own test here. The comparison is exact: floor
    // sharing the cell with other content does not match.
    if (isOnEditorMode_ && (!Occupied(TileContent) || TileContent == Content::Floor)) GoBackOneWindow();

    // A plot is free while nothing harvestable is on it: Plot alone passes, Plot with Harvestable
    // does not.
    const bool freePlot = HasAll(TileContent, Content::Plot) && !HasAll(TileContent, Content::Harvestable);
    if (freePlot) {
        if (!isOnEditorMode_) {
            SetTileBase(CoordSelected, selectedPlotTile);
            IsTileSelected = true;
            OpenPlotWindow(false);
        } else if (FarmObject* crop = harvestableToMove.get()) {
            // In edit mode the tap moves the held crop. IsTileSelected stays false on this path,
            // so no later deselect will repaint the cell.
            selectedFarmObject_ = crop;
            PlayAt(moveCropFeedback, rawCoordSelected);
            const Cell from = crop->OriginCoord();
            crop->MovePosition(Wide(CoordSelected), map);
            Rekey(placedHarvestables_, crop, from);
            ShowPlowableLand();
            // ShowPlowableLand marks the plots still open to a crop. The crop's new cell may carry
            // a highlight from an earlier pass, so it is set to the plain plot tile afterwards.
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

// The window gets its data before it is shown and its button position after. If the window is not
// found, the tile stays selected and highlighted.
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
    // The content is read again because it may have changed since the tap. A bare cell that was
    // plowed now holds Plot and gets the plot tile below; a recycled plot no longer holds it and,
    // with nothing else there, gets grass.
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
    // The map is marked before the record is changed, so listeners of OnPlotPlaced already find
    // the plot on the map.
    map->PlaceContent(CoordSelected, Content::Plot);
    HandlePlotPlaced(std::make_shared<PlotSaveData>(Wide(CoordSelected)));
    const engine::Vector3 at = CellWorld(rawCoordSelected);
    if (ParticleManager* particles = ParticleManager::instance();
        particles != nullptr && PoolExists(PoolKeys::UITextParticleKey)) {
        if (engine::GameObject* text =
                particles->GenerateUIParticle(std::string(PoolKeys::UITextParticleKey), at, 1.0f)) {
            if (auto* label = text->GetComponent<ParticleUIText>()) {
                // This only displays the amount, a price of 50 being handed over as -50; no
                // currency is taken in this method.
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
                // The player is held by the delayed call and tested again when it runs, as it may
                // be gone 0.1 seconds later.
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

// Content is taken off the map and the effects play whether or not a saved plot matches. Only the
// returned value tells the caller that an entry was removed.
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

// The list and CurrentFarmPlotsCount have to change together, here and in HandlePlotRemoved. The
// event is raised before the sync, whereas a removal syncs first and raises its event afterwards.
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
        // A search for (3, 5, 0) finds a saved (3, 5, 2) by x and y alone, while a saved entry
        // with z 0 has to match in full. Null entries are passed over.
        if (!saved) return false;
        const engine::Vector3Int cell = saved->OriginCoord();
        return cell.z != 0 ? cell.x == at.x && cell.y == at.y : cell == at;
    });
    // With no match the count, the record and the listeners are left untouched. Otherwise one
    // entry goes, the first that matched.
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
        // Empty is ruled out on its own, so a saved plot whose cell holds no content on the map is
        // not offered to a crop.
        if (content != Content::Empty && !SharesAny(content, Content::CantPlantCrop))
            SetTileBase(Flat(plot->OriginCoord()), selectedPlotTile);
    }
}

// Puts the plain plot tile back on saved plots whose cell is still occupied on the map. Unlike
// HideEmptyLand it raises no event.
void FarmObjectSceneController::HidePlowableLand() {
    Tilemap2D* map = myTilemap2D.get();
    if (map == nullptr) return;
    for (const auto& plot : FarmDataController::Instance()->MyFarmData().Plots_SaveData)
        if (plot && Occupied(map->GetContent(Flat(plot->OriginCoord()))))
            SetTileBase(Flat(plot->OriginCoord()), plotTile);
}

// Raises OnEnterEditMode on each call, even without a map, and leaves isOnEditorMode_ alone. Moves
// call this again and again, so listeners must bear repeats.
void FarmObjectSceneController::ShowEmptyLand() {
    if (Tilemap2D* map = myTilemap2D.get()) {
        for (const auto& [cell, tile] : map->UnlockedTilemapTiles())
            if (!Occupied(tile->Content)) SetTileBase(cell, selectedGrassTile);
    }
    OnEnterEditMode.Invoke();
}

void FarmObjectSceneController::HideEmptyLand() {
    if (Tilemap2D* map = myTilemap2D.get()) {
        // Resets more cells than ShowEmptyLand marks: a cell highlighted while bare and since
        // filled by a moved object still returns to grass. Cells with a plot are left alone, or
        // their plot tile would be lost.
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
        // The first two comparisons are exact, so an occupied cell where Plot is joined by
        // anything but Harvestable keeps its present tile. A saved plot on an unoccupied cell is
        // painted as a plot too.
        if (content == Content::Plot || content == (Content::Plot | Content::Harvestable) ||
            !Occupied(content))
            SetTileBase(Flat(plot->OriginCoord()), plotTile);
    }
}
