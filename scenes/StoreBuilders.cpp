#include "scenes/StoreBuilders.h"

#include <memory>
#include <string>

#include "core/startup/GameController.h"
#include "economy/inventory/InventoryFarmObjectItem.h"
#include "economy/inventory/InventoryFarmObjectsContainer.h"
#include "economy/inventory/InventoryTabButton.h"
#include "economy/inventory/InventoryUI.h"
#include "economy/stores/BalanceManager.h"
#include "economy/stores/FurniStoreManager.h"
#include "economy/stores/GameLoadingGate.h"
#include "economy/stores/MainStoreBuyButtons.h"
#include "economy/stores/MainStoreBuyItemUI.h"
#include "economy/stores/MainStoreContainers.h"
#include "economy/stores/MainStoreUI.h"
#include "economy/stores/RefreshConfirmationUI.h"
#include "economy/stores/SeedStoreManager.h"
#include "economy/widgets/BasicItemDisplay.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Delegate.h"
#include "engine/input/Selectable.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SelectOnFingerDown.h"
#include "engine/ui/Text.h"
#include "farm/camera/CameraBoundsController.h"
#include "farm/camera/CameraRefs.h"
#include "farm/menus/RearrangeUI.h"
#include "farm/tilemap/SelectableItems.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/InGameNotification.h"
#include "presentation/windows/MenuController.h"
#include "progression/levels/FeatureData.h"
#include "scenes/StoreWindowBuilders.h"
#include "scenes/UiBuildParts.h"
#include "selling/rewards/NewRewardUI.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace {

using ui_build_parts::Child;
using ui_build_parts::Label;
using ui_build_parts::Picture;
using ui_build_parts::PinChild;
using ui_build_parts::StretchChild;

constexpr float kInventoryCellSize = 260.0f;

// Stretched over its whole parent.
void FillParent(GameObject* go) {
    auto* rect = ui::RectTransform::Ensure(go);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

template <class B = ui::Button>
B* Button(const std::string& name, Transform* parent, engine::Delegate<void()> onClick) {
    GameObject* go = Child(name, parent);
    go->AddComponent<ui::Image>();
    auto* button = go->AddComponent<B>();
    button->onClick.AddListener(std::move(onClick));
    return button;
}

// Built asleep: a window sets itself up when it wakes, so it wakes once it is wired (see Wake).
template <class Window>
Window* WindowObject(const std::string& id, Transform* parent) {
    GameObject* go = Child(id, parent);
    go->SetActive(false);
    go->AddComponent<ui::CanvasGroup>();
    auto* window = go->AddComponent<Window>();
    window->ID = id;
    return window;
}

template <class Window>
Window* Wake(Window* window) {
    window->gameObject()->SetActive(true);
    return window;
}

void CreatePool(const std::string& key, void (*builder)(GameObject&), int amount) {
    PoolManager* pools = PoolManager::Instance();
    if (pools->Pools.Contains(key)) return;
    pools->CreateTemplatePool(engine::Template{key, builder}, amount, key);
}

void BuildDisplay(BasicItemDisplay& display, Transform* root) {
    auto group = [&](const char* name) { return Child(name, root); };
    GameObject* furni = group("Furni");
    display.furniContainer = furni;
    display.furniImage = Picture("Image", furni->transform());
    GameObject* crop = group("Crop");
    display.cropContainer = crop;
    display.cropImage = Picture("Image", crop->transform());
    GameObject* flower = group("Flower");
    display.flowerContainer = flower;
    display.flowerBaseImage = Picture("Base", flower->transform());
    display.flowerImage = Picture("Bloom", flower->transform());
    GameObject* tree = group("Tree");
    display.treeContainer = tree;
    display.treeBaseImage = Picture("Base", tree->transform());
    display.treeTrunkImage = Picture("Trunk", tree->transform());
    display.treeBushImage = Picture("Bush", tree->transform());
    display.treeFruitImage = Picture("Fruit", tree->transform());
    GameObject* hair = group("Hair");
    display.hairsContainer = hair;
    display.upperHairImage = Picture("Upper", hair->transform());
    display.lowerHairImage = Picture("Lower", hair->transform());
    GameObject* clothes = group("Clothes");
    display.clothesContainer = clothes;
    display.clothesImage = Picture("Image", clothes->transform());
    GameObject* accessory = group("Accessory");
    display.accesoriesContainer = accessory;
    display.accesoriesImage = Picture("Image", accessory->transform());
    GameObject* tints = group("Tints");
    display.tintsContainer = tints;
    display.tintsImage = Picture("Tint", tints->transform());
    display.tintBlobImage = Picture("Blob", tints->transform());
    display.DisableAllContainers();
}

template <class B>
void BaseButtonParts(B& button, GameObject& root) {
    button.price = Label("Price", root.transform());
    button.unlockedCheckmark = Child("Checkmark", root.transform());
    button.unlockedCheckmark->SetActive(false);
}

}  // namespace

