/*
 * Assembles the selling objects and windows in code: it creates game objects, adds components and
 * fills in the pointers between them. There are two ways in: AddWindows builds the sale box and
 * daily reward windows and puts them in the menu controller's list, and BuildObjects builds the
 * world objects under a "Selling" root. Taps travel through delegates bound here, from a button or
 * a selectable to a method of the component beside it, so the component has to be added before its
 * delegate is bound. The layout tables find children by name or path, so they run after those
 * children are made, and renaming a child means changing its table row too.
 */
#include "scenes/SellingBuilders.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/FeedbackPlayer.h"
#include "engine/base/Delegate.h"
#include "engine/input/Selectable.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Object.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/hub/NimboManager.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "scenes/FarmObjectBuilders.h"
#include "scenes/Theme.h"
#include "scenes/UiBuildParts.h"
#include "selling/rewards/DailyRewardButton.h"
#include "selling/rewards/DailyRewardController.h"
#include "selling/rewards/DailyRewardPrepareOnLoad.h"
#include "selling/rewards/DailyRewardUI.h"
#include "selling/rewards/MailboxController.h"
#include "selling/rewards/PayoutLedger.h"
#include "selling/rewards/ToolDailyRewardsManager.h"
#include "selling/salebox/SaleBoxManager.h"
#include "selling/salebox/SaleBoxUI.h"
#include "selling/salebox/SaleBox_AvailableItem.h"
#include "selling/salebox/SaleBox_ItemSlot.h"
#include "selling/salebox/SaleMotorBikeController.h"
#include "selling/salebox/SaleboxContainer.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace {

// Also the number of columns in the product grid. Both rows sit in a 900 wide rect: four tiles of
// 200 take 800, which leaves 100 for the three gaps, while a fifth tile would need 1000 before any
// gap.
constexpr int kSaleBoxSlots = 4;
// A product's tile in the sale box window.
constexpr engine::Vector2 kProductTileSize{200, 200};
// The daily reward's days: seven in a row across the window, today's larger; the words of a day
// ("Furniture") fit its width.
constexpr engine::Vector2 kDaySize{126, 180};
// A week with one large day takes 6 x 126 + 150 = 906, and six gaps of 10 make it 966, inside the
// 1000 wide "Days" rect. Check this sum when changing a size or the spacing.
constexpr engine::Vector2 kTodaySize{150, 220};
constexpr float kDaySpacing = 10.0f;
constexpr float kDayWordsSize = 26.0f;

using ui_build_parts::Button;
using ui_build_parts::Child;
using ui_build_parts::Label;
using ui_build_parts::LocalisedCaption;
using ui_build_parts::Picture;
using ui_build_parts::PinChild;
using ui_build_parts::WindowObject;
using ui_build_parts::Words;
using ui_build_parts::WorldCanvas;

// A product's tile, in the box's list or in one of its slots: its picture filling the tile, the
// units along its foot.
void LayOutProductTile(Transform* tile, engine::Vector2 size) {
    using namespace ui_build_parts::anchors;
    // The tile must already have children named "Product" and "Counter". For a 200 x 200 tile the
    // picture gets 120 x 120, raised 20 from the middle to leave room for the 50 high counter,
    // which is as wide as the tile.
    ui_build_parts::PinAll(tile, {
                                     {"Product", kCentre, {0, 20}, size * 0.6f},
                                     {"Counter", kBottom, {0, 6}, {size.x, 50}},
                                 });
}

// The position is local to the parent, so the constants in the header are scene positions just as
// long as the parents stay unmoved at the origin.
GameObject* WorldObject(const std::string& name, Transform* parent, engine::Vector3 position) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    return go;
}

}  // namespace

// Registers the motorbike's animation events and nothing else; the pool of product tiles is made
// in BuildSaleBoxWindow, which knows its key. Both AddWindows and BuildObjects call this, so
// neither relies on the other having run first.
void SellingBuilders::RegisterTemplates() { SaleMotorBikeController::RegisterAnimationEvents(); }

