/*
 * Builds the store's object trees in code: pooled offer cards and inventory cells, the store
 * managers, the store, dialog, reward and inventory windows, and the button that opens the
 * inventory. A window is put together asleep: its pieces are created under fixed names, wired to
 * the window's fields and tap handlers, pinned into place by those same names, and only then
 * woken. The seed page also uses the pooled cards' builders directly, to picture its free gift.
 * AddStoreWindows hands the finished windows to the menu controller, whose ID lookup the rearrange
 * hook later relies on.
 */
#include "scenes/StoreBuilders.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "core/records/FeatureData.h"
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
#include "scenes/StoreWindowBuilders.h"
#include "scenes/Theme.h"
#include "scenes/UiBuildParts.h"
#include "selling/rewards/NewRewardUI.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace {

using ui_build_parts::Button;
using ui_build_parts::Child;
using ui_build_parts::Label;
using ui_build_parts::Picture;
using ui_build_parts::PinChild;
using ui_build_parts::StretchChild;
using ui_build_parts::Words;
using ui_build_parts::WrappedWords;

// The side of a square inventory cell. The window's heights follow from it: the grid is 260 + 40 =
// 300 tall and the panel 270 + 260 + 60 = 590, so a larger cell pushes the window further down
// over the farm.
constexpr float kInventoryCellSize = 260.0f;
// The inventory window's top edge, under the heads-up counters.
constexpr float kInventoryTop = 150.0f;

// A surface of the theme (a panel, a backdrop) that takes the taps that fall on it, so they
// never reach what lies under the window.
ui::Image* Surface(const std::string& name, Transform* parent, engine::Color colour) {
    ui::Image* image = Picture(name, parent);
    image->SetColor(colour);
    return image;
}

// Sets the size a piece keeps in a row or column.
void SizeOf(Transform* t, engine::Vector2 size) { ui_build_parts::Resize(t->gameObject(), size); }

using ui_build_parts::Line;
using ui_build_parts::PinAll;
using namespace ui_build_parts::anchors;

// An offer card of the main store: four side by side fill a page's row.
constexpr engine::Vector2 kOfferSize{230, 340};
// The refresh and free-gift buttons under a page's offers.
constexpr engine::Vector2 kActionSize{460, 300};

// Built asleep: a window sets itself up when it wakes, so it wakes once it is wired (see Wake).
template <class Window>
Window* WindowObject(const std::string& id, Transform* parent) {
    // The object goes to sleep before the window component is attached. Added to an active object,
    // the component would set itself up while its fields were still empty.
    GameObject* go = Child(id, parent);
    go->SetActive(false);
    go->AddComponent<ui::CanvasGroup>();
    auto* window = go->AddComponent<Window>();
    // The same string names the object and serves as the ID that the menu controller is asked for,
    // as in the rearrange hook at the end.
    window->ID = id;
    return window;
}

// The last step of a window builder: every field must be set and every child created by now,
// because the window's own setup runs on activation. It returns the window so that a builder can
// end with this call.
template <class Window>
Window* Wake(Window* window) {
    window->gameObject()->SetActive(true);
    return window;
}

// Makes a pool once per key. A key that is already present returns early, so its first builder and
// amount stay in force and a repeated CreatePools adds nothing. The builder is a plain function
// pointer and carries no state: whatever a copy needs must come from the root it is given. The
// pool manager must exist by then.
void CreatePool(const std::string& key, void (*builder)(GameObject&), int amount) {
    PoolManager* pools = PoolManager::Instance();
    if (pools->Pools.Contains(key)) return;
    pools->CreateTemplatePool(engine::Template{key, builder}, amount, key);
}

// Gives the display one container per kind of item, each holding the picture layers for that kind.
// A flower has a base and a bloom; a tree has a base, trunk, bush and fruit. A new kind needs a
// container and its images here, assigned before the closing call.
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
    // Comes after the last assignment, so that every container field is already filled when the
    // display goes through them.
    display.DisableAllContainers();
}

// The parts that the four kinds of offer card share. The children must be called Price and
// Checkmark, because LayOutOffer pins them by name, so this runs before it. The checkmark starts
// hidden.
template <class B>
void BaseButtonParts(B& button, GameObject& root) {
    button.price = Words("Price", root.transform(), theme::kBodySize);
    button.unlockedCheckmark = Child("Checkmark", root.transform());
    button.unlockedCheckmark->SetActive(false);
}

// An offer of the main store, a card: its name along the top, its picture (the pieces named in
// `pictures`, one over the other) in the middle, its price along the foot.
void LayOutOffer(GameObject& root, std::initializer_list<const char*> pictures) {
    // Runs last in a card's builder: the pieces are looked up by name and have to exist, and the
    // root must already carry its Image. On a card 340 tall, the name takes 12 to 102 from the
    // top, the price the 60 above the bottom 12, and the picture the 150 around the middle, from
    // 95 to 245.
    Transform* t = root.transform();
    ui_build_parts::Resize(&root, kOfferSize);
    root.GetComponent<ui::Image>()->SetColor(theme::kPaperDeep);
    PinAll(t, {
                  {"Name", kTop, {0, -12}, {230, 90}},
                  {"Price", kBottom, {0, 12}, {230, 60}},
                  {"Checkmark", kTopRight, {-8, -8}, {40, 40}},
              });
    // The layers of one picture share the same centre and size, so a bloom sits exactly on its
    // base and the parts of a tree line up.
    for (const char* picture : pictures) PinChild(t, picture, kCentre, {0, 0}, {150, 150});
}