// ---------------- pools ----------------

void StoreBuilders::BuildCropBuyButton(GameObject& root) {
    root.AddComponent<ui::RectTransform>();
    root.AddComponent<ui::Image>();
    auto* group = root.AddComponent<ui::CanvasGroup>();
    auto* button = root.AddComponent<MainStoreCropBuyButton>();
    root.AddComponent<ui::Button>()->onClick.AddListener(
        engine::Delegate<void()>::Bind<&MainStoreCropBuyButton::BuyCrop>(button));
    button->cropImage = Picture("Crop", root.transform());
    BaseButtonParts(*button, root);
    button->cropName = Label("Name", root.transform());
    button->canvasGroup = group;
}

void StoreBuilders::BuildFlowerBuyButton(GameObject& root) {
    root.AddComponent<ui::RectTransform>();
    root.AddComponent<ui::Image>();
    auto* group = root.AddComponent<ui::CanvasGroup>();
    auto* button = root.AddComponent<MainStoreFlowerBuyButton>();
    root.AddComponent<ui::Button>()->onClick.AddListener(
        engine::Delegate<void()>::Bind<&MainStoreFlowerBuyButton::BuyFlower>(button));
    button->flowerBase = Picture("Base", root.transform());
    button->flowerImage = Picture("Bloom", root.transform());
    BaseButtonParts(*button, root);
    button->flowername = Label("Name", root.transform());
    button->canvasGroup = group;
}

void StoreBuilders::BuildTreeBuyButton(GameObject& root) {
    root.AddComponent<ui::RectTransform>();
    root.AddComponent<ui::Image>();
    auto* group = root.AddComponent<ui::CanvasGroup>();
    auto* button = root.AddComponent<MainStoreTreeBuyButton>();
    root.AddComponent<ui::Button>()->onClick.AddListener(
        engine::Delegate<void()>::Bind<&MainStoreTreeBuyButton::BuyTree>(button));
    button->baseImage = Picture("Base", root.transform());
    button->trunkImage = Picture("Trunk", root.transform());
    button->bushImage = Picture("Bush", root.transform());
    button->fruitImage = Picture("Fruit", root.transform());
    BaseButtonParts(*button, root);
    button->cropName = Label("Name", root.transform());
    button->canvasGroup = group;
}

void StoreBuilders::BuildFurniBuyButton(GameObject& root) {
    root.AddComponent<ui::RectTransform>();
    root.AddComponent<ui::Image>();
    auto* button = root.AddComponent<MainStoreFurniBuyButton>();
    root.AddComponent<ui::Button>()->onClick.AddListener(
        engine::Delegate<void()>::Bind<&MainStoreFurniBuyButton::BuyFurni>(button));
    button->furniImage = Picture("Furni", root.transform());
    BaseButtonParts(*button, root);
    button->furniName = Label("Name", root.transform());
    StoreWindowBuilders::AddFurniOfferParts(root);
}