// Fills in one tile for the pool, which receives this function as its template. It sets up looks
// and wiring but no product: picture and count stay unset until the tile is put to use.
void SellingBuilders::BuildAvailableItem(GameObject& root) {
    root.AddComponent<ui::RectTransform>();
    auto* background = root.AddComponent<ui::Image>();
    auto* item = root.AddComponent<SaleBox_AvailableItem>();
    item->backgroundImage = background;
    item->unselectedBackgroundColor = theme::kPaperDeep;
    item->selectedBackgroundColor = theme::kPrice;
    // Painted from the item's own field, so a fresh tile already has the colour the item holds for
    // its unselected state.
    background->SetColor(item->unselectedBackgroundColor);
    item->productImage = Picture("Product", root.transform());
    // The picture lies over the background, so it gives up taps and leaves them to the background,
    // the button's target graphic.
    item->productImage->SetRaycastTarget(false);
    item->counterText = Words("Counter", root.transform(), theme::kBodySize);
    item->selectedIcon = Child("Selected", root.transform());
    auto* button = root.AddComponent<ui::Button>();
    button->SetTargetGraphic(background);
    button->onClick.AddListener(engine::Delegate<void()>::Bind<&SaleBox_AvailableItem::OnClick>(item));
    // The tile is sized before its parts are pinned, with the same constant the window's grid uses
    // for its cells, so the layout fits the cell.
    ui_build_parts::Resize(&root, kProductTileSize);
    LayOutProductTile(root.transform(), kProductTileSize);
}

