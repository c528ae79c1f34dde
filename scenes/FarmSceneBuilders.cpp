#include "scenes/FarmSceneBuilders.h"

#include <memory>
#include <string>

#include "engine/input/DragCamera.h"
#include "engine/input/Selectable.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/storage/Resources.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tile.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "farm/camera/CameraBoundsController.h"
#include "farm/camera/CameraRefs.h"
#include "farm/camera/MoveCameraController.h"
#include "farm/menus/PlotInfoUI.h"
#include "farm/menus/RearrangeUI.h"
#include "farm/tilemap/FarmObjectBuilder.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "farm/tilemap/Tilemap2D.h"
#include "farm/tilemap/Tilemap2DRules.h"
#include "presentation/windows/ButtonOptimizedAnim.h"
#include "presentation/windows/MenuController.h"
#include "scenes/Theme.h"
#include "scenes/UiBuildParts.h"

using engine::GameObject;
using engine::ui::RectTransform;
using TesseraFramework::Tilemap2D::Tile2D;
using TesseraFramework::Tilemap2D::Tile2DContent;
using TesseraFramework::Tilemap2D::Tilemap2D;
using ui_build_parts::Element;

namespace {

std::shared_ptr<engine::tilemap::Tile> GroundTile(const char* sprite, engine::Color color) {
    auto tile = std::make_shared<engine::tilemap::Tile>();
    tile->sprite = sprite;
    tile->color = color;
    return tile;
}

// A square button of a farm window, carrying its name's words ("RotateButton" reads "Rotate")
// until it has art of its own.
template <auto Handler, typename W>
GameObject* WindowButton(const std::string& name, GameObject* parent, engine::Vector2 position, W* window,
                         ButtonOptimizedAnim** made = nullptr) {
    GameObject* go = Element(name, parent, {140, 140}, position);
    go->AddComponent<engine::ui::Image>();
    const std::string suffix = "Button";
    const bool named = name.size() > suffix.size() && name.ends_with(suffix);
    engine::ui::Text* words = ui_build_parts::Caption(
        go, ui_build_parts::WordsOf(named ? name.substr(0, name.size() - suffix.size()) : name));
    words->SetFontSize(theme::kSmallSize);
    words->SetWordWrapping(true);  // "To furniture" in two lines on the square
    auto* button = go->AddComponent<ButtonOptimizedAnim>();
    button->onClick.AddListener(engine::Delegate<void()>::Bind<Handler>(window));
    if (made != nullptr) *made = button;
    return go;
}

template <typename W>
W* Window(GameObject* ui, const std::string& id, engine::Vector2 size) {
    GameObject* go = Element(id, ui, size, {0, 0});
    go->AddComponent<engine::ui::CanvasGroup>();
    auto* window = go->AddComponent<W>();
    window->ID = id;
    ui->GetComponent<TesseraFramework::MenuController>()->menuWindows.emplace_back(window);
    return window;
}

}  // namespace