void StoreBuilders::BuildInventoryCell(GameObject& root) {
    root.AddComponent<ui::RectTransform>()->SetSizeDelta({kInventoryCellSize, kInventoryCellSize});
    auto* group = root.AddComponent<ui::CanvasGroup>();
    auto* cell = root.AddComponent<InventoryFarmObjectItem>();
    GameObject* picture = Child("Picture", root.transform());
    FillParent(picture);
    auto* display = picture->AddComponent<BasicItemDisplay>();
    BuildDisplay(*display, picture->transform());
    cell->farmObjectDisplay = display;
    cell->itemQuantityText = Label("Quantity", root.transform());
    cell->itemQuantityText->rectTransform()->SetAnchoredPosition({80, -100});
    cell->canvasGroup = group;
    cell->inGameNotification = Child("Badge", root.transform())->AddComponent<InGameNotification>();
    // The copy the finger picks up: a press on the cell selects it, lifting the finger lets it go.
    GameObject* copy = Child("Draggable", root.transform());
    FillParent(copy);
    copy->AddComponent<ui::Image>()->SetColor(engine::Color(1, 1, 1, 0));
    cell->_draggableCanvasGroup = copy->AddComponent<ui::CanvasGroup>();
    copy->AddComponent<engine::input::Selectable>()->SetDeselectOnUp(true);
    cell->_draggableItem = copy->AddComponent<DraggableItem>();
    copy->AddComponent<ui::SelectOnFingerDown>();
}

void StoreBuilders::CreatePools() {
    CreatePool(PoolKeys::UICropBuyButtonPoolKey, &StoreBuilders::BuildCropBuyButton, 4);
    CreatePool(PoolKeys::UIFlowerBuyButtonPoolKey, &StoreBuilders::BuildFlowerBuyButton, 2);
    CreatePool(PoolKeys::UITreeBuyButtonPoolKey, &StoreBuilders::BuildTreeBuyButton, 2);
    CreatePool(PoolKeys::UIFurniBuyButtonPoolKey, &StoreBuilders::BuildFurniBuyButton, 4);
    CreatePool("FarmObject_ItemUI", &StoreBuilders::BuildInventoryCell, 3);
}

// ---------------- managers ----------------

SeedStoreManager* StoreBuilders::BuildSeedStoreManager(Transform* parent) {
    auto* store = GameObject::Create("SeedStoreManager", parent)->AddComponent<SeedStoreManager>();
    store->storeData = engine::Resources::Load<SeedStoreData>(SeedStoreData::ASSET_PATH);
    return store;
}

FurniStoreManager* StoreBuilders::BuildFurniStoreManager(Transform* parent) {
    auto* store = GameObject::Create("FurniStoreManager", parent)->AddComponent<FurniStoreManager>();
    store->furniStoreData = engine::Resources::Load<FurniStoreData>(FurniStoreData::ASSET_PATH);
    return store;
}

void StoreBuilders::BuildStoreManagers(Transform* parent) {
    // The draws weigh items by the rarity rows the balance component publishes.
    if (BalanceManager::Instance() == nullptr) {
        auto* balance = GameObject::Create("BalanceManager", parent)->AddComponent<BalanceManager>();
        balance->RarityProbabilities =
            engine::Resources::Load<RarityProbabilities>(RarityProbabilities::ASSET_PATH);
    }
    BuildSeedStoreManager(parent);
    BuildFurniStoreManager(parent);
}

// ---------------- windows ----------------