// The child has to be called Name, since both LayOutOffer and FreePicture place it by that name.
// It wraps, so a long item name can take a second line within the card's 230 width.
ui::Text* OfferName(GameObject& root) { return WrappedWords("Name", root.transform(), theme::kSmallSize); }

}  // namespace

// ---------------- pools ----------------

void StoreBuilders::BuildCropBuyButton(GameObject& root) {
    // The builders of crop, flower and tree cards follow one order: root components, the tap bound
    // to the card's own buy method, pictures, shared parts, name, layout. FreePicture calls them
    // too and expects the root's CanvasGroup and Image and the Price and Name children, so
    // removing one of these breaks the free seed as well as the pool.
    root.AddComponent<ui::RectTransform>();
    root.AddComponent<ui::Image>();
    auto* group = root.AddComponent<ui::CanvasGroup>();
    auto* button = root.AddComponent<MainStoreCropBuyButton>();
    root.AddComponent<ui::Button>()->onClick.AddListener(
        engine::Delegate<void()>::Bind<&MainStoreCropBuyButton::BuyCrop>(button));
    button->cropImage = Picture("Crop", root.transform());
    BaseButtonParts(*button, root);
    button->cropName = OfferName(root);
    button->canvasGroup = group;
    LayOutOffer(root, {"Crop"});
}

void StoreBuilders::BuildFlowerBuyButton(GameObject& root) {
    root.AddComponent<ui::RectTransform>();
    root.AddComponent<ui::Image>();
    auto* group = root.AddComponent<ui::CanvasGroup>();
    auto* button = root.AddComponent<MainStoreFlowerBuyButton>();
    root.AddComponent<ui::Button>()->onClick.AddListener(
        engine::Delegate<void()>::Bind<&MainStoreFlowerBuyButton::BuyFlower>(button));
    // These names are repeated in the LayOutOffer call below. A picture renamed in one place only
    // would not be found when the card is laid out.
    button->flowerBase = Picture("Base", root.transform());
    button->flowerImage = Picture("Bloom", root.transform());
    BaseButtonParts(*button, root);
    button->flowername = OfferName(root);
    button->canvasGroup = group;
    LayOutOffer(root, {"Base", "Bloom"});
}

void StoreBuilders::BuildTreeBuyButton(GameObject& root) {
    root.AddComponent<ui::RectTransform>();
    root.AddComponent<ui::Image>();
    auto* group = root.AddComponent<ui::CanvasGroup>();
    auto* button = root.AddComponent<MainStoreTreeBuyButton>();
    root.AddComponent<ui::Button>()->onClick.AddListener(
        engine::Delegate<void()>::Bind<&MainStoreTreeBuyButton::BuyTree>(button));
    // Four layers make up the tree, created from the base upwards so that the later ones lie over
    // the earlier.
    button->baseImage = Picture("Base", root.transform());
    button->trunkImage = Picture("Trunk", root.transform());
    button->bushImage = Picture("Bush", root.transform());
    button->fruitImage = Picture("Fruit", root.transform());
    BaseButtonParts(*button, root);
    button->cropName = OfferName(root);
    button->canvasGroup = group;
    LayOutOffer(root, {"Base", "Trunk", "Bush", "Fruit"});
}

void StoreBuilders::BuildFurniBuyButton(GameObject& root) {
    root.AddComponent<ui::RectTransform>();
    root.AddComponent<ui::Image>();
    // Unlike the seed cards, this builder adds no CanvasGroup of its own and sets no canvasGroup
    // field. FreePicture depends on one, and the furniture page shows its free gift as a plain
    // picture instead.
    auto* button = root.AddComponent<MainStoreFurniBuyButton>();
    root.AddComponent<ui::Button>()->onClick.AddListener(
        engine::Delegate<void()>::Bind<&MainStoreFurniBuyButton::BuyFurni>(button));
    button->furniImage = Picture("Furni", root.transform());
    BaseButtonParts(*button, root);
    button->furniName = OfferName(root);
    // The extra parts of a furniture offer are added while the card is still being put together,
    // ahead of the shared layout.
    StoreWindowBuilders::AddFurniOfferParts(root);
    LayOutOffer(root, {"Furni"});
}

void StoreBuilders::BuildInventoryCell(GameObject& root) {
    // The cell fixes its own size, since the grid lines its cells up in a row. The picture inside
    // is stretched to fill it.
    root.AddComponent<ui::RectTransform>()->SetSizeDelta({kInventoryCellSize, kInventoryCellSize});
    auto* group = root.AddComponent<ui::CanvasGroup>();
    auto* cell = root.AddComponent<InventoryFarmObjectItem>();
    GameObject* picture = Child("Picture", root.transform());
    StretchChild(picture->transform());
    auto* display = picture->AddComponent<BasicItemDisplay>();
    BuildDisplay(*display, picture->transform());
    cell->farmObjectDisplay = display;
    cell->itemQuantityText = Words("Quantity", root.transform(), theme::kBodySize);
    // Anchored to the cell's bottom right corner and moved 8 in from both edges: x is 1 for the
    // right, y is 0 for the bottom.
    PinChild(root.transform(), "Quantity", {1.0f, 0.0f}, {-8, 8}, {120, 60});
    cell->canvasGroup = group;
    cell->inGameNotification = Child("Badge", root.transform())->AddComponent<InGameNotification>();
    // The copy the finger picks up: a press on the cell selects it, lifting the finger lets it go.
    GameObject* copy = Child("Draggable", root.transform());
    StretchChild(copy->transform());
    // The image is transparent, so the copy hides nothing of the cell below, yet it gives the
    // finger a surface to press.
    copy->AddComponent<ui::Image>()->SetColor(theme::kClear);
    cell->_draggableCanvasGroup = copy->AddComponent<ui::CanvasGroup>();
    // Deselecting on finger up is what ends a drag: the press selects the copy through
    // SelectOnFingerDown, and without this flag lifting the finger would leave it selected.
    copy->AddComponent<engine::input::Selectable>()->SetDeselectOnUp(true);
    cell->_draggableItem = copy->AddComponent<DraggableItem>();
    copy->AddComponent<ui::SelectOnFingerDown>();
}