// Builds the sale box window: veil, panel, product list, four slots, the coin total and two
// buttons. The parts are made and wired first, and one table at the end places them. The returned
// window is not yet known to any menu controller; AddWindows sees to that.
SaleBoxUI* SellingBuilders::BuildSaleBoxWindow(Transform* parent) {
    auto* window = WindowObject<SaleBoxUI>(SaleBoxUI::kWindowId, parent);
    Transform* root = window->transform();
    PoolManager* pools = PoolManager::Instance();
    // The pool manager must exist before this runs, as its pointer is used directly. The key comes
    // from the window, and the test keeps a second build of the window from creating the same pool
    // again.
    if (!pools->Pools.Contains(window->availableItemPoolKey))
        pools->CreateTemplatePool(
            engine::Template{window->availableItemPoolKey, &SellingBuilders::BuildAvailableItem}, 6,
            window->availableItemPoolKey);

    // The dim veil over the farm, which takes the taps that miss the window, and its panel.
    ui_build_parts::StretchChild(root);
    // The veil is created first, then the panel, then the content, so that the later siblings lie
    // over the earlier ones.
    ui_build_parts::StretchChild(Picture("Backdrop", root)->transform());
    root->Find("Backdrop")->GetComponent<ui::Image>()->SetColor(theme::kDim);
    Picture("Panel", root)->SetColor(theme::kPaper);
    Words("Title", root, theme::kTitleSize)->SetText("Sale box");
    Words("Hint", root, theme::kBodySize)->SetText("Pick products to send");

    // The products to pick from in rows of four, the box's slots in a row under them.
    GameObject* list = Child("AvailableItems", root);
    // The column count is fixed, so the list grows downwards. Its rect is 440 high, which holds
    // two rows of 200 with a gap of up to 40, that is eight products; a shorter last row is
    // centred.
    auto* grid = list->AddComponent<ui::GridLayoutGroup>();
    grid->SetCellSize(kProductTileSize);
    grid->SetSpacing({theme::kSpacing, theme::kSpacing});
    grid->SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(kSaleBoxSlots);
    grid->SetChildAlignment(engine::TextAnchor::UpperCenter);
    // No tile is made here. The window gets the container and the pool key, and whatever is
    // parented to the container is arranged by the grid.
    window->availableItemsContainer = list->transform();

    GameObject* slots = Child("Slots", root);
    auto* row = slots->AddComponent<ui::HorizontalLayoutGroup>();
    // The row spaces and centres the slots but leaves their sizes alone, so the Resize in the loop
    // decides them. With control or expansion on, the row would set widths and heights itself.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    row->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    row->SetSpacing(theme::kSpacing);
    // Slots are added to itemSlots in the order they stand in the row, so index 0 is the leftmost
    // one, "Slot0".
    for (int i = 0; i < kSaleBoxSlots; ++i) {
        GameObject* go = Child("Slot" + std::to_string(i), slots->transform());
        auto* background = go->AddComponent<ui::Image>();
        auto* slot = go->AddComponent<SaleBox_ItemSlot>();
        slot->backgroundImage = background;
        slot->availableBackgroundColor = theme::kPaperDeep;
        slot->usedBackgroundColor = theme::kPrice;
        background->SetColor(slot->availableBackgroundColor);
        // The product and its units show only while the slot holds them: an empty slot is bare.
        GameObject* inUse = Child("InUse", go->transform());
        // Stretched over the slot, so the product layout made for a whole tile can be applied to
        // this inner object unchanged.
        ui_build_parts::StretchChild(inUse->transform());
        slot->usingSlotIcon = inUse;
        slot->productImage = Picture("Product", inUse->transform());
        slot->productImage->SetRaycastTarget(false);
        slot->counterText = Words("Counter", inUse->transform(), theme::kBodySize);
        // Hidden from the start, to match the background colour set above for a free slot.
        inUse->SetActive(false);
        // The button sits on the slot itself and not under "InUse", so hiding the product does not
        // take the button away with it.
        auto* button = go->AddComponent<ui::Button>();
        button->SetTargetGraphic(background);
        button->onClick.AddListener(engine::Delegate<void()>::Bind<&SaleBox_ItemSlot::OnClick>(slot));
        ui_build_parts::Resize(go, kProductTileSize);
        LayOutProductTile(inUse->transform(), kProductTileSize);
        window->itemSlots.emplace_back(slot);
    }

    window->saleCoinsText = Words("Coins", root, theme::kTitleSize);
    Words("CoinsLabel", root, theme::kBodySize)->SetText("Coins for the box:");
    window->sendButton =
        Button("Send", root, engine::Delegate<void()>::Bind<&SaleBoxUI::OnClickSaleButton>(window),
               theme::kButton, "Send");
    // Doubling by video shows what the box would then pay, under its words.
    window->duplicateAdButton =
        Button("Duplicate", root, engine::Delegate<void()>::Bind<&SaleBoxUI::DuplicateSaleBox>(window),
               theme::kPrice, "Double by video");
    // A child of the button, so the amount moves and hides together with it; its place is given
    // below as "Duplicate/DuplicateCoins".
    window->duplicateCoinsText =
        Words("DuplicateCoins", window->duplicateAdButton->transform(), theme::kBodySize);
    // The enabled colour is the one the button was just made with, so the button starts out
    // looking enabled.
    window->disableAdButtonColor = theme::kButtonQuiet;
    window->enableAdButtonColor = theme::kPrice;
    // The window as a table: each piece pinned to the centre, apart from every other.
    using namespace ui_build_parts::anchors;
    // Offsets count from the window's centre, y upwards. Slots at -120 and 200 high cover -220 to
    // -20, clear of the product list, which ends at 60. The coins label, 520 wide around -110,
    // ends at 150, just where the 200 wide amount around 250 begins. A path with a slash is placed
    // inside its button, from that button's top or foot.
    ui_build_parts::PinAll(root, {
                                     {"Panel", kCentre, {0, 0}, {1000, 1460}},
                                     {"Title", kCentre, {0, 640}, {900, 90}},
                                     {"Hint", kCentre, {0, 550}, {900, 60}},
                                     {"AvailableItems", kCentre, {0, 280}, {900, 440}},
                                     {"Slots", kCentre, {0, -120}, {900, kProductTileSize.y}},
                                     {"CoinsLabel", kCentre, {-110, -300}, {520, 80}},
                                     {"Coins", kCentre, {250, -300}, {200, 80}},
                                     {"Send", kCentre, {-220, -520}, {400, 160}},
                                     {"Duplicate", kCentre, {220, -520}, {400, 160}},
                                     {"Duplicate/Caption", kTop, {0, -20}, {400, 70}},
                                     {"Duplicate/DuplicateCoins", kBottom, {0, 20}, {400, 50}},
                                 });
    return window;
}