namespace {

template <class Page>
void PageControls(Page& page, Transform* root) {
    GameObject* buttons = Child("Offers", root);
    buttons->AddComponent<ui::HorizontalLayoutGroup>();
    page.buttonsLayout = buttons->transform();
    page.remainingTime = Label("Countdown", root);
}

MainStoreCropsContainer* BuildSeedPage(Transform* parent) {
    GameObject* go = Child("SeedPage", parent);
    auto* page = go->AddComponent<MainStoreCropsContainer>();
    GameObject* actions = Child("Actions", go->transform());
    page->actionsLayout = actions;
    PageControls(*page, go->transform());
    page->refreshByAdButton =
        Button("Refresh", actions->transform(),
               engine::Delegate<void()>::Bind<&MainStoreCropsContainer::RefreshStore>(page))
            ->gameObject();
    auto* free = Button("FreeSeed", actions->transform(),
                        engine::Delegate<void()>::Bind<&MainStoreCropsContainer::ClaimFreeCrop>(page));
    page->freeCropButton = free;
    page->unclaimedFreeCropButton = Child("Unclaimed", free->transform());
    page->claimedFreeCropButton = Child("Claimed", free->transform());
    GameObject* crop = Child("FreeCrop", free->transform());
    StoreBuilders::BuildCropBuyButton(*crop);
    page->cropButton = crop->GetComponent<MainStoreCropBuyButton>();
    GameObject* flower = Child("FreeFlower", free->transform());
    StoreBuilders::BuildFlowerBuyButton(*flower);
    page->flowerButton = flower->GetComponent<MainStoreFlowerBuyButton>();
    GameObject* tree = Child("FreeTree", free->transform());
    StoreBuilders::BuildTreeBuyButton(*tree);
    page->treeButton = tree->GetComponent<MainStoreTreeBuyButton>();
    return page;
}

MainStoreFurniContainer* BuildFurniPage(Transform* parent) {
    GameObject* go = Child("FurniPage", parent);
    auto* page = go->AddComponent<MainStoreFurniContainer>();
    PageControls(*page, go->transform());
    page->refreshByAdButton =
        Button("Refresh", go->transform(),
               engine::Delegate<void()>::Bind<&MainStoreFurniContainer::RefreshStore>(page))
            ->gameObject();
    auto* free = Button("FreeFurni", go->transform(),
                        engine::Delegate<void()>::Bind<&MainStoreFurniContainer::ClaimFreeFurni>(page));
    page->freeFurniButton = free;
    page->freeFurniImage = Picture("Picture", free->transform());
    page->unclaimedFreeCropButton = Child("Unclaimed", free->transform());
    page->claimedFreeCropButton = Child("Claimed", free->transform());
    return page;
}

std::shared_ptr<MainStoreBackgroundConfig> Theme(engine::Color base, engine::Color base2,
                                                 engine::Color icon) {
    auto config = std::make_shared<MainStoreBackgroundConfig>();
    config->BaseColor01 = base;
    config->BaseColor02 = base2;
    config->IconColor01 = icon;
    return config;
}

}  // namespace

MainStoreUI* StoreBuilders::BuildMainStoreWindow(Transform* parent) {
    auto* window = WindowObject<MainStoreUI>(MainStoreUI::kWindowId, parent);
    window->IsFullscreenWindow = true;
    Transform* root = window->transform();
    auto* background = Picture("Background", root);
    background->SetMaterial(std::make_shared<engine::Material>("StoreBackground"));
    window->backgroundImage = background;
    GameObject* pages = Child("Pages", root);
    GameObject* tabs = Child("Tabs", root);
    tabs->AddComponent<ui::HorizontalLayoutGroup>();
    struct TabSetup {
        const char* name;
        GameObject* page;
        std::shared_ptr<MainStoreBackgroundConfig> theme;
    };
    const TabSetup tabSetups[] = {
        {"SeedsTab", BuildSeedPage(pages->transform())->gameObject(),
         Theme({0.55f, 0.78f, 0.36f, 1}, {0.42f, 0.66f, 0.28f, 1}, {0.9f, 1.0f, 0.8f, 1})},
        {"FurnitureTab", BuildFurniPage(pages->transform())->gameObject(),
         Theme({0.93f, 0.67f, 0.38f, 1}, {0.82f, 0.55f, 0.3f, 1}, {1.0f, 0.92f, 0.8f, 1})},
    };
    for (const auto& setup : tabSetups) {
        GameObject* tab = Child(setup.name, tabs->transform());
        tab->AddComponent<ui::Image>();
        auto* storeButton = tab->AddComponent<MainStoreButton>();
        storeButton->storeContainer = setup.page;
        storeButton->backgroundConfig = setup.theme;
        tab->AddComponent<ui::Button>()->onClick.AddListener(
            engine::Delegate<void()>::Bind<&MainStoreButton::SelectFilter>(storeButton));
        window->storeButtons.emplace_back(storeButton);
    }
    // The section tabs along the top, each page's offers in a row below them, its countdown,
    // refresh and free gift under the row.
    const engine::Vector2 top{0.5f, 1.0f}, centre{0.5f, 0.5f};
    StretchChild(root);
    StretchChild(background->transform());
    StretchChild(pages->transform());
    PinChild(root, "Tabs", top, {0, -80}, {900, 150});
    for (const char* page : {"SeedPage", "FurniPage"}) {
        Transform* at = pages->transform()->Find(page);
        StretchChild(at);
        PinChild(at, "Offers", centre, {0, 250}, {1000, 360});
        PinChild(at, "Countdown", centre, {0, -20}, {600, 80});
    }
    Transform* seeds = pages->transform()->Find("SeedPage");
    PinChild(seeds, "Actions", centre, {0, -350}, {1000, 300});
    PinChild(seeds, "Actions/Refresh", centre, {-260, 0}, {420, 260});
    PinChild(seeds, "Actions/FreeSeed", centre, {260, 0}, {420, 260});
    Transform* furniture = pages->transform()->Find("FurniPage");
    PinChild(furniture, "Refresh", centre, {-260, -350}, {420, 260});
    PinChild(furniture, "FreeFurni", centre, {260, -350}, {420, 260});
    return Wake(window);
}

