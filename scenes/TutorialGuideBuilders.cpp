#include "scenes/TutorialGuideBuilders.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/startup/GameData.h"
#include "economy/inventory/InventoryFarmObjectItem.h"
#include "economy/inventory/InventoryFarmObjectsContainer.h"
#include "economy/inventory/InventoryUI.h"
#include "economy/stores/MainStoreBuyButtons.h"
#include "economy/stores/MainStoreBuyItemUI.h"
#include "economy/stores/MainStoreUI.h"
#include "economy/stores/SeedStoreManager.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"
#include "engine/storage/Resources.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "farm/areas/TilemapUnlockableBlock.h"
#include "farm/objects/DecorationObject.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObjectBuilder.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "farm/tilemap/Tile2D.h"
#include "farm/tilemap/Tilemap2D.h"
#include "presentation/windows/MenuController.h"
#include "progression/levels/NewLevelUI.h"
#include "progression/tutorial/ActivateByCondition.h"
#include "progression/tutorial/DragHandPath.h"
#include "progression/tutorial/DragHandTutorialManager.h"
#include "progression/tutorial/FocusIfNotVisibleByCondition.h"
#include "progression/tutorial/GuideTarget.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "progression/tutorial/TutorialDirtController.h"
#include "progression/tutorial/UnmaskCutout.h"
#include "progression/tutorial/UnmaskUIController.h"
#include "scenes/FarmObjectBuilders.h"
#include "scenes/Theme.h"
#include "scenes/TutorialBuilders.h"
#include "scenes/UiBuildParts.h"
#include "selling/customers/CustomerBehavior.h"
#include "selling/customers/CustomerLocations.h"
#include "selling/customers/CustomersManager.h"
#include "selling/rewards/MailboxController.h"
#include "selling/salebox/SaleBoxUI.h"
#include "selling/salebox/SaleBox_AvailableItem.h"
#include "selling/salebox/SaleboxContainer.h"
#include "selling/stands/SaleStandObject.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2Int;
using TesseraFramework::Tutorial::Conditional;
namespace ui = engine::ui;

// Over the windows and popups, under the screen's fades between places.
constexpr int kGuidanceSortingOrder = 100;

// ---- where things are ----