// Builds each window under the controller's own transform and appends it to the menu list, the
// sale box first. There is no test for a window already in the list, so a second call adds a
// second pair.
void SellingBuilders::AddWindows(TesseraFramework::MenuController& controller) {
    RegisterTemplates();
    Transform* parent = controller.transform();
    controller.menuWindows.emplace_back(BuildSaleBoxWindow(parent));
    controller.menuWindows.emplace_back(BuildDailyRewardWindow(parent));
}

// Builds the daily reward window: one row of seven day buttons, each with its own
// DailyRewardButton. The window keeps the row's buttons, the reward pictures and the larger size
// for today, so it can dress the days later without searching the scene.
DailyRewardUI* SellingBuilders::BuildDailyRewardWindow(Transform* parent) {
    auto* window = WindowObject<DailyRewardUI>(DailyRewardUI::kWindowId, parent);
    Transform* root = window->transform();
    // A paper card across the screen with the week in a row: each day its reward's picture over
    // what it pays, today's drawn larger (DailyRewardUI sizes the days).
    Picture("Panel", root)->SetColor(theme::kPaper);
    GameObject* days = Child("Days", root);
    auto* row = days->AddComponent<ui::HorizontalLayoutGroup>();
    // Control and expansion are off because the days differ in size: the row has to respect each
    // day's own width and height, and centres the smaller ones beside today's.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    row->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    row->SetSpacing(kDaySpacing);
    window->sizeButtonSelected = kTodaySize;
    // Loaded once for the whole window rather than per day; the days' own reward pictures are left
    // without a sprite here.
    window->coinSprite = engine::Sprite::Load("UI/Icons/Coin");
    window->gemSprite = engine::Sprite::Load("UI/Icons/Gem");
    window->seedSprite = engine::Sprite::Load("UI/Icons/Crop");
    window->furniSprite = engine::Sprite::Load("UI/Icons/Furni");
    using engine::DayOfWeek;
    // This list sets both the place on screen and the index in rewardButtons. The object's name
    // carries the number of the enum value instead, which need not equal the place, so look a day
    // up by dayButton and not by its name.
    for (DayOfWeek day : {DayOfWeek::Monday, DayOfWeek::Tuesday, DayOfWeek::Wednesday, DayOfWeek::Thursday,
                          DayOfWeek::Friday, DayOfWeek::Saturday, DayOfWeek::Sunday}) {
        GameObject* go = Child("Day" + std::to_string(static_cast<int>(day)), days->transform());
        auto* background = go->AddComponent<ui::Image>();
        background->SetColor(theme::kPaperDeep);
        auto* control = go->AddComponent<ui::Button>();
        control->SetTargetGraphic(background);
        auto* button = go->AddComponent<DailyRewardButton>();
        button->dayButton = day;
        button->rewardButton = control;
        // The ordinary size is kept in the component as well as applied to the rect below, so it
        // is still known after the day has been enlarged. Change both through kDaySize.
        button->commonWidth = kDaySize.x;
        button->commonHight = kDaySize.y;
        ui_build_parts::Resize(go, kDaySize);
        // Pinned below as a square of 126 - 24 = 102, which leaves 12 on either side of an
        // ordinary day.
        button->rewardImage = Picture("Reward", go->transform());
        button->rewardImage->SetRaycastTarget(false);
        button->rewardAmountText = Words("Amount", go->transform(), kDayWordsSize);
        // An object without a graphic or layout of its own; it gives the button something to
        // switch.
        button->collectedImage = Child("Collected", go->transform());
        // The picture in the upper part, the amount along the foot, whatever the day's size.
        ui_build_parts::PinAll(
            go->transform(),
            {
                {"Reward", ui_build_parts::anchors::kTop, {0, -12}, {kDaySize.x - 24, kDaySize.x - 24}},
                {"Amount", ui_build_parts::anchors::kBottom, {0, 8}, {kDaySize.x, 50}},
            });
        // Bound to this day's own component, so a click claims through the button that knows its
        // day, with no index to pass.
        control->onClick.AddListener(engine::Delegate<void()>::Bind<&DailyRewardButton::ClaimReward>(button));
        window->rewardButtons.emplace_back(button);
    }
    // The row is as high as today's button, 220, so the enlarged day fits inside it and inside the
    // 340 high panel.
    ui_build_parts::PinAll(root, {
                                     {"Panel", ui_build_parts::anchors::kCentre, {0, 0}, {1020, 340}},
                                     {"Days", ui_build_parts::anchors::kCentre, {0, 0}, {1000, kTodaySize.y}},
                                 });
    // Hidden until its first showing, which also sets it up.
    window->gameObject()->SetActive(false);
    return window;
}

