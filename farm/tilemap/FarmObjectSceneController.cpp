/*
 * Keeps the objects in the farm scene and the saved farm record in step. After the game has
 * loaded, InitializeFarm lays the plots, spawns the saved objects and only then subscribes to the
 * builder. From that point each placement or removal changes the record's lists and counters,
 * updates the cell maps for crops, flowers and trees, and ends in a Sync. Those maps are keyed by
 * the cell an object stands on, so a move has to go through Rekey and a removal through Forget.
 * Small helpers for tiles, effects and windows serve the selection and edit mode.
 */
#include "farm/tilemap/FarmObjectSceneController.h"

#include <algorithm>

#include "core/startup/GameController.h"
#include "engine/base/ResetRegistry.h"
#include "farm/menus/RearrangeUI.h"
#include "farm/objects/HarvestTimersManager.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObjectBuilder.h"
#include "farm/tilemap/FarmObjectSceneParts.h"
#include "presentation/windows/MenuController.h"
#include "presentation/windows/UIButton.h"

using TesseraFramework::MenuController;
using TesseraFramework::Tilemap2D::Tilemap2D;
using namespace farm_scene;

namespace {

// The reference lives inside the function, so it exists from the first use, and the reset action
// is registered just once with it. A reset clears the two hooks together with the instance, so
// neither is carried over into the next run.
engine::Ref<FarmObjectSceneController>& Shared() {
    static engine::Ref<FarmObjectSceneController> instance;
    static const bool registered = [] {
        engine::ResetRegistry::Register(engine::QualifiedTypeName<FarmObjectSceneController>(), [] {
            instance.reset();
            FarmObjectSceneController::ClaimAreaHook = nullptr;
            FarmObjectSceneController::OfferAreaHook = nullptr;
        });
        return true;
    }();
    (void)registered;
    return instance;
}

// Shared pointers compare by address, so this removes the very record the object holds and never
// another with equal contents. False means the record was not in the list.
bool RemoveByIdentity(FarmDataEntity::PlacedList& list,
                      const std::shared_ptr<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData>& record) {
    auto it = std::find(list.begin(), list.end(), record);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// Also compared by address: a record that is already listed is not added twice, while two separate
// records of the same kind both go in.
void AddOnce(FarmDataEntity::PlacedList& list,
             const std::shared_ptr<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData>& record) {
    if (std::find(list.begin(), list.end(), record) == list.end()) list.push_back(record);
}

}  // namespace

// The registered name must match the string that InitializeFarm passes to Invoke, since the
// delayed call is found by that name.
void FarmObjectSceneController::RegisterInvokables() {
    engine::MonoBehaviour::RegisterInvokable("RefreshPlotTiles",
                                             &FarmObjectSceneController::RefreshPlotTiles);
}

FarmObjectSceneController* FarmObjectSceneController::Instance() { return Shared().get(); }

// The controller that woke last is the one Instance returns.
void FarmObjectSceneController::Awake() { Shared() = this; }

void FarmObjectSceneController::OnEnable() {
    TesseraFramework::UIButton::OnButtonClickGlobalEvent +=
        engine::Delegate<void()>::Bind<&FarmObjectSceneController::HandleGlobalButtonClick>(this);
}

void FarmObjectSceneController::OnDisable() {
    TesseraFramework::UIButton::OnButtonClickGlobalEvent -=
        engine::Delegate<void()>::Bind<&FarmObjectSceneController::HandleGlobalButtonClick>(this);
}

// The farm record is needed to build the scene, so if loading is still under way the rebuild waits
// for OnFinishLoading.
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
    // Only a controller that did subscribe has something to undo, and the builder may already be
    // gone when the scene is torn down.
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
    // Without a map or its terrain the call does nothing.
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
    // Null can mean a missing map or terrain as well as a cell without a tile.
    return terrain != nullptr ? terrain->GetTile(cell) : nullptr;
}

// ---------------------------------------------------------------- rebuild and bookkeeping

void FarmObjectSceneController::InitializeFarm() {
    // Repeated calls return here; a second pass would spawn every saved object again and subscribe
    // twice.
    if (isInitialized_) return;
    waitingForManagers_ = false;
    FarmDataEntity& farm = FarmDataController::Instance()->MyFarmData();
    Tilemap2D* map = myTilemap2D.get();
    // Plots are laid before any object is spawned, so the map already knows the plot cells when
    // the crops arrive.
    for (const auto& plot : farm.Plots_SaveData) {
        if (!plot) continue;
        if (map != nullptr) map->PlaceContent(Flat(plot->OriginCoord()), Content::Plot);
        SetTileBase(Flat(plot->OriginCoord()), plotTile);
    }
    Invoke("RefreshPlotTiles", 0.3f);

    // Every crop writes its ripe moment back as it is laid: the table is saved once, after all.
    const HarvestTimersManager::DeferredSave oneTableWrite;
    // Keyed by the cell each object reports after spawning; if two shared a cell, the later one
    // would hold the entry.
    auto enter = [](PlacedMap& into, const std::vector<FarmObject*>& spawned) {
        for (FarmObject* object : spawned) into[object->OriginCoord()] = object;
    };
    enter(placedHarvestables_,
          SpawnTilemapGameobjectList(FarmObjectData::HARVESTABLE_POOL_KEY, farm.Harvestables_SaveData));
    enter(placedFlowers_, SpawnTilemapGameobjectList(FarmObjectData::FLOWER_POOL_KEY, farm.Flowers_SaveData));
    enter(placedTrees_, SpawnTilemapGameobjectList(FarmObjectData::TREE_POOL_KEY, farm.Trees_SaveData));
    // Decorations and stands have no cell map; they are tracked through the record's lists alone.
    SpawnTilemapGameobjectList(FarmObjectData::DECORATION_POOL_KEY, farm.Decorations_SaveData);
    SpawnTilemapGameobjectList(FarmObjectData::SALE_STAND_POOL_KEY, farm.FunctionalDecorations_SaveData);

    // Subscribed only after the saved objects are back. A placement event handled during the
    // rebuild would count them as new: a farm with five saved crops would gain five sown seeds on
    // every load.
    if (FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance()) {
        builder->OnGameobjectPlaced +=
            engine::Delegate<void(FarmObject*)>::Bind<&FarmObjectSceneController::OnGameobjectPlaced>(this);
        builder->OnGameobjectRemoved +=
            engine::Delegate<void(FarmObject*)>::Bind<&FarmObjectSceneController::OnGameobjectRemoved>(this);
        subscribedToBuilder_ = true;
    }
    // Set before the event, so a listener that calls InitializeFarm again returns at once.
    isInitialized_ = true;
    OnFinishInitialization.Invoke();
}