void StoreBuilders::CreatePools() {
    // Crop and furniture cards are pooled in fours, which is how many offers fill a page's row;
    // flowers and trees get two each. Calling this again is harmless, as CreatePool skips the keys
    // it already knows.
    CreatePool(PoolKeys::UICropBuyButtonPoolKey, &StoreBuilders::BuildCropBuyButton, 4);
    CreatePool(PoolKeys::UIFlowerBuyButtonPoolKey, &StoreBuilders::BuildFlowerBuyButton, 2);
    CreatePool(PoolKeys::UITreeBuyButtonPoolKey, &StoreBuilders::BuildTreeBuyButton, 2);
    CreatePool(PoolKeys::UIFurniBuyButtonPoolKey, &StoreBuilders::BuildFurniBuyButton, 4);
    // This key is a literal rather than one of PoolKeys, so code that takes cells from the pool
    // has to use the very same string. Three cells fit the grid's width: 3 × 260 = 780 out of
    // 1000.
    CreatePool("FarmObject_ItemUI", &StoreBuilders::BuildInventoryCell, 3);
}

// ---------------- managers ----------------

SeedStoreManager* StoreBuilders::BuildSeedStoreManager(Transform* parent) {
    // This object is not put to sleep first as the windows are, so the store's data arrives only
    // after the component has been attached. Setup that needs the data cannot run at the moment of
    // attachment.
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
        // Made only when there is no instance yet, so a balance component that is already live
        // keeps its rows. The two store managers below have no such check, and each call of this
        // method creates another pair.
        auto* balance = GameObject::Create("BalanceManager", parent)->AddComponent<BalanceManager>();
        balance->RarityProbabilities =
            engine::Resources::Load<RarityProbabilities>(RarityProbabilities::ASSET_PATH);
    }
    // The stores come after the balance component, so the rarity rows are loaded before either
    // store exists to draw from them.
    BuildSeedStoreManager(parent);
    BuildFurniStoreManager(parent);
}

// ---------------- windows ----------------