RefreshConfirmationUI* StoreBuilders::BuildRefreshConfirmationWindow(Transform* parent) {
    auto* window = WindowObject<RefreshConfirmationUI>(RefreshConfirmationUI::kWindowId, parent);
    Button("Video", window->transform(),
           engine::Delegate<void()>::Bind<&RefreshConfirmationUI::RefreshByAD>(window));
    window->gemsButton =
        Button("Gems", window->transform(),
               engine::Delegate<void()>::Bind<&RefreshConfirmationUI::RefreshByGems>(window));
    Label("Price", window->gemsButton->transform())->SetText(std::to_string(window->gemsToRefresh));
    return Wake(window);
}

MainStoreBuyItemUI* StoreBuilders::BuildBuyItemWindow(Transform* parent) {
    GameObject* go = Child(MainStoreBuyItemUI::kWindowId, parent);
    go->AddComponent<ui::CanvasGroup>();
    Transform* root = go->transform();
    // The backdrop exists before the dialog wakes, which reads its designed alpha.
    auto* backdrop = Picture("Backdrop", root);
    backdrop->SetColor({0, 0, 0, 0.6f});
    go->SetActive(false);
    auto* window = go->AddComponent<MainStoreBuyItemUI>();
    window->ID = MainStoreBuyItemUI::kWindowId;
    window->background = backdrop;
    GameObject* pictureObject = Child("Picture", root);
    auto* picture = pictureObject->AddComponent<MainStoreItemImage>();
    auto group = [&](const char* name) { return Child(name, pictureObject->transform()); };
    picture->furniContainer = group("Furni");
    picture->furniImage = Picture("Image", picture->furniContainer->transform());
    picture->cropContainer = group("Crop");
    picture->cropImage = Picture("Image", picture->cropContainer->transform());
    picture->flowerContainer = group("Flower");
    picture->flowerBaseImage = Picture("Base", picture->flowerContainer->transform());
    picture->flowerImage = Picture("Bloom", picture->flowerContainer->transform());
    picture->treeContainer = group("Tree");
    picture->treeBaseImage = Picture("Base", picture->treeContainer->transform());
    picture->treeTrunkImage = Picture("Trunk", picture->treeContainer->transform());
    picture->treeBushImage = Picture("Bush", picture->treeContainer->transform());
    picture->treeFruitImage = Picture("Fruit", picture->treeContainer->transform());
    picture->DisableAllContainers();
    window->storeImageController = picture;
    window->itemNameText = Label("Name", root);
    window->priceText = Label("Price", root);
    window->buyAmountText = Label("Amount", root);
    Button("More", root, engine::Delegate<void()>::Bind<&MainStoreBuyItemUI::IncreaseBuyAmount>(window));
    Button("Less", root, engine::Delegate<void()>::Bind<&MainStoreBuyItemUI::DecreaseBuyAmount>(window));
    window->buyButton =
        Button("Buy", root, engine::Delegate<void()>::Bind<&MainStoreBuyItemUI::BuyItem>(window));
    go->SetActive(true);
    return window;
}