// Adds a newly placed object to the record under its kind. The list takes the same record the
// object holds, so later changes to the object reach the save without another copy.
void FarmObjectSceneController::OnGameobjectPlaced(FarmObject* object) {
    FarmDataController* owner = FarmDataController::Instance();
    FarmDataEntity& farm = owner->MyFarmData();
    const auto& record = object->MySaveData();
    // The event is only picked in the switch and raised after it, so listeners find the lists,
    // maps and counters already updated.
    engine::Event<void()>* raised = nullptr;
    switch (object->FarmObjectType()) {
        case FarmObjectDataType::Harvestable:
            // Always recorded: the map is keyed by where each crop stands now, so a crop sown on
            // a cell another crop has left is a new crop.
            AddOnce(farm.Harvestables_SaveData, record);
            placedHarvestables_[object->OriginCoord()] = object;
            // This total counts sowing and does not fall again when the plant is removed; flowers
            // and trees add to it too.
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
            // Decorations, fences and floors share one list, and only the current counters tell
            // them apart. The current figure falls on removal, the total does not: two fences
            // placed and one removed leave 1 current and 2 in total.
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
    // Saving comes after the listeners, so a change they make to the farm record goes out in the
    // same write. A kind without a case changes nothing but is still followed by a save.
    owner->Sync();
}

// The reverse of OnGameobjectPlaced: the record leaves its list, the map entry goes, and the
// current counters fall. The totals stay, because they describe everything the player has ever
// placed.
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

// Must be called after the object has its new cell, with the old one passed in. A crop moved from
// (2, 3) to (4, 3) loses the entry at (2, 3) and gets one at (4, 3).
void FarmObjectSceneController::Rekey(PlacedMap& map, FarmObject* object, Cell from) {
    auto it = map.find(from);
    // The old cell may meanwhile belong to another object, so the entry is erased only if it still
    // points to this one.
    if (it != map.end() && it->second.get() == object) map.erase(it);
    map[object->OriginCoord()] = object;
}

// Looks under the object's present cell first, which is the usual case, and checks identity so
// that a neighbour's entry is never erased.
void FarmObjectSceneController::Forget(PlacedMap& map, FarmObject* object) {
    auto it = map.find(object->OriginCoord());
    if (it != map.end() && it->second.get() == object) {
        map.erase(it);
        return;
    }
    // The object may still be filed under an earlier cell, so the whole map is searched for it
    // before giving up. An object found nowhere changes nothing.
    for (auto entry = map.begin(); entry != map.end(); ++entry) {
        if (entry->second.get() == object) {
            map.erase(entry);
            // Leaving at once matters: the erased iterator must not be advanced.
            return;
        }
    }
}

// ---------------------------------------------------------------- shared by selection and edit mode

engine::Vector3 FarmObjectSceneController::CellWorld(Cell cell) const {
    // The grid is asked first, then the terrain. With neither, the cell numbers themselves serve
    // as the position, so cell (3, 5) gives (3, 5, 0).
    if (const engine::tilemap::GridLayout* grid = farmGrid.get()) return grid->CellToWorld(cell);
    Tilemap2D* map = myTilemap2D.get();
    if (engine::tilemap::Tilemap* terrain = map != nullptr ? map->myTerrainTilemap.get() : nullptr)
        return terrain->CellToWorld(cell);
    return {static_cast<float>(cell.x), static_cast<float>(cell.y), 0.0f};
}

void FarmObjectSceneController::PlayAt(const Feedback& feedback, Cell cell) {
    engine::anim::FeedbackPlayer* player = feedback.get();
    if (player == nullptr) return;
    // The player is moved before it starts, so the effect begins at the given cell and not where
    // it last played.
    player->transform()->SetPosition(CellWorld(cell));
    player->PlayFeedbacks();
}

void FarmObjectSceneController::AnchorEditWindow(FarmObject* object) {
    // When the window cannot be found the call does nothing.
    if (RearrangeUI* window = Window<RearrangeUI>("Rearrange"))
        window->SetShowPosition(object->PositionReaUI);
}

bool FarmObjectSceneController::InventoryShowing() const { return WindowShowing("Inventory"); }

void FarmObjectSceneController::GoBackOneWindow() {
    // Without a menu controller there is no window to leave, and the call has no effect.
    if (MenuController* menus = Menus()) menus->GoBack();
}