namespace {

// The parts that both store pages have. Page can be any type with buttonsLayout and remainingTime
// fields. The names Offers and Countdown are used again when BuildMainStoreWindow pins them. The
// offers row is left empty here.
template <class Page>
void PageControls(Page& page, Transform* root) {
    GameObject* buttons = Child("Offers", root);
    Line<ui::HorizontalLayoutGroup>(buttons);
    page.buttonsLayout = buttons->transform();
    page.remainingTime = Words("Countdown", root, theme::kBodySize);
}

// A free gift's button: what it is for along the top, the gift's picture in the middle and, along
// the foot, what a tap does (a video) or that it has been claimed.
ui::Button* FreeGiftButton(const char* name, Transform* parent, engine::Delegate<void()> onClick,
                           const char* words, engine::Ref<GameObject>& unclaimed,
                           engine::Ref<GameObject>& claimed) {
    // The two references are the page's own fields: the function fills them with the hint objects,
    // so the page can switch between the hints later. Button makes the Caption child out of
    // `words`.
    ui::Button* free = Button(name, parent, std::move(onClick), theme::kPrice, words);
    Transform* t = free->transform();
    Words("Unclaimed", t, theme::kSmallSize)->SetText("Watch a video");
    Words("Claimed", t, theme::kSmallSize)->SetText("Claimed");
    // Words returns the text component while the page keeps whole objects, so the hints are
    // fetched again by name.
    unclaimed = t->Find("Unclaimed")->gameObject();
    claimed = t->Find("Claimed")->gameObject();
    // Both hints are pinned to the same spot at the foot, so only one may show at a time. A gift
    // starts out unclaimed.
    claimed->SetActive(false);
    PinAll(t, {
                  {"Caption", kTop, {0, -10}, {440, 60}},
                  {"Unclaimed", kBottom, {0, 10}, {440, 50}},
                  {"Claimed", kBottom, {0, 10}, {440, 50}},
              });
    return free;
}

// The free seed's picture: an offer's parts without the offer's own tap, so a tap anywhere on the
// free-seed button is the free seed's (a video), never the paid dialog of an offer. Its price
// is not shown: the seed is free.
template <class Offer>
Offer* FreePicture(const char* name, Transform* parent, void (*build)(GameObject&),
                   std::initializer_list<const char*> pictures) {
    // Runs a pooled card's builder on an ordinary child, outside the pool, then undoes what does
    // not suit a gift: the taps, the card's ground and the price. The template argument has to be
    // the component that `build` adds, because the last line fetches it from the finished card.
    GameObject* go = Child(name, parent);
    build(*go);
    // The builder has wired the card to its paid purchase. With the group letting raycasts
    // through, that handler gets no taps and they land on the free button behind it.
    go->GetComponent<ui::CanvasGroup>()->SetBlocksRaycasts(false);
    go->GetComponent<ui::Image>()->SetColor(theme::kClear);
    Transform* t = go->transform();
    t->Find("Price")->gameObject()->SetActive(false);
    // The picture at the left, its name beside it, between the button's words and its hint.
    PinChild(parent, name, kCentre, {0, 0}, {420, 170});
    // Replaces the upright layout that the builder has just applied. Measured from the centre, the
    // picture spans -205 to -55 and the name -40 to 200, within a card 420 wide. Vertically the
    // picture reaches from 75 to -75, between the caption's lower edge at 80 and the hint's upper
    // edge at -90.
    PinChild(t, "Name", kCentre, {80, 0}, {240, 100});
    for (const char* picture : pictures) PinChild(t, picture, kCentre, {-130, 0}, {150, 150});
    return go->GetComponent<Offer>();
}

// The object's name, and the names Actions, Refresh and FreeSeed below it, form the paths by which
// BuildMainStoreWindow lays the page out. Renaming one means changing it there too.
MainStoreCropsContainer* BuildSeedPage(Transform* parent) {
    GameObject* go = Child("SeedPage", parent);
    auto* page = go->AddComponent<MainStoreCropsContainer>();
    GameObject* actions = Child("Actions", go->transform());
    Line<ui::HorizontalLayoutGroup>(actions, 2 * theme::kSpacing);
    page->actionsLayout = actions;
    PageControls(*page, go->transform());
    page->refreshByAdButton =
        Button("Refresh", actions->transform(),
               engine::Delegate<void()>::Bind<&MainStoreCropsContainer::RefreshStore>(page), theme::kButton,
               "New offers")
            ->gameObject();
    auto* free = FreeGiftButton("FreeSeed", actions->transform(),
                                engine::Delegate<void()>::Bind<&MainStoreCropsContainer::ClaimFreeCrop>(page),
                                "Free seed", page->unclaimedFreeCropButton, page->claimedFreeCropButton);
    page->freeCropButton = free;
    // The crop, flower and tree pictures lie at the same place on the button, and all of them are
    // left active here. Each keeps the component of its kind of offer, so the page can fill in the
    // matching one.
    page->cropButton = FreePicture<MainStoreCropBuyButton>("FreeCrop", free->transform(),
                                                           &StoreBuilders::BuildCropBuyButton, {"Crop"});
    page->flowerButton = FreePicture<MainStoreFlowerBuyButton>(
        "FreeFlower", free->transform(), &StoreBuilders::BuildFlowerBuyButton, {"Base", "Bloom"});
    page->treeButton =
        FreePicture<MainStoreTreeBuyButton>("FreeTree", free->transform(), &StoreBuilders::BuildTreeBuyButton,
                                            {"Base", "Trunk", "Bush", "Fruit"});
    return page;
}

// The counterpart of BuildSeedPage with the same child names, so that one loop can lay out both.
// Only the gift's button is named differently, and it is pinned separately.
MainStoreFurniContainer* BuildFurniPage(Transform* parent) {
    GameObject* go = Child("FurniPage", parent);
    auto* page = go->AddComponent<MainStoreFurniContainer>();
    GameObject* actions = Child("Actions", go->transform());
    Line<ui::HorizontalLayoutGroup>(actions, 2 * theme::kSpacing);
    PageControls(*page, go->transform());
    page->refreshByAdButton =
        Button("Refresh", actions->transform(),
               engine::Delegate<void()>::Bind<&MainStoreFurniContainer::RefreshStore>(page), theme::kButton,
               "New offers")
            ->gameObject();
    // The two fields for the hints are called FreeCrop on this page too, but here they hold the
    // hints of the free decoration.
    auto* free =
        FreeGiftButton("FreeFurni", actions->transform(),
                       engine::Delegate<void()>::Bind<&MainStoreFurniContainer::ClaimFreeFurni>(page),
                       "Free decoration", page->unclaimedFreeCropButton, page->claimedFreeCropButton);
    page->freeFurniButton = free;
    auto* picture = Picture("Picture", free->transform());
    // The picture covers the middle of the button. Taking no taps itself, it lets them through to
    // the button that claims the gift.
    picture->SetRaycastTarget(false);
    page->freeFurniImage = picture;
    PinChild(free->transform(), "Picture", kCentre, {0, 0}, {160, 160});
    return page;
}

// One tab's colours for the store background. The result is shared, so the tab button can go on
// holding it after the table of tab setups in BuildMainStoreWindow is gone.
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
    // The order matters here: the pages and tabs are created and wired first, then everything is
    // pinned by name, and the window wakes last with storeButtons complete.
    auto* window = WindowObject<MainStoreUI>(MainStoreUI::kWindowId, parent);
    window->IsFullscreenWindow = true;
    Transform* root = window->transform();
    auto* background = Picture("Background", root);
    background->SetMaterial(std::make_shared<engine::Material>("StoreBackground"));
    background->SetColor(theme::kSeedStoreGround);
    window->backgroundImage = background;
    // The pages are created after the background and before the tabs and the close button. They
    // are stretched over the whole window, so the controls that have to stay reachable must lie
    // above them.
    GameObject* pages = Child("Pages", root);
    GameObject* tabs = Child("Tabs", root);
    Line<ui::HorizontalLayoutGroup>(tabs);
    struct TabSetup {
        const char* name;
        const char* words;
        GameObject* page;
        std::shared_ptr<MainStoreBackgroundConfig> theme;
    };
    // Filling this table also builds the pages. The entries are evaluated from top to bottom, so
    // the seed page is created before the furniture page.
    const TabSetup tabSetups[] = {
        {"SeedsTab", "Seeds", BuildSeedPage(pages->transform())->gameObject(),
         Theme(theme::kSeedsTabGround, theme::kSeedsTabGroundDeep, theme::kSeedsTabIcon)},
        {"FurnitureTab", "Furniture", BuildFurniPage(pages->transform())->gameObject(),
         Theme(theme::kFurnitureTabGround, theme::kFurnitureTabGroundDeep, theme::kFurnitureTabIcon)},
    };
    for (const auto& setup : tabSetups) {
        // The tab is made with an empty handler, because its tap belongs to the MainStoreButton,
        // which can only be attached once the tab's object exists. The listener follows below.
        ui::Button* tab = Button(setup.name, tabs->transform(), {}, theme::kPaper, setup.words);
        auto* storeButton = tab->gameObject()->AddComponent<MainStoreButton>();
        storeButton->storeContainer = setup.page;
        storeButton->backgroundConfig = setup.theme;
        tab->onClick.AddListener(engine::Delegate<void()>::Bind<&MainStoreButton::SelectFilter>(storeButton));
        SizeOf(tab->transform(), theme::kTabSize);
        tab->transform()->Find("Caption")->GetComponent<ui::Text>()->SetFontSize(theme::kCaptionSize);
        // The list keeps the table's order: index 0 is the seeds tab and index 1 the furniture
        // tab.
        window->storeButtons.emplace_back(storeButton);
    }
    // The menu controller is looked up at the tap, not while building, so the handler holds no
    // pointer to it.
    Button("Close", root,
           engine::Delegate<void()>([] { TesseraFramework::MenuController::Instance()->GoBack(-1.0f); }),
           theme::kButtonQuiet);
    // The section tabs along the top with the close button beside them; each page's offers in a
    // row below, its countdown, and its refresh and free gift side by side under the row.
    StretchChild(root);
    StretchChild(background->transform());
    StretchChild(pages->transform());
    PinAll(root,
           {
               {"Tabs", kTopLeft, {theme::kMargin, -80}, {3 * theme::kTabSize.x + 2 * theme::kSpacing, 150}},
               {"Close", kTopRight, {-theme::kMargin, -95}, {200, theme::kButtonSize.y}},
           });
    // Measured from the centre, the offers span 430 to 70, the countdown 20 to -60 and the actions
    // -200 to -500, so the rows never meet. Four cards take 4 × 230 = 920 of the row's 1000, which
    // leaves 80 for the gaps.
    for (const char* page : {"SeedPage", "FurniPage"}) {
        Transform* at = pages->transform()->Find(page);
        StretchChild(at);
        PinAll(at, {
                       {"Offers", kCentre, {0, 250}, {1000, kOfferSize.y + 20}},
                       {"Countdown", kCentre, {0, -20}, {600, 80}},
                       {"Actions", kCentre, {0, -350}, {1000, kActionSize.y}},
                       {"Actions/Refresh", kCentre, {0, 0}, kActionSize},
                   });
    }
    // The gifts get the same size as the refresh button beside them. The zero offset does not put
    // them on top of it, as the Actions row's layout group sets its children side by side.
    PinAll(pages->transform(), {
                                   {"SeedPage/Actions/FreeSeed", kCentre, {0, 0}, kActionSize},
                                   {"FurniPage/Actions/FreeFurni", kCentre, {0, 0}, kActionSize},
                               });
    return Wake(window);
}