// Makes the manager and gives it the shipped data. If the data does not load, the field keeps the
// value the manager was created with, and the manager is returned all the same.
SaleBoxManager* SellingBuilders::BuildSaleBoxManager(Transform* parent) {
    auto* manager = WorldObject("SaleBoxManager", parent, {0, 0, 0})->AddComponent<SaleBoxManager>();
    if (auto data = engine::Resources::Load<SaleBoxData>(SaleBoxData::ASSET_PATH))
        manager->saleboxData = data;
    // Locked at every start: the first box of a run comes 4 s after the feature check.
    manager->hasUnlockedSaleBox = false;
    return manager;
}

// Uses two objects: the animator and the controller sit on the outer one, the picture on the
// "Motorbike" child. The child can then be moved or hidden while the controller stays active.
SaleMotorBikeController* SellingBuilders::BuildMotorbike(Transform* parent) {
    GameObject* go = WorldObject("SaleMotorbike", parent, {6, -2, 0});
    GameObject* bike = GameObject::Create("Motorbike", go->transform());
    // Its own picture (a placeholder of its own colour until there is art), over the ground.
    auto* picture = bike->AddComponent<engine::SpriteRenderer>();
    picture->SetSprite(engine::Sprite::Load("Selling/motorbike"));
    picture->SetSortingOrder(FarmObjectBuilders::kStandingSortingOrder);
    auto* animator = go->AddComponent<engine::anim::Animator>();
    // The events of this animation are registered by RegisterTemplates, which BuildObjects calls
    // before it comes here.
    animator->SetController(
        engine::Resources::Load<engine::anim::AnimatorController>(SaleMotorBikeController::kAnimatorPath));
    auto* controller = go->AddComponent<SaleMotorBikeController>();
    controller->motorbike = bike;
    controller->motorbikeAnimator = animator;
    return controller;
}