GameObject* FarmSceneBuilders::BuildFarm() {
    GameObject* farm = GameObject::Create("Farm");
    farm->SetActive(false);  // wired first, woken once complete

    GameObject* gridObject = GameObject::Create("Grid", farm->transform());
    auto* grid = gridObject->AddComponent<engine::tilemap::Grid>();
    grid->SetCellLayout(engine::tilemap::CellLayout::Isometric);
    grid->SetCellSize({1.0f, 0.5f, 1.0f});
    GameObject* terrainObject = GameObject::Create("Terrain", gridObject->transform());
    auto* terrain = terrainObject->AddComponent<engine::tilemap::Tilemap>();
    terrainObject->AddComponent<engine::tilemap::TilemapRenderer>();

    auto grass = GroundTile("Tiles/grass", engine::Color(0.55f, 0.78f, 0.42f, 1));
    auto map = farm->AddComponent<Tilemap2D>();
    map->myTilemapRules =
        engine::Resources::Load<TesseraFramework::Tilemap2D::Tilemap2DRules>("Tilemap/Tilemap2DRules");
    map->myTerrainTilemap = terrain;
    // Every cell starts Locked; the farm areas claim theirs when they start.
    for (int y = 0; y < kFarmHeight; ++y) {
        for (int x = 0; x < kFarmWidth; ++x) {
            auto tile = std::make_shared<Tile2D>(engine::Vector2Int(x, y), Tile2DContent::Empty);
            tile->HasUpNeighbor = y + 1 < kFarmHeight;
            tile->UpCellPosition = {x, y + 1};
            tile->HasRightNeighbor = x + 1 < kFarmWidth;
            tile->RightCellPosition = {x + 1, y};
            tile->HasDownNeighbor = y > 0;
            tile->DownCellPosition = {x, y - 1};
            tile->HasLeftNeighbor = x > 0;
            tile->LeftCellPosition = {x - 1, y};
            map->baseTilemap.push_back(std::move(tile));
            terrain->SetTile({x, y, 0}, grass);
        }
    }

    auto* builder = farm->AddComponent<FarmObjectBuilder>();
    builder->myTilemap2D = map;
    auto* scene = farm->AddComponent<FarmObjectSceneController>();
    scene->myTilemap2D = map;
    scene->farmGrid = terrain;
    scene->normalGrassTile = grass;
    scene->selectedGrassTile = GroundTile("Tiles/grass_selected", engine::Color(0.75f, 0.9f, 0.55f, 1));
    scene->plotTile = GroundTile("Tiles/plot", engine::Color(0.5f, 0.35f, 0.2f, 1));
    scene->selectedPlotTile = GroundTile("Tiles/plot_selected", engine::Color(0.65f, 0.48f, 0.3f, 1));
    farm->AddComponent<DragAndDropDetector>();

    // The ground: a finger that selects it is a tap on a cell. It lies behind everything on the
    // farm (placed objects take their depth from their height on the screen), so a tap on an
    // object reaches the object and only a tap on bare land reaches the ground.
    GameObject* ground = GameObject::Create("Ground", farm->transform());
    auto* collider = ground->AddComponent<engine::physics::BoxCollider2D>();
    collider->SetSize(
        {static_cast<float>(kFarmWidth + kFarmHeight), static_cast<float>(kFarmWidth + kFarmHeight) / 2.0f});
    engine::Vector3 groundCentre = terrain->GetCellCenterWorld({kFarmWidth / 2, kFarmHeight / 2, 0});
    groundCentre.z = kGroundDepth;
    ground->transform()->SetPosition(groundCentre);
    auto* selectable = ground->AddComponent<engine::input::Selectable>();
    // Let go with the finger: a ground left selected takes no second tap and holds the camera.
    selectable->SetDeselectOnUp(true);
    auto* select = ground->AddComponent<FarmTilemapSelectByFinger>();
    selectable->OnSelected +=
        engine::Delegate<void(engine::input::Finger*)>::Bind<&FarmTilemapSelectByFinger::SelectByFinger>(
            select);

    farm->SetActive(true);
    return farm;
}

void FarmSceneBuilders::BuildFarmCamera(GameObject* mainCamera) {
    auto* camera = mainCamera->GetComponent<engine::Camera>();
    CameraRef::Instance()->_mainCamera = camera;
    mainCamera->AddComponent<MainCameraRef>()->camera = camera;

    GameObject* farmCentre = GameObject::Create("FarmBounds");
    farmCentre->SetActive(false);
    auto* farmBounds = farmCentre->AddComponent<CameraBounds2D>();
    farmBounds->scaleBound = {24.0f, 16.0f};
    farmCentre->transform()->SetPosition({0.0f, 5.0f, 0.0f});
    farmCentre->SetActive(true);
    // The sale area is where the customers come: from the entrance and the queue on the left,
    // past their places along the top of the farm, out to the street on the right.
    GameObject* sellCentre = GameObject::Create("SellAreaBounds");
    sellCentre->SetActive(false);
    auto* sellBounds = sellCentre->AddComponent<CameraBounds2D>();
    sellBounds->scaleBound = {14.0f, 18.0f};
    sellCentre->transform()->SetPosition({kSellAreaCentre.x, kSellAreaCentre.y, 0.0f});
    sellCentre->SetActive(true);

    auto* move = mainCamera->AddComponent<MoveCameraController>();
    move->myCamera = camera;
    move->farmCameraPosition = {0.0f, 5.0f, -10.0f};
    move->farmCameraSize = camera->orthographicSize();
    move->sellAreaCameraPosition = {kSellAreaCentre.x, kSellAreaCentre.y, -10.0f};
    move->sellAreaCameraSize = camera->orthographicSize();

    auto* drag = mainCamera->AddComponent<engine::input::DragCamera>();
    drag->camera = camera;
    auto* bounds = mainCamera->AddComponent<CameraBoundsController>();
    bounds->currentCamera = camera;
    bounds->farmBounds = farmBounds;
    bounds->sellAreaBounds = sellBounds;
    bounds->cameraDragController = drag;

    auto* scaler = mainCamera->AddComponent<MainCameraScaler>();
    scaler->myCamera = camera;
    scaler->type = MainCameraScaler::ScaleType::AspectRatioDepending;
    scaler->OrthographicSize(camera->orthographicSize());
}