NewRewardUI* StoreBuilders::BuildRewardWindow(Transform* parent) {
    NewRewardUI::RegisterAnimationEvents();
    auto* window = WindowObject<NewRewardUI>(NewRewardUI::kWindowId, parent);
    Transform* root = window->transform();
    window->backgroundImage = Picture("Background", root);
    auto group = [&](const char* name, engine::Ref<ui::Image>* image) {
        GameObject* go = Child(name, root);
        if (image != nullptr) *image = Picture("Image", go->transform());
        go->SetActive(false);
        return go;
    };
    window->FurnitureContainer = group("Furniture", &window->FurnitureImage);
    window->CropContainer = group("Crop", &window->CropImage);
    window->FlowerContainer = group("Flower", &window->FlowerImage);
    window->TreeContainer = group("Tree", &window->TreeImage);
    window->CoinsContainer = group("Coins", &window->CoinsGemsImage);
    window->rewardTitleText = Label("Title", root);
    window->rewardDescriptionText = Label("Description", root);
    window->PlaceButton =
        Button("Place", root, engine::Delegate<void()>::Bind<&NewRewardUI::OnClickPlace>(window))
            ->gameObject();
    window->PlaceButton->SetActive(false);
    window->ExitButton =
        Button("Close", root, engine::Delegate<void()>::Bind<&NewRewardUI::OnClickClose>(window))
            ->gameObject();
    auto* animator = window->gameObject()->AddComponent<engine::anim::Animator>();
    animator->SetUpdateMode(engine::anim::AnimatorUpdateMode::UnscaledTime);
    animator->SetController(
        engine::Resources::Load<engine::anim::AnimatorController>(NewRewardUI::kAnimatorPath));
    window->myAnimator = animator;
    return Wake(window);
}