// The first component of the kind in the scene being built (inactive ones too): it is not loaded
// yet, so the usual searches do not see its objects.
template <class T>
T* InSceneOf(const GameObject* built) {
    for (GameObject* root : built->scene().GetRootGameObjects())
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

// A cell's box in the world: the farm's isometric grid of 1 x 0.5 cells, cell (0, 0) at the origin.
Rect CellBox(Vector2Int cell) {
    const float x = (cell.x - cell.y) * 0.5f, y = (cell.x + cell.y + 1) * 0.25f;
    return {x - 0.5f, y - 0.25f, 1.0f, 0.5f};
}

// The box round a few cells, where the farm draws them.
std::optional<Rect> CellsBox(const std::vector<Vector2Int>& cells) {
    if (cells.empty()) return std::nullopt;
    FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance();
    engine::tilemap::Tilemap* terrain =
        builder != nullptr && builder->myTilemap2D ? builder->myTilemap2D->myTerrainTilemap.get() : nullptr;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vector2Int cell : cells) {
        Rect box = CellBox(cell);
        if (terrain != nullptr)
            box.SetCenter(engine::Vector2(terrain->GetCellCenterWorld({cell.x, cell.y, 0})));
        x0 = std::min(x0, box.xMin());
        y0 = std::min(y0, box.yMin());
        x1 = std::max(x1, box.xMax());
        y1 = std::max(y1, box.yMax());
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

GuideTarget Found(std::function<GameObject*()> find) {
    GuideTarget target;
    target.object = std::move(find);
    return target;
}

GuideTarget Object(GameObject* go) {
    engine::Ref<GameObject> ref = go;
    return Found([ref] { return ref.get(); });
}

GuideTarget Cells(std::function<std::vector<Vector2Int>()> cells) {
    GuideTarget target;
    target.worldArea = [cells = std::move(cells)] { return CellsBox(cells()); };
    return target;
}

template <class Window = TesseraFramework::MenuWindow>
Window* WindowOf(const char* id) {
    auto* menus = TesseraFramework::MenuController::Instance();
    return menus != nullptr && menus->menuWindowsDictionary.contains(id)
               ? dynamic_cast<Window*>(menus->GetWindowByID(id))
               : nullptr;
}

// A piece of a window, by the window's id and its path under it (the windows are listed once the
// interface wakes, so it is looked up then, and kept).
GuideTarget WindowPart(const char* window, const char* path) {
    auto found = std::make_shared<engine::Ref<GameObject>>();
    return Found([found, window, path]() -> GameObject* {
        if (*found) return found->get();
        if (auto* w = WindowOf(window))
            if (engine::Transform* t = w->transform()->Find(path)) *found = t->gameObject();
        return found->get();
    });
}

// The store's offer of the first seed, the one the tutorial buys.
GuideTarget FirstSeedOffer() {
    return Found([]() -> GameObject* {
        auto* store = WindowOf<MainStoreUI>(MainStoreUI::kWindowId);
        SeedStoreManager* seeds = SeedStoreManager::instance();
        if (store == nullptr || seeds == nullptr || !seeds->storeData || !seeds->storeData->firstSeed.get())
            return nullptr;
        const std::string& id = seeds->storeData->firstSeed.get()->ID();
        for (MainStoreCropBuyButton* offer : store->GetComponentsInChildren<MainStoreCropBuyButton>())
            if (offer->cropData && offer->CropID() == id) return offer->gameObject();
        return nullptr;
    });
}

// The inventory cell a player picks up to carry an item of the kind out of the open page.
GuideTarget InventoryCell(std::function<bool(const FarmObjectData&)> wanted) {
    return Found([wanted = std::move(wanted)]() -> GameObject* {
        auto* inventory = WindowOf<InventoryUI>(InventoryUI::kWindowId);
        if (inventory == nullptr || inventory->ItemsContainer() == nullptr) return nullptr;
        for (const auto& cell : inventory->ItemsContainer()->spawnedFarmObjectList)
            if (cell && cell->gameObject()->activeInHierarchy() && cell->myFarmObjectData() &&
                cell->ItemCount() > 0 && wanted(*cell->myFarmObjectData()) &&
                cell->DraggableItem() != nullptr)
                return cell->DraggableItem()->gameObject();
        return nullptr;
    });
}

// A plot with nothing growing on it, where the first seed is sown.
std::vector<Vector2Int> FreePlot() {
    FarmDataController* data = FarmDataController::Instance();
    FarmObjectSceneController* farm = FarmObjectSceneController::Instance();
    if (data == nullptr || farm == nullptr) return {};
    for (const auto& plot : data->MyFarmData().Plots_SaveData)
        if (plot && !farm->PlacedHarvestablesDictionary().contains(plot->_originCoord))
            return {{plot->_originCoord.x, plot->_originCoord.y}};
    return {};
}

TilemapUnlockableBlock* Area(const std::string& id) {
    auto& areas = TilemapUnlockableBlock::UnlocabkeBlocksDictionary();
    auto it = areas.find(id);
    return it == areas.end() ? nullptr : it->second.get();
}

// The area the tutorial opens.
constexpr const char* kNewArea = "Area_2";

std::vector<Vector2Int> NewArea() {
    TilemapUnlockableBlock* area = Area(kNewArea);
    return area != nullptr ? area->targetTiles() : std::vector<Vector2Int>{};
}

// An empty cell of the new area, where the free decoration goes.
std::vector<Vector2Int> EmptyCellOfNewArea() {
    FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance();
    if (builder == nullptr || !builder->myTilemap2D) return {};
    for (Vector2Int cell : NewArea())
        if (auto* tile = builder->myTilemap2D->GetTile(cell);
            tile != nullptr && tile->Content == TesseraFramework::Tilemap2D::Tile2DContent::Empty)
            return {cell};
    return {};
}

// A piece of furniture by its tag, kept once found (the farm places it when its scene builds).
std::function<DecorationObject*()> FurniturePiece(std::string tag) {
    auto found = std::make_shared<engine::Ref<DecorationObject>>();
    return [found, tag = std::move(tag)]() -> DecorationObject* {
        if (!*found || !found->get()->gameObject()->activeInHierarchy()) {
            *found = nullptr;
            for (DecorationObject* d : engine::FindObjectsOfType<DecorationObject>())
                if (d->MySaveData() && d->MySaveData()->ObjectTag() == tag) *found = d;
        }
        return found->get();
    };
}

// The cell of the piece while the player has it picked up to move (a tap on it does that), so the
// hand shows the carry only then; before, the overlay points at the piece to tap.
std::function<std::vector<Vector2Int>()> CellOfPieceBeingMoved(std::function<DecorationObject*()> piece) {
    return [piece = std::move(piece)]() -> std::vector<Vector2Int> {
        DecorationObject* d = piece();
        FarmObjectSceneController* farm = FarmObjectSceneController::Instance();
        if (d == nullptr || farm == nullptr || farm->SelectedFarmObject() != d) return {};
        const engine::Vector3Int at = d->OriginCoord();
        return {{at.x, at.y}};
    };
}

// The stand's sell button, while it shows.
GuideTarget StandSellButton() {
    auto found = std::make_shared<engine::Ref<SaleStandObject>>();
    return Found([found]() -> GameObject* {
        if (!*found || !found->get()->gameObject()->activeInHierarchy()) {
            *found = nullptr;
            for (SaleStandObject* s : engine::FindObjectsOfType<SaleStandObject>()) *found = s;
        }
        return *found && found->get()->sellReadyGO ? found->get()->sellReadyGO.get() : nullptr;
    });
}

// The customer waiting in the shop with an order.
GuideTarget WaitingCustomer() {
    return Found([]() -> GameObject* {
        CustomersManager* customers = CustomersManager::instance();
        if (customers == nullptr) return nullptr;
        for (const auto& c : customers->currentCustomersGO)
            if (c && c->gameObject()->activeInHierarchy() &&
                c->currentState == CustomerBehavior::CustomerStates::Idling)
                return c->gameObject();
        return nullptr;
    });
}

// The box's first stored product to put in a slot.
GuideTarget SaleBoxProduct() {
    return Found([]() -> GameObject* {
        auto* window = WindowOf<SaleBoxUI>(SaleBoxUI::kWindowId);
        if (window == nullptr) return nullptr;
        for (const auto& item : window->spawnedAvailableItemsUI)
            if (item && item->gameObject()->activeInHierarchy()) return item->gameObject();
        return nullptr;
    });
}

GameObject* MailboxPicture() {
    MailboxController* mailbox = MailboxController::Instance();
    engine::Transform* sprite = mailbox != nullptr ? mailbox->transform()->Find("MailboxSprite") : nullptr;
    return sprite != nullptr ? sprite->gameObject() : nullptr;
}

bool IsFirstSeed(const FarmObjectData& item) {
    SeedStoreManager* seeds = SeedStoreManager::instance();
    return seeds != nullptr && seeds->storeData && seeds->storeData->firstSeed.get() &&
           item.ID() == seeds->storeData->firstSeed.get()->ID();
}

bool IsDecoration(const FarmObjectData& item) { return item.DataType() == FarmObjectDataType::Decoration; }

// ---- what shows ----

// Laid out and scaled as the other screen canvases are. No raycaster: nothing of the guidance
// takes a tap, every tap goes to what it points at.
GameObject* GuidanceCanvas() {
    return ui_build_parts::ScreenCanvas(TutorialGuideBuilders::kCanvasName, nullptr, kGuidanceSortingOrder,
                                        /*takesTaps=*/false);
}

// A piece that shows and takes no taps.
ui::Image* Shown(const std::string& name, engine::Transform* parent, engine::Color color) {
    ui::Image* image = ui_build_parts::Picture(name, parent);
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

// The darkening overlay of a step: its veil in four pieces round the cut-out, hidden until shown.
UnmaskUIController* Overlay(const std::string& step, engine::Transform* canvas,
                            std::vector<GuideTarget> targets, DragHandPath* hand) {
    GameObject* go =
        ui_build_parts::Child(std::string(TutorialGuideBuilders::kOverlayName) + " " + step, canvas);
    ui_build_parts::StretchChild(go->transform());
    go->SetActive(false);
    auto* cutout = go->AddComponent<UnmaskCutout>();
    const char* names[] = {"Above", "Below", "Left", "Right"};
    for (int i = 0; i < 4; ++i)
        cutout->pieces[static_cast<size_t>(i)] = Shown(names[i], go->transform(), theme::kVeil);
    cutout->screen = cutout->pieces[UnmaskCutout::Above];
    cutout->targets = std::move(targets);
    cutout->handOver = hand;
    auto* overlay = go->AddComponent<UnmaskUIController>();
    overlay->Screen = cutout->screen;
    return overlay;
}

// The drag hand of a step: the path animation plays from the piece to where it goes and again
// after a pause, for as long as the step is due.
GameObject* Hand(const std::string& step, engine::Transform* canvas, GuideTarget from, GuideTarget to) {
    GameObject* go =
        ui_build_parts::Child(std::string(TutorialGuideBuilders::kHandName) + " " + step, canvas);
    ui_build_parts::StretchChild(go->transform());
    go->SetActive(false);
    GameObject* progress = GameObject::Create("Progress", go->transform());
    ui::Image* picture = Shown("Hand", go->transform(), theme::kGuideHand);
    picture->SetSprite(engine::Sprite::Load("Tutorial/HandIcon"));
    picture->rectTransform()->SetSizeDelta(theme::kGuideHandSize);
    auto* path = go->AddComponent<DragHandPath>();
    path->from = std::move(from);
    path->to = std::move(to);
    path->progress = progress->transform();
    path->picture = picture;
    auto* manager = go->AddComponent<DragHandTutorialManager>();
    manager->target.hand = progress->transform();
    // From the piece to where it goes, in the drag's own measure (see DragHandPath), with a
    // little lift on the way, as a finger carries something.
    manager->target.waypoints = {{0, 0, 0}, {0.5f, 0.06f, 0}, {1, 0, 0}};
    manager->target.duration = 1.6f;
    manager->target.ease = engine::tween::Ease::InOutSine;
    manager->restartOnComplete = true;
    manager->restartDelay = 0.8f;
    return go;
}

// The margins a camera focus keeps round a box of the world (the bars of the heads-up display
// cover the top and the foot of the view).
FocusTarget FocusOn(const Rect& box) {
    FocusTarget focus;
    focus.targetPosition = box.center();
    focus.up = box.height / 2 + 3.0f;
    focus.down = box.height / 2 + 2.0f;
    focus.left = focus.right = box.width / 2 + 0.5f;
    return focus;
}

Rect Around(const std::vector<engine::Vector3>& points) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const engine::Vector3& p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return points.empty() ? Rect() : Rect::MinMaxRect(x0, y0, x1, y1);
}

Rect Union(const Rect& a, const Rect& b) {
    return Rect::MinMaxRect(std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin()),
                            std::max(a.xMax(), b.xMax()), std::max(a.yMax(), b.yMax()));
}

// Where a new farm's piece of furniture or stand starts, from the game's shipped data.
std::optional<Vector2Int> StartingCell(bool stand, const std::string& tag) {
    auto data = engine::Resources::Load<GameData>(GameData::ASSET_PATH);
    if (!data) return std::nullopt;
    for (const auto& d : stand ? data->DefaultStandsData : data->DefaultFarmDecorationsData)
        if (d && (stand || d->ObjectTag() == tag)) return Vector2Int{d->OriginCoord().x, d->OriginCoord().y};
    return std::nullopt;
}

// The dirt the tutorial lays on the starting area.
std::optional<Rect> DirtBox(const GameObject* built) {
    auto* dirt = InSceneOf<TutorialDirtController>(built);
    if (dirt == nullptr || dirt->transform()->childCount() == 0) return std::nullopt;
    std::vector<engine::Vector3> at;
    for (int i = 0; i < dirt->transform()->childCount(); ++i)
        at.push_back(dirt->transform()->GetChild(i)->position());
    return Around(at);
}

std::optional<Rect> StandBox() {
    std::optional<Vector2Int> cell = StartingCell(true, "");
    return cell ? std::optional<Rect>(CellBox(*cell)) : std::nullopt;
}

// The places where customers wait in the shop.
std::optional<Rect> CustomerPlacesBox(const GameObject* built) {
    auto* places = InSceneOf<CustomerLocations>(built);
    if (places == nullptr) return std::nullopt;
    std::vector<engine::Vector3> at;
    for (const auto& place : places->randomLocations)
        if (place) at.push_back(place->position());
    return at.empty() ? std::nullopt : std::optional<Rect>(Around(at));
}

std::optional<Rect> SaleBoxBox(const SaleboxContainer* box) {
    if (box == nullptr) return std::nullopt;
    const engine::Vector3 at = box->transform()->position();
    return Rect(at.x - 0.75f, at.y - 0.75f, 1.5f, 1.5f);
}

// What shows on one step: the overlay's cut-out round the first of its stages a player can act
// on (the last stage listed first), a hand along a drag, a box of the world to bring into view.
struct Guide {
    explicit Guide(const char* name) : step(name) {}
    Guide& CutOut(std::vector<GuideTarget> stages) {
        cutOut = std::move(stages);
        return *this;
    }
    Guide& Drag(GuideTarget from, GuideTarget to) {
        drag.emplace(std::move(from), std::move(to));
        return *this;
    }
    Guide& Focus(std::optional<Rect> box) {
        focus = box;
        return *this;
    }

    const char* step;
    std::vector<GuideTarget> cutOut;
    std::optional<std::pair<GuideTarget, GuideTarget>> drag;
    std::optional<Rect> focus;
};

void Place(const Guide& guide, GameObject* tutorial, engine::Transform* canvas) {
    engine::Transform* stepObject = tutorial->transform()->Find(guide.step);
    Conditional* due = TutorialBuilders::DueNode(tutorial, guide.step);
    if (stepObject == nullptr || due == nullptr) return;
    GameObject* host = stepObject->gameObject();
    DragHandPath* hand = nullptr;
    if (guide.drag) {
        GameObject* go = Hand(guide.step, canvas, guide.drag->first, guide.drag->second);
        hand = go->GetComponent<DragHandPath>();
        auto* show = GameObject::Create("ShowHand", host->transform())
                         ->AddComponent<TesseraFramework::Tutorial::ActivateByCondition>();
        show->conditional = due;
        show->target = go;
    }
    if (!guide.cutOut.empty()) {
        UnmaskUIController* overlay = Overlay(guide.step, canvas, guide.cutOut, hand);
        auto* show = GameObject::Create("ShowUnmask", host->transform())->AddComponent<UnmaskUIByCondition>();
        show->conditional = due;
        show->target = overlay;
    }
    if (guide.focus) {
        auto* focus = GameObject::Create("FocusWhileDue", host->transform())
                          ->AddComponent<FocusIfNotVisibleByCondition>();
        focus->conditional = due;
        focus->focus = FocusOn(*guide.focus);
    }
}

}  // namespace