void FarmSceneBuilders::BuildMoveCameraButtons(GameObject* hud) {
    GameObject* go = GameObject::Create("MoveCameraButtons", hud->transform());
    ui_build_parts::StretchChild(go->transform());
    auto* mover = go->AddComponent<MoveCameraButton>();
    // On the left, over the bottom bar: to the customers and back to the fields.
    auto button = [&](const std::string& name, float y, engine::Delegate<void()> onClick) {
        engine::ui::Button* made = ui_build_parts::Button(name, go->transform(), std::move(onClick));
        ui_build_parts::PinChild(made->transform(), "", ui_build_parts::anchors::kBottomLeft, {30, y},
                                 {260, 110});
        made->GetComponent<engine::ui::Image>()->SetColor(theme::kButton);
    };
    button("SaleArea", 400, engine::Delegate<void()>::Bind<&MoveCameraButton::ChangeToSellArea>(mover));
    button("Farm", 270, engine::Delegate<void()>::Bind<&MoveCameraButton::ChangeToFarmArea>(mover));
}

void FarmSceneBuilders::BuildFarmWindows(GameObject* ui) {
    auto* rearrange = Window<RearrangeUI>(ui, RearrangeUI::WindowId, {560, 200});
    rearrange->transformReference = RectTransform::Ensure(ui);
    GameObject* edit = rearrange->gameObject();
    WindowButton<&RearrangeUI::AcceptMove>("AcceptButton", edit, {-200, 0}, rearrange);
    WindowButton<&RearrangeUI::CancelMove>("CancelButton", edit, {-60, 0}, rearrange);
    ButtonOptimizedAnim* made = nullptr;
    WindowButton<&RearrangeUI::Rotate>("RotateButton", edit, {80, 0}, rearrange, &made);
    rearrange->rotateButton = made;
    WindowButton<&RearrangeUI::WaterCrop>("WaterButton", edit, {80, 0}, rearrange, &made);
    rearrange->waterButton = made;
    WindowButton<&RearrangeUI::RemoveFarmObject>("RemoveButton", edit, {220, 0}, rearrange, &made);
    rearrange->removeButton = made;

    BuildPlotWindow(ui);
}