namespace {

// A dialog over the screen: the dim veil, which takes every tap that misses the dialog, and its
// paper panel of `size` at the centre.
Transform* DialogFrame(Transform* root, engine::Vector2 size, ui::Image** veil = nullptr) {
    // The veil is created before the panel and so lies under it. Callers add their words and
    // buttons to `root` afterwards, which puts them above both and lets their positions count from
    // the centre of the screen. The panel is returned for callers that want it.
    StretchChild(root);
    ui::Image* backdrop = Surface("Backdrop", root, theme::kDim);
    StretchChild(backdrop->transform());
    // Optional: a caller that has to keep the veil passes a pointer, as the buy dialog does; with
    // the default null nothing is written.
    if (veil != nullptr) *veil = backdrop;
    Surface("Panel", root, theme::kPaper);
    PinChild(root, "Panel", kCentre, {0, 0}, size);
    return root->Find("Panel");
}

}  // namespace

// Both answers go to the window's own methods, one for the video and one for the gems. The panel
// reaches 320 up and down from the centre; the title's top edge is at 265.
RefreshConfirmationUI* StoreBuilders::BuildRefreshConfirmationWindow(Transform* parent) {
    auto* window = WindowObject<RefreshConfirmationUI>(RefreshConfirmationUI::kWindowId, parent);
    Transform* root = window->transform();
    DialogFrame(root, {900, 640});
    Words("Title", root, theme::kTitleSize)->SetText("New offers");
    WrappedWords("Message", root, theme::kBodySize)->SetText("Fill the store with new offers now?");
    // The two ways to pay, side by side.
    GameObject* answers = Child("Answers", root);
    // The answers are 380 wide each, so the pair takes 760 of the row's 820 and leaves 60 for the
    // gap.
    Line<ui::HorizontalLayoutGroup>(answers);
    SizeOf(Button("Video", answers->transform(),
                  engine::Delegate<void()>::Bind<&RefreshConfirmationUI::RefreshByAD>(window), theme::kButton,
                  "Watch a video")
               ->transform(),
           {380, theme::kButtonSize.y});
    // The price in the caption is read once, here. A gemsToRefresh changed after this line does
    // not alter the words by itself.
    window->gemsButton = Button("Gems", answers->transform(),
                                engine::Delegate<void()>::Bind<&RefreshConfirmationUI::RefreshByGems>(window),
                                theme::kPrice, "Pay " + std::to_string(window->gemsToRefresh) + " gems");
    SizeOf(window->gemsButton->transform(), {380, theme::kButtonSize.y});
    PinAll(root, {
                     {"Title", kCentre, {0, 220}, {820, 90}},
                     {"Message", kCentre, {0, 60}, {820, 160}},
                     {"Answers", kCentre, {0, -190}, {820, theme::kButtonSize.y}},
                 });
    return Wake(window);
}