GameObject* TutorialGuideBuilders::BuildGuidance(GameObject* tutorial, GameObject* interfaceCanvas) {
    if (tutorial == nullptr || interfaceCanvas == nullptr) return nullptr;
    GameObject* canvasObject = GuidanceCanvas();
    engine::Transform* canvas = canvasObject->transform();
    engine::Transform* hud = interfaceCanvas->transform()->Find("HUD");
    auto hudPart = [hud](const char* path) {
        engine::Transform* t = hud != nullptr ? hud->Find(path) : nullptr;
        return Object(t != nullptr ? t->gameObject() : nullptr);
    };
    const GuideTarget storeButton = hudPart("BottomBar/StoreButton");
    const GuideTarget inventoryButton = hudPart("BottomBar/InventoryButton");
    SaleboxContainer* saleBox = InSceneOf<SaleboxContainer>(tutorial);

    std::vector<Guide> guides;
    guides.push_back(Guide("Tutorial_CleanDirt").Focus(DirtBox(tutorial)));
    // The store from the bar, the first seed's offer in it, and the buy.
    guides.push_back(
        Guide("Tutorial_BuySeed")
            .CutOut({WindowPart(MainStoreBuyItemUI::kWindowId, "Buy"), FirstSeedOffer(), storeButton}));
    // The inventory from the bar (its pages turned to the seed), then the seed carried onto a plot.
    guides.push_back(Guide("OpenSeed_Inventory")
                         .CutOut({WindowPart(InventoryUI::kWindowId, "Right"), inventoryButton})
                         .Drag(InventoryCell(IsFirstSeed), Cells(FreePlot)));
    guides.push_back(Guide("OpenMailbox").CutOut({Found(MailboxPicture)}));
    guides.push_back(Guide("Tutorial_StandSale").CutOut({StandSellButton()}).Focus(StandBox()));
    guides.push_back(Guide("Tutorial_Customer")
                         .CutOut({WindowPart(CustomerBehavior::kSellWindowId, "Sell"), WaitingCustomer()})
                         .Focus(CustomerPlacesBox(tutorial)));
    // The level-up window goes with a tap on it; then, while the area dialog shows, the new area.
    guides.push_back(Guide("Tutorial_AreaDialog")
                         .CutOut({WindowPart(NewLevelUI::kWindowId, "Cards"), Cells(NewArea)})
                         .Focus(CellsBox(FarmObjectBuilders::AreaCells(kNewArea))));
    // Its buy, then the claim on the farm once it has unlocked.
    guides.push_back(
        Guide("Tutorial_BuyArea").CutOut({WindowPart("BuyNewArea", "BuyWithCoins"), Cells(NewArea)}));
    // The box on the farm, a product into a slot, the send.
    guides.push_back(Guide("Tutorial_SaleBox")
                         .CutOut({WindowPart(SaleBoxUI::kWindowId, "Send"), SaleBoxProduct(),
                                  Object(saleBox != nullptr ? saleBox->gameObject() : nullptr)})
                         .Focus(SaleBoxBox(saleBox)));
    // The inventory's furniture page, then the free decoration carried onto the new area.
    guides.push_back(Guide("OpenDeco_Inventory")
                         .CutOut({WindowPart(InventoryUI::kWindowId, "FurnitureTab"), inventoryButton})
                         .Drag(InventoryCell(IsDecoration), Cells(EmptyCellOfNewArea)));
    // Each piece of furniture carried onto its cell.
    const struct {
        const char* step;
        const char* tag;
        Vector2Int cell;
    } furniture[] = {
        {"MoveFurniture(1).Tutorial", "Furniture_1", SunnyAcreTutorial::firstFurniTutorialPosition},
        {"MoveFurniture(2).Tutorial", "Furniture_2", SunnyAcreTutorial::secondFurniTutorialPosition},
        {"MoveFurniture(3).Tutorial", "Furniture_3", SunnyAcreTutorial::thirdFurniTutorialPosition},
    };
    for (const auto& f : furniture) {
        const Vector2Int to = f.cell;
        std::function<DecorationObject*()> piece = FurniturePiece(f.tag);
        std::optional<Rect> both;
        if (std::optional<Vector2Int> from = StartingCell(false, f.tag))
            both = Union(CellBox(*from), CellBox(to));
        guides.push_back(Guide(f.step)
                             .CutOut({Found([piece]() -> GameObject* {
                                 DecorationObject* d = piece();
                                 return d != nullptr ? d->gameObject() : nullptr;
                             })})
                             .Drag(Cells(CellOfPieceBeingMoved(piece)),
                                   Cells([to] { return std::vector<Vector2Int>{to}; }))
                             .Focus(both));
    }

    for (const Guide& guide : guides) Place(guide, tutorial, canvas);
    return canvasObject;
}