// The plot window is a card standing over the tapped cell: one for bare ground, a tap on which
// plows, and one for a plowed plot, a tap on which recycles. The window itself covers the screen
// and shows nothing of its own; the words and pictures both forms show ride on the shown card.
void FarmSceneBuilders::BuildPlotWindow(GameObject* ui) {
    auto* plot = Window<PlotInfoUI>(ui, PlotInfoUI::WindowId, {0, 0});
    GameObject* root = plot->gameObject();
    ui_build_parts::StretchChild(root->transform());
    // Three rows: the title and what the ground is; the ground as the farm shows it, the action's
    // price and word on their plate and the action's icon; the ways to the inventory, each with
    // its words whole on one line.
    const engine::Vector2 card{560, 440};
    const float middleRow = 15.0f, bottomRow = -155.0f;
    // A card is its form's button; its action's word and price sit on a plate that shows where.
    auto makeCard = [&](const std::string& name, engine::Delegate<void()> onClick) {
        GameObject* go = Element(name, root, card, {0, 0});
        auto* rect = go->GetComponent<RectTransform>();
        rect->SetPivot({0.5f, 0.0f});  // stands on the cell, looking at it from above
        rect->SetLocalScale({0, 0, 0});
        go->AddComponent<engine::ui::Image>()->SetColor(theme::kPaper);
        go->AddComponent<engine::ui::Button>()->onClick.AddListener(std::move(onClick));
        auto* plate =
            Element("ActionPlate", go, {220, 130}, {0, middleRow})->AddComponent<engine::ui::Image>();
        plate->SetColor(theme::kPrice);
        plate->SetRaycastTarget(false);
        return go;
    };
    GameObject* plowCard =
        makeCard("PlowButton", engine::Delegate<void()>::Bind<&PlotInfoUI::PlowLandButton>(plot));
    GameObject* trashCard =
        makeCard("TrashButton", engine::Delegate<void()>::Bind<&PlotInfoUI::RecycleButton>(plot));
    plot->plowButton = plowCard;
    plot->trashButton = trashCard;

    GameObject* details = Element("Details", plowCard, card, {0, 0});
    ui_build_parts::StretchChild(details->transform());
    plot->details = details;
    auto label = [&](const std::string& name, engine::Vector2 size, engine::Vector2 at, float fontSize) {
        engine::ui::Text* text = Element(name, details, size, at)->AddComponent<engine::ui::Text>();
        text->SetFontSize(fontSize);
        text->SetAlignment(engine::TextAnchor::MiddleCenter);
        text->SetColor(theme::kInk);
        text->SetRaycastTarget(false);  // taps go through to the card
        return text;
    };
    plot->titleText = label("Title", {520, 64}, {0, 175}, theme::kTitleSize);
    plot->descriptionText = label("Description", {520, 50}, {0, 118}, theme::kCaptionSize);
    // The farm's own ground pictures (a diamond of grass or of plowed earth), tinted as the farm
    // tints them when the window shows; a round icon for the action.
    plot->currentLandImage =
        Element("Land", details, {130, 66}, {-195, middleRow})->AddComponent<engine::ui::Image>();
    plot->currentLandImage->SetRaycastTarget(false);
    plot->emptyLandSprite = engine::Sprite::Load("Tiles/grass");
    plot->plowedLandSprite = engine::Sprite::Load("Tiles/plot");
    plot->actionIcon =
        Element("ActionIcon", details, {90, 90}, {195, middleRow})->AddComponent<engine::ui::Image>();
    plot->actionIcon->SetRaycastTarget(false);
    plot->plowIcon = engine::Sprite::Load("UI/Icons/Plow");
    plot->recycleIcon = engine::Sprite::Load("UI/Icons/Recycle");
    plot->priceText = label("Price", {210, 50}, {0, middleRow + 30}, theme::kCaptionSize);
    plot->actionText = label("ActionWords", {210, 50}, {0, middleRow - 30}, theme::kCaptionSize);
    plot->inventoryButton =
        WindowButton<&PlotInfoUI::OpenInventoryButton>("InventoryButton", details, {135, bottomRow}, plot);
    // Both lead to the inventory, which shows the furniture or the seeds once it exists.
    plot->toFurnitureButton =
        WindowButton<&PlotInfoUI::OpenInventoryButton>("ToFurnitureButton", details, {-135, bottomRow}, plot);
    plot->toCropsButton =
        WindowButton<&PlotInfoUI::OpenInventoryButton>("ToCropsButton", details, {-135, bottomRow}, plot);
    for (const auto& button : {plot->inventoryButton, plot->toFurnitureButton, plot->toCropsButton}) {
        button->GetComponent<RectTransform>()->SetSizeDelta({250, 90});
        button->GetComponent<engine::ui::Image>()->SetColor(theme::kButtonQuiet);
        auto* words = button->transform()->Find("Caption")->GetComponent<engine::ui::Text>();
        words->SetWordWrapping(false);  // "To furniture" whole on its line
    }
}