// Builds the box with two separate ways to tap it. A touch on the box goes through the collider
// and the selectable to OnTouch, while the unlock and skip buttons live on a canvas of their own
// and call the container directly.
SaleboxContainer* SellingBuilders::BuildSaleBox(Transform* parent) {
    GameObject* go = WorldObject("SaleBox", parent, kSaleBoxPosition);
    auto* picture = go->AddComponent<engine::SpriteRenderer>();
    picture->SetSprite(engine::Sprite::Load("Selling/salebox"));
    picture->SetSortingOrder(FarmObjectBuilders::kStandingSortingOrder);
    // The touch area is a fixed 1.5 x 1.5 and does not follow the sprite, so a picture of another
    // size needs this changed by hand.
    auto* collider = go->AddComponent<engine::physics::BoxCollider2D>();
    collider->SetSize({1.5f, 1.5f});
    auto* selectable = go->AddComponent<engine::input::Selectable>();
    // The selection ends when the finger lifts, so the next tap can select the box again.
    selectable->SetDeselectOnUp(true);

    GameObject* panel = WorldCanvas("BoxCanvas", go->transform(), {2.4f, 2.2f});
    // Its skip buttons take taps.
    panel->AddComponent<ui::GraphicRaycaster>();
    auto* container = go->AddComponent<SaleboxContainer>();
    container->boxCollider = collider;
    GameObject* timer = Child("Timer", panel->transform());
    container->timerObject = timer;
    container->timerText = Words("Time", timer->transform(), theme::kFarmTextSize);
    auto* bar = Picture("Bar", timer->transform());
    // A filled image shows a part of itself, so progress is a matter of the fill amount and the
    // bar's rect stays 180 wide.
    bar->SetType(ui::Image::Type::Filled);
    bar->SetColor(theme::kFill);
    container->timerBar = bar;
    // Skipping by video says so; skipping by gems reads its price beside a gem.
    container->skipButton =
        Button("SkipByVideo", timer->transform(),
               engine::Delegate<void()>::Bind<&SaleboxContainer::SkipSaleBox>(container), theme::kPrice);
    // The caption is given by its key, unlike the fixed words of the sale box window.
    LocalisedCaption(container->skipButton.get(), "FARM_SKIP", theme::kFarmTextSize);
    auto* gems = Button("SkipByGems", timer->transform(),
                        engine::Delegate<void()>::Bind<&SaleboxContainer::SkipSaleBoxWithGems>(container),
                        theme::kPrice);
    container->skipGemsPriceText = Words("Price", gems->transform(), theme::kFarmTextSize);
    Picture("Gem", gems->transform())->SetSprite(engine::Sprite::Load("UI/Icons/Gem"));
    // Looked up by name because the chained call above kept no pointer. The gem lies on the
    // button's face and must not take its taps.
    gems->transform()->Find("Gem")->GetComponent<ui::Image>()->SetRaycastTarget(false);
    // The countdown over the box, its two skip buttons side by side under it, each taking its own
    // taps, clear of the farm objects beside the box.
    ui_build_parts::StretchChild(timer->transform());
    using namespace ui_build_parts::anchors;
    // The two buttons stand 58 to either side of the middle, so their centres are 116 apart; a
    // farm button wider than 116 would overlap its neighbour. The price and the gem are anchored
    // at 30% and 75% of the button's width, and so keep their places if it is resized.
    const engine::Vector2 button = theme::kFarmButtonSize;
    ui_build_parts::PinAll(timer->transform(), {
                                                   {"Time", kCentre, {0, 74}, {230, 40}},
                                                   {"Bar", kCentre, {0, 46}, {180, 14}},
                                                   {"SkipByVideo", kCentre, {-58, -78}, button},
                                                   {"SkipByGems", kCentre, {58, -78}, button},
                                                   {"SkipByGems/Price", {0.3f, 0.5f}, {0, 0}, {60, 44}},
                                                   {"SkipByGems/Gem", {0.75f, 0.5f}, {0, 0}, {36, 36}},
                                               });
    // This marker and the unlock button hang on the panel and not under "Timer", so hiding the
    // countdown does not hide them. It is also why the button is pinned separately below.
    container->openSaleboxButton = Child("OpenMarker", panel->transform());
    auto* unlock =
        Button("Unlock", panel->transform(),
               engine::Delegate<void()>::Bind<&SaleboxContainer::UnlockSaleBox>(container), theme::kButton);
    LocalisedCaption(unlock, "BUTTON_UNLOCK", theme::kFarmTextSize);
    PinChild(panel->transform(), "Unlock", kCentre, {0, 0}, {200, 60});
    // The container receives the whole object rather than the button component, so it can switch
    // face and caption together.
    container->unlockButton = unlock->gameObject();
    selectable->OnSelected +=
        engine::Delegate<void(engine::input::Finger*)>::Bind<&SaleboxContainer::OnTouch>(container);
    return container;
}

// Sets up the reward controller and its daily check on one object, separate from the window made
// by BuildDailyRewardWindow.
DailyRewardController* SellingBuilders::BuildDailyReward(Transform* parent) {
    GameObject* go = GameObject::Create("DailyReward", parent);
    auto* controller = go->AddComponent<DailyRewardController>();
    // The controller gets a copy of its own, so changes made to it during play do not reach the
    // loaded resource. If nothing loads, rewardsData is left as it was.
    if (auto shipped = engine::Resources::Load<DailyRewardData>(DailyRewardData::ASSET_PATH))
        controller->rewardsData = std::make_shared<DailyRewardData>(*shipped);
    go->AddComponent<DailyRewardPrepareOnLoad>();
    return controller;
}