// Does by hand what WindowObject and Wake do for the others, because the veil has to be in place
// before the window component is added. The panel reaches 550 up and down from the centre, and the
// name's top edge lies at 430 + 80 = 510, inside it.
MainStoreBuyItemUI* StoreBuilders::BuildBuyItemWindow(Transform* parent) {
    GameObject* go = Child(MainStoreBuyItemUI::kWindowId, parent);
    go->AddComponent<ui::CanvasGroup>();
    Transform* root = go->transform();
    // The backdrop exists before the dialog wakes, which reads its designed alpha.
    ui::Image* backdrop = nullptr;
    DialogFrame(root, {900, 1100}, &backdrop);
    // From here until the end of the method the object sleeps, so neither the window nor the item
    // picture below it sets itself up before its fields are filled.
    go->SetActive(false);
    auto* window = go->AddComponent<MainStoreBuyItemUI>();
    window->ID = MainStoreBuyItemUI::kWindowId;
    window->background = backdrop;
    GameObject* pictureObject = Child("Picture", root);
    auto* picture = pictureObject->AddComponent<MainStoreItemImage>();
    // Containers and images are both stretched, so they follow the size of the Picture object.
    // Pinning that single object to 320 by 320 below sizes every kind of item at once.
    auto group = [&](const char* name) {
        GameObject* container = Child(name, pictureObject->transform());
        StretchChild(container->transform());
        return container;
    };
    auto image = [](const char* name, GameObject* container) {
        ui::Image* part = Picture(name, container->transform());
        StretchChild(part->transform());
        return part;
    };
    // A container has to be assigned before its images, since the lines that make the images read
    // the parent back from that field.
    picture->furniContainer = group("Furni");
    picture->furniImage = image("Image", picture->furniContainer.get());
    picture->cropContainer = group("Crop");
    picture->cropImage = image("Image", picture->cropContainer.get());
    picture->flowerContainer = group("Flower");
    picture->flowerBaseImage = image("Base", picture->flowerContainer.get());
    picture->flowerImage = image("Bloom", picture->flowerContainer.get());
    picture->treeContainer = group("Tree");
    picture->treeBaseImage = image("Base", picture->treeContainer.get());
    picture->treeTrunkImage = image("Trunk", picture->treeContainer.get());
    picture->treeBushImage = image("Bush", picture->treeContainer.get());
    picture->treeFruitImage = image("Fruit", picture->treeContainer.get());
    picture->DisableAllContainers();
    window->storeImageController = picture;
    window->itemNameText = WrappedWords("Name", root, theme::kTitleSize);
    // How many: fewer, the amount, more, in a row.
    GameObject* stepper = Child("Amount", root);
    // The layout group places the pieces in the order they are created: less, count, more. The
    // count gets a fixed width of 200, so the buttons do not shift as the number grows.
    Line<ui::HorizontalLayoutGroup>(stepper);
    SizeOf(Button("Less", stepper->transform(),
                  engine::Delegate<void()>::Bind<&MainStoreBuyItemUI::DecreaseBuyAmount>(window),
                  theme::kButtonQuiet, "-")
               ->transform(),
           theme::kSmallButtonSize);
    window->buyAmountText = Words("Count", stepper->transform(), theme::kTitleSize);
    SizeOf(window->buyAmountText->transform(), {200, theme::kSmallButtonSize.y});
    SizeOf(Button("More", stepper->transform(),
                  engine::Delegate<void()>::Bind<&MainStoreBuyItemUI::IncreaseBuyAmount>(window),
                  theme::kButtonQuiet, "+")
               ->transform(),
           theme::kSmallButtonSize);
    window->priceText = Words("Price", root, theme::kBodySize);
    window->buyButton = Button(
        "Buy", root, engine::Delegate<void()>::Bind<&MainStoreBuyItemUI::BuyItem>(window), theme::kPrice);
    // The item's name over its picture, the amount under it, then the price and the buy button.
    PinAll(root, {
                     {"Name", kCentre, {0, 430}, {820, 160}},
                     {"Picture", kCentre, {0, 180}, {320, 320}},
                     {"Amount", kCentre, {0, -90}, {820, theme::kSmallButtonSize.y}},
                     {"Price", kCentre, {0, -230}, {820, 70}},
                     {"Buy", kCentre, {0, -380}, theme::kButtonSize},
                 });
    // The window and its item picture wake together, with the veil, texts and buttons all wired.
    // Anything a later change adds to the dialog belongs above this line.
    go->SetActive(true);
    return window;
}