InventoryUI* StoreBuilders::BuildInventoryWindow(Transform* parent) {
    auto* window = WindowObject<InventoryUI>(InventoryUI::kWindowId, parent);
    window->IsFullscreenWindow = true;
    FillParent(window->gameObject());
    Transform* root = window->transform();
    window->titleInventory = Label("Title", root);
    window->pageText = Label("Page", root);
    Button("Left", root, engine::Delegate<void()>::Bind<&InventoryUI::OnClickLeftPage>(window));
    Button("Right", root, engine::Delegate<void()>::Bind<&InventoryUI::OnClickRightPage>(window));
    auto* store = Button("Store", root, engine::Delegate<void()>::Bind<&InventoryUI::GoToStore>(window));
    window->harvestableStoreIcon = Child("SeedStoreIcon", store->transform());
    window->decorationsStoreIcon = Child("FurniStoreIcon", store->transform());
    auto tab = [&](const char* name, InventoryFilter filter) {
        GameObject* go = Child(name, root);
        auto* tabButton = go->AddComponent<InventoryTabButton>();
        tabButton->buttonIndex = static_cast<int32_t>(filter);
        tabButton->iconImage = Picture("Icon", go->transform());
        tabButton->selectedOverlay = Child("Overlay", go->transform());
        go->AddComponent<ui::Image>();
        go->AddComponent<ui::Button>()->onClick.AddListener(
            engine::Delegate<void()>::Bind<&InventoryTabButton::OnButtonClick>(tabButton));
        return tabButton;
    };
    window->cropsTabButton = tab("SeedsTab", InventoryFilter::Crops);
    window->furnitureTabButton = tab("FurnitureTab", InventoryFilter::Decorations);
    window->draggingPosition = Child("DraggingPosition", root)->GetComponent<ui::RectTransform>();
    window->draggingPosition->SetAnchoredPosition({0, -900});
    // The grid sits at the foot of the screen; its panel marks the area a picked cell leaves to
    // reach the farm. During a drag the window slides down by the marker's offset, out of sight.
    GameObject* grid = Child("Grid", root);
    auto* gridRect = grid->GetComponent<ui::RectTransform>();
    gridRect->SetAnchorMin({0.5f, 0.0f});
    gridRect->SetAnchorMax({0.5f, 0.0f});
    gridRect->SetPivot({0.5f, 0.0f});
    gridRect->SetAnchoredPosition({0, 180});
    gridRect->SetSizeDelta({1000, kInventoryCellSize + 40});
    grid->AddComponent<ui::Image>()->SetColor(engine::Color(0.93f, 0.86f, 0.7f, 0.95f));
    auto* layout = grid->AddComponent<ui::HorizontalLayoutGroup>();
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    layout->SetSpacing(20);
    auto* container = grid->AddComponent<InventoryFarmObjectsContainer>();
    container->containerTransform = grid->transform();
    container->uiBlocker = grid;
    window->itemsContainer = container;
    // Above the grid, a row of the section tabs and the page turner, the title and the store
    // button over it.
    const engine::Vector2 foot{0.5f, 0.0f};
    const float row = 180.0f + kInventoryCellSize + 70.0f;
    PinChild(root, "SeedsTab", foot, {-420, row}, {160, 120});
    PinChild(root, "FurnitureTab", foot, {-250, row}, {160, 120});
    PinChild(root, "Left", foot, {80, row}, {140, 120});
    PinChild(root, "Page", foot, {230, row}, {140, 120});
    PinChild(root, "Right", foot, {380, row}, {140, 120});
    PinChild(root, "Title", foot, {-200, row + 150}, {560, 100});
    PinChild(root, "Store", foot, {380, row + 150}, {200, 120});
    GameObject* hint = Child("DragHint", root);
    window->DragAndDropHandCanvasGroup = hint->AddComponent<ui::CanvasGroup>();
    window->seedInventoryFeatureData = engine::Resources::Load<FeatureData>("Items/Features/SeedInventory");
    window->furniInventoryFeatureData = engine::Resources::Load<FeatureData>("Items/Features/FurniInventory");
    container->m_graphicRaycaster = grid->GetComponentInParent<ui::GraphicRaycaster>(true);
    // The farm camera stays still while a cell is carried.
    // (The scene is still being built, so the camera is taken from its reference, not searched.)
    if (engine::Camera* camera = CameraRef::Instance()->_mainCamera.get())
        if (auto* bounds = camera->GetComponent<CameraBoundsController>()) bounds->inventoryItems = container;
    return Wake(window);
}

void StoreBuilders::AddStoreWindows(TesseraFramework::MenuController& controller) {
    Transform* parent = controller.transform();
    controller.menuWindows.emplace_back(BuildMainStoreWindow(parent));
    controller.menuWindows.emplace_back(BuildRefreshConfirmationWindow(parent));
    controller.menuWindows.emplace_back(BuildBuyItemWindow(parent));
    controller.menuWindows.emplace_back(BuildRewardWindow(parent));
    controller.menuWindows.emplace_back(BuildInventoryWindow(parent));
}

InventoryButton* StoreBuilders::BuildInventoryButton(Transform* parent, InventoryFilter defaultFilter) {
    GameObject* go = Child("InventoryButton", parent);
    go->AddComponent<ui::Image>();
    auto* button = go->AddComponent<InventoryButton>();
    button->defaultFilter = defaultFilter;
    go->AddComponent<ui::Button>()->onClick.AddListener(
        engine::Delegate<void()>::Bind<&TesseraFramework::UIButton::OnButtonClick>(button));
    return button;
}

void StoreBuilders::InstallGameHooks() {
    GameLoadingGate::FinishedLoading = [] { return GameController::Instance()->FinishedLoading(); };
    GameLoadingGate::OnFinishLoading = [](engine::Delegate<void()> action) {
        GameController::Instance()->OnFinishLoading += std::move(action);
    };

    RearrangeUI::ShowInventoryHook = [] {
        auto* menus = TesseraFramework::MenuController::Instance();
        if (auto* inventory = dynamic_cast<InventoryUI*>(menus->GetWindowByID(InventoryUI::kWindowId)))
            inventory->ShowInventory();
    };
}