// Takes no parent: the managers get a root object of their own outside "Selling". The daily
// rewards' manager is already in place as a child when the registry is added to the root.
void SellingBuilders::BuildToolManagers() {
    GameObject* tools = GameObject::Create("ToolManagers");
    GameObject::Create("DailyRewards", tools->transform())
        ->AddComponent<Corvane::CentrilizedManager::ToolDailyRewardsManager>();
    tools->AddComponent<Corvane::CentrilizedManager::NimboManager>();
}

// Splits the mailbox in two: the child holds what is seen and touched, with the renderer, collider
// and selectable, and the root holds the animator and the controller. A tap on the child reaches
// SelectByFinger on the root.
MailboxController* SellingBuilders::BuildMailbox(Transform* parent) {
    GameObject* go = WorldObject("Mailbox", parent, kMailboxPosition);
    GameObject* sprite = GameObject::Create("MailboxSprite", go->transform());
    auto* renderer = sprite->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(engine::Sprite::Load("Selling/mailbox"));
    renderer->SetSortingOrder(FarmObjectBuilders::kStandingSortingOrder);
    auto* collider = sprite->AddComponent<engine::physics::BoxCollider2D>();
    collider->SetSize({1.2f, 1.5f});
    auto* selectable = sprite->AddComponent<engine::input::Selectable>();
    selectable->SetDeselectOnUp(true);
    auto* animator = go->AddComponent<engine::anim::Animator>();
    animator->SetController(
        engine::Resources::Load<engine::anim::AnimatorController>(MailboxController::kAnimatorPath));

    auto* mailbox = go->AddComponent<MailboxController>();
    mailbox->MySpriteRenderer = renderer;
    mailbox->myAnimator = animator;
    // The two resources load independently. One that is missing leaves its own field unchanged and
    // does not hold back the other.
    if (auto data = engine::Resources::Load<MailboxData>(MailboxData::ASSET_PATH))
        mailbox->mailboxData = data;
    if (auto waits = engine::Resources::Load<MailboxTimers>(MailboxTimers::ASSET_PATH))
        mailbox->timers = waits;
    // The renderer has no sprite yet, so the letter shows nothing until it is given one.
    GameObject* letter = GameObject::Create("Letter", go->transform());
    letter->AddComponent<engine::SpriteRenderer>();
    mailbox->rewardGO = letter;
    mailbox->particlesGO = GameObject::Create("Particles", go->transform());
    mailbox->unlockFeedbacks =
        GameObject::Create("UnlockFeedbacks", go->transform())->AddComponent<engine::anim::FeedbackPlayer>();
    // This canvas gets no raycaster, unlike the sale box's: it holds just the countdown, and taps
    // belong to the collider on the sprite.
    GameObject* panel = WorldCanvas("TimerCanvas", go->transform(), {2.4f, 1.0f});
    GameObject* timer = Child("Timer", panel->transform());
    mailbox->timerContainer = timer;
    ui_build_parts::StretchChild(timer->transform());
    // The countdown to the next mail over the box, at a size to read on the farm.
    mailbox->timerText = Words("Time", timer->transform(), theme::kFarmTextSize);
    PinChild(timer->transform(), "Time", {0.5f, 1.0f}, {0, 0}, {240, 40});
    selectable->OnSelected +=
        engine::Delegate<void(engine::input::Finger*)>::Bind<&MailboxController::SelectByFinger>(mailbox);
    return mailbox;
}

// Builds the whole set once per scene. Nothing here looks for an earlier set, so a second call
// would make a second one. The pointers the builders return are dropped, as the objects live on in
// the scene under the root.
void SellingBuilders::BuildObjects(Transform* parent) {
    RegisterTemplates();
    GameObject* root = GameObject::Create("Selling", parent);
    GameObject::Create("PayoutLedger", root->transform())->AddComponent<PayoutLedger>();
    BuildSaleBoxManager(root->transform());
    BuildMotorbike(root->transform());
    BuildSaleBox(root->transform());
    BuildDailyReward(root->transform());
    BuildMailbox(root->transform());
    BuildToolManagers();
}