NewRewardUI* StoreBuilders::BuildRewardWindow(Transform* parent) {
    // The clips' events are registered before the animator below is created and given its
    // controller, so they are known before anything can play.
    NewRewardUI::RegisterAnimationEvents();
    auto* window = WindowObject<NewRewardUI>(NewRewardUI::kWindowId, parent);
    Transform* root = window->transform();
    StretchChild(root);
    // Over the farm the window dims it; during the tutorial it covers it (see SetRewards).
    window->backgroundImage = Picture("Background", root);
    StretchChild(window->backgroundImage->transform());
    window->lowerAlphaColor = theme::kDim;
    window->opaqueColor = theme::kMeadow;
    Surface("Panel", root, theme::kPaper);
    // One list names the containers and drives the loop that pins them. The calls below pick names
    // by index, 0 for furniture up to 4 for coins, so reordering the list would pair names with
    // the wrong fields.
    const char* pictures[] = {"Furniture", "Crop", "Flower", "Tree", "Coins"};
    // Makes a hidden container and, when `image` is not null, a picture stretched over it, stored
    // straight into the window's field that the pointer refers to.
    auto group = [&](const char* name, engine::Ref<ui::Image>* image) {
        GameObject* go = Child(name, root);
        if (image != nullptr) {
            *image = Picture("Image", go->transform());
            StretchChild((*image)->transform());
        }
        go->SetActive(false);
        return go;
    };
    window->FurnitureContainer = group(pictures[0], &window->FurnitureImage);
    window->CropContainer = group(pictures[1], &window->CropImage);
    window->FlowerContainer = group(pictures[2], &window->FlowerImage);
    window->TreeContainer = group(pictures[3], &window->TreeImage);
    window->CoinsContainer = group(pictures[4], &window->CoinsGemsImage);
    window->rewardTitleText = WrappedWords("Title", root, theme::kTitleSize);
    window->rewardDescriptionText = WrappedWords("Description", root, theme::kBodySize);
    window->PlaceButton =
        Button("Place", root, engine::Delegate<void()>::Bind<&NewRewardUI::OnClickPlace>(window),
               theme::kButton)
            ->gameObject();
    // Placing is not offered until something shows this button again; closing is available from
    // the start.
    window->PlaceButton->SetActive(false);
    window->ExitButton =
        Button("Close", root, engine::Delegate<void()>::Bind<&NewRewardUI::OnClickClose>(window),
               theme::kButtonQuiet)
            ->gameObject();
    // The title over the item's picture, a line about it, then placing it now above closing
    // (which keeps it in the inventory): one under the other, each taking its own taps.
    PinAll(root, {
                     {"Panel", kCentre, {0, 0}, {900, 1200}},
                     {"Title", kCentre, {0, 480}, {820, 160}},
                     {"Description", kCentre, {0, -130}, {820, 120}},
                     {"Place", kCentre, {0, -300}, theme::kButtonSize},
                     {"Close", kCentre, {0, -460}, theme::kButtonSize},
                 });
    // All the containers take the same 360 square under the title. They overlap completely, which
    // is why each one starts hidden.
    for (const char* picture : pictures) PinChild(root, picture, kCentre, {0, 170}, {360, 360});
    auto* animator = window->gameObject()->AddComponent<engine::anim::Animator>();
    // On unscaled time the reward's animation keeps its pace even while game time is slowed or
    // stopped.
    animator->SetUpdateMode(engine::anim::AnimatorUpdateMode::UnscaledTime);
    animator->SetController(
        engine::Resources::Load<engine::anim::AnimatorController>(NewRewardUI::kAnimatorPath));
    window->myAnimator = animator;
    return Wake(window);
}

// Builds the title, page turner, store button, section tabs and the grid of cells. The grid is
// left empty: its cells are pooled under the key FarmObject_ItemUI.
InventoryUI* StoreBuilders::BuildInventoryWindow(Transform* parent) {
    auto* window = WindowObject<InventoryUI>(InventoryUI::kWindowId, parent);
    window->IsFullscreenWindow = true;
    StretchChild(window->transform());
    Transform* root = window->transform();
    // A paper panel under the grid and its controls, so their words stand off the farm.
    Surface("Panel", root, theme::kPaper);
    window->titleInventory = Words("Title", root, theme::kTitleSize);
    window->pageText = Words("Page", root, theme::kBodySize);
    Button("Left", root, engine::Delegate<void()>::Bind<&InventoryUI::OnClickLeftPage>(window),
           theme::kButtonQuiet, "<");
    Button("Right", root, engine::Delegate<void()>::Bind<&InventoryUI::OnClickRightPage>(window),
           theme::kButtonQuiet, ">");
    auto* store = Button("Store", root, engine::Delegate<void()>::Bind<&InventoryUI::GoToStore>(window),
                         theme::kButton);
    window->harvestableStoreIcon = Child("SeedStoreIcon", store->transform());
    window->decorationsStoreIcon = Child("FurniStoreIcon", store->transform());
    // A tab is tinted while another is selected (see InventoryTabButton).
    auto tab = [&](const char* name, const char* words, InventoryFilter filter) {
        // As with the store's tabs, the handler is added afterwards, because it belongs to the
        // component attached to this button. The ground is white, so that a tint put over it shows
        // as it is.
        ui::Button* button = Button(name, root, {}, engine::Color::white, words);
        button->transform()->Find("Caption")->GetComponent<ui::Text>()->SetFontSize(theme::kCaptionSize);
        auto* tabButton = button->gameObject()->AddComponent<InventoryTabButton>();
        // The index is the filter's numeric value, not the tab's place in the row, so the tabs can
        // be moved about without changing what they select.
        tabButton->buttonIndex = static_cast<int32_t>(filter);
        tabButton->iconImage = button->GetComponent<ui::Image>();
        tabButton->selectedOverlay = Child("Overlay", button->transform());
        button->onClick.AddListener(
            engine::Delegate<void()>::Bind<&InventoryTabButton::OnButtonClick>(tabButton));
        return tabButton;
    };
    window->cropsTabButton = tab("SeedsTab", "Seeds", InventoryFilter::Crops);
    window->furnitureTabButton = tab("FurnitureTab", "Furniture", InventoryFilter::Decorations);
    window->draggingPosition = Child("DraggingPosition", root)->GetComponent<ui::RectTransform>();
    // The marker's offset must be larger than the depth of the window. The panel ends 150 + 590 =
    // 740 below the top, so a slide of 900 carries its lower edge 160 beyond the screen's top.
    window->draggingPosition->SetAnchoredPosition({0, 900});
    // The window hangs from the top, under the counters, over the far areas still to be bought:
    // the open land a cell is carried to, at the foot of the farm's view, stays in sight, and so
    // do the heads-up buttons. Its grid's panel marks the area a picked cell leaves to reach the
    // farm; during a drag the window slides up by the marker's offset, out of sight.
    GameObject* grid = Child("Grid", root);
    grid->AddComponent<ui::Image>()->SetColor(theme::kPaperDeep);
    Line<ui::HorizontalLayoutGroup>(grid);
    auto* container = grid->AddComponent<InventoryFarmObjectsContainer>();
    container->containerTransform = grid->transform();
    container->uiBlocker = grid;
    window->itemsContainer = container;
    // Over the grid, from the top: the title and the store button, then a row of the section tabs
    // and the page turner; the panel under all of them.
    const float titleRow = -kInventoryTop - 20.0f, tabRow = -kInventoryTop - 140.0f;
    // From the top edge down: the title takes 170 to 270, the tabs 290 to 410 and the grid 420 to
    // 720, all on a panel from 150 to 740. Across, the tabs span -490 to -250 and -240 to 0, and
    // the arrows with the page number between them run without gaps from 70 to 450.
    const engine::Vector2 tabSize{240, 120}, arrowSize{120, 120};
    PinAll(root, {
                     {"Panel", kTop, {0, -kInventoryTop}, {1040, 270 + kInventoryCellSize + 60}},
                     {"Grid", kTop, {0, -kInventoryTop - 270}, {1000, kInventoryCellSize + 40}},
                     {"Title", kTop, {-200, titleRow}, {560, 100}},
                     {"Store", kTop, {350, titleRow - 5}, {260, 110}},
                     {"SeedsTab", kTop, {-370, tabRow}, tabSize},
                     {"FurnitureTab", kTop, {-120, tabRow}, tabSize},
                     {"Left", kTop, {130, tabRow}, arrowSize},
                     {"Page", kTop, {260, tabRow}, {140, 120}},
                     {"Right", kTop, {390, tabRow}, arrowSize},
                 });
    GameObject* hint = Child("DragHint", root);
    window->DragAndDropHandCanvasGroup = hint->AddComponent<ui::CanvasGroup>();
    window->seedInventoryFeatureData = engine::Resources::Load<FeatureData>("Items/Features/SeedInventory");
    window->furniInventoryFeatureData = engine::Resources::Load<FeatureData>("Items/Features/FurniInventory");
    // The argument true lets the search include inactive objects. The window is still asleep here,
    // and so the grid is inactive too. The raycaster has to sit on the grid or on something above
    // it, so `parent` must already be in its place.
    container->m_graphicRaycaster = grid->GetComponentInParent<ui::GraphicRaycaster>(true);
    // The farm camera stays still while a cell is carried.
    // (The scene is still being built, so the camera is taken from its reference, not searched.)
    if (engine::Camera* camera = CameraRef::Instance()->_mainCamera.get())
        if (auto* bounds = camera->GetComponent<CameraBoundsController>()) bounds->inventoryItems = container;
    // Reached with or without a camera: if the camera or its bounds controller is missing, only
    // the link between them is skipped. The CameraRef instance itself must exist before this
    // window is built.
    return Wake(window);
}

// The windows become children of the controller's own object and are listed with it in this order.
// The controller's lookup by ID needs them on that list, and the inventory window among them needs
// CameraRef to be ready.
void StoreBuilders::AddStoreWindows(TesseraFramework::MenuController& controller) {
    Transform* parent = controller.transform();
    controller.menuWindows.emplace_back(BuildMainStoreWindow(parent));
    controller.menuWindows.emplace_back(BuildRefreshConfirmationWindow(parent));
    controller.menuWindows.emplace_back(BuildBuyItemWindow(parent));
    controller.menuWindows.emplace_back(BuildRewardWindow(parent));
    controller.menuWindows.emplace_back(BuildInventoryWindow(parent));
}

// Each button carries its own starting filter, so several can open the inventory on different
// sections. The tap is bound to the handler of the UIButton base class.
InventoryButton* StoreBuilders::BuildInventoryButton(Transform* parent, InventoryFilter defaultFilter) {
    GameObject* go = Child("InventoryButton", parent);
    go->AddComponent<ui::Image>();
    auto* button = go->AddComponent<InventoryButton>();
    button->defaultFilter = defaultFilter;
    go->AddComponent<ui::Button>()->onClick.AddListener(
        engine::Delegate<void()>::Bind<&TesseraFramework::UIButton::OnButtonClick>(button));
    return button;
}

// Fills in the function slots through which the stores and the rearrange menu reach the game. The
// lambdas capture nothing and look their instances up when called, so this may run before the
// controllers exist, but it must run before the slots are first used.
void StoreBuilders::InstallGameHooks() {
    GameLoadingGate::FinishedLoading = [] { return GameController::Instance()->FinishedLoading(); };
    // Each call adds its action to the controller's event, so actions waiting for the end of
    // loading pile up instead of replacing one another.
    GameLoadingGate::OnFinishLoading = [](engine::Delegate<void()> action) {
        GameController::Instance()->OnFinishLoading += std::move(action);
    };

    // The inventory is found by its window ID at each call. If the lookup gives null or a window
    // of another type, the cast yields null and the hook does nothing; the menu controller itself
    // must be there.
    RearrangeUI::ShowInventoryHook = [] {
        auto* menus = TesseraFramework::MenuController::Instance();
        if (auto* inventory = dynamic_cast<InventoryUI*>(menus->GetWindowByID(InventoryUI::kWindowId)))
            inventory->ShowInventory();
    };
}
