/*
 * Builds, in code, the object trees of the seed store, the furniture store, their two buy dialogs
 * and the loot box window, plus the pool of bought-amount particles and a button that opens a
 * window by its id. The window builders share one path: a switched-off window object is made, its
 * parts are created under fixed names and stored in the window's fields, and a table then places
 * the parts by those same names. The names are therefore a contract between the creating code and
 * the placing code, and a part has to exist before the table that mentions it runs. Taps are bound
 * here to methods of the windows, bags and cells, which hold the behaviour. AddWindows ties it
 * together: the pool first, then the five windows into the controller's list, then the loot box
 * controller.
 */
#include "scenes/StoreWindowBuilders.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "core/records/FeatureData.h"
#include "economy/stores/BuyFurniUI.h"
#include "economy/stores/BuySeedUI.h"
#include "economy/stores/CharacterInStoreUI.h"
#include "economy/stores/FurniBuyButton.h"
#include "economy/stores/FurniStoreUI.h"
#include "economy/stores/SeedBagUI.h"
#include "economy/stores/SeedStoreCoinsUI.h"
#include "economy/stores/SeedStoreUI.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/FeedbackPlayer.h"
#include "engine/base/Delegate.h"
#include "engine/render/Sprite.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "presentation/pools/ParticleUI.h"
#include "presentation/pools/ParticleUIText.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/AnimationEventHandler.h"
#include "presentation/windows/InGameNotification.h"
#include "presentation/windows/MenuButton.h"
#include "presentation/windows/MenuController.h"
#include "scenes/Theme.h"
#include "scenes/UiBuildParts.h"
#include "selling/rewards/LootboxController.h"
#include "selling/rewards/LootboxUI.h"
#include "selling/stands/SaleStandContainer.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;
using ui_build_parts::Button;
using ui_build_parts::Child;
using ui_build_parts::Label;
using ui_build_parts::Picture;

namespace {

// Built switched off; the window sets itself up at its first showing.
template <class Window>
Window* SleepingWindow(const std::string& id, Transform* parent) {
    GameObject* go = Child(id, parent);
    // The object goes off before the window component is added, because the builders fill the
    // window's fields only after this returns. On an active object the component could start
    // working while those fields are still empty.
    go->SetActive(false);
    go->AddComponent<ui::CanvasGroup>();
    auto* window = go->AddComponent<Window>();
    // The same string names the object and becomes the window's ID. Openers look for that ID: the
    // information button of a seed bag carries BuySeedUI::kWindowId, the constant the dialog is
    // built with, so both ends have to keep using the constant.
    window->ID = id;
    return window;
}

// Hands back the object it was given, so a part can be made, switched off and stored in a field
// within one expression.
GameObject* Hidden(GameObject* go) {
    go->SetActive(false);
    return go;
}

// A row of pieces of their own sizes, spaced by the theme, centred in its box.
GameObject* Row(const std::string& name, Transform* parent, float spacing = theme::kSpacing) {
    GameObject* go = Child(name, parent);
    ui_build_parts::Line<ui::HorizontalLayoutGroup>(go, spacing);
    return go;
}

using ui_build_parts::PinAll;
using ui_build_parts::Words;
using namespace ui_build_parts::anchors;

// The strip of a store's sections shows one section at a time, this big.
constexpr engine::Vector2 kSectionSize{1000, 1060};
// A seed bag or a furniture cell of a section's page (four across, three down).
constexpr engine::Vector2 kCellSize{230, 260};
// A seed bag held by a finger grows this much, over the gap to its neighbours.
constexpr float kLiftedBag = 1.25f;
// A store's picture of what it sells is clipped to this.
constexpr engine::Vector2 kCellPicture{150, 150};
// A sale stand of the seed store's stand section (three across, four rows).
constexpr engine::Vector2 kStandSize{220, 220};

// The dim veil over the screen, which takes the taps that miss the dialog, and its paper panel.
void DialogFrame(Transform* root, engine::Vector2 size) {
    // Called before a dialog adds its own pieces, so the veil and the paper come first among the
    // root's children and the pieces follow them.
    ui_build_parts::StretchChild(root);
    ui::Image* veil = Picture("Backdrop", root);
    veil->SetColor(theme::kDim);
    ui_build_parts::StretchChild(veil->transform());
    // The panel is a sibling of the dialog's pieces, not their parent. Both are pinned from the
    // root's centre, so the size given here sets the range the pieces may use: a height of 1300
    // leaves y from -650 to 650, and a button at -540 still lies on the paper. Resizing the panel
    // does not move the pieces.
    Picture("Panel", root)->SetColor(theme::kPaper);
    ui_build_parts::PinChild(root, "Panel", kCentre, {0, 0}, size);
}

// A full-screen store: its colour behind everything, the counters at the top left and the close
// button at the top right.
void StoreFrame(Transform* root, engine::Color colour) {
    // Makes the coloured ground alone. The store builders add the counters and the close button
    // themselves, and LayOutStore puts them in their corners, so this has to run first to keep the
    // ground behind them.
    ui_build_parts::StretchChild(root);
    ui::Image* background = Picture("Background", root);
    background->SetColor(colour);
    ui_build_parts::StretchChild(background->transform());
}

// The player's coins and gems on a dark plate, each number in its currency's colour, as on the
// heads-up display (which a full-screen store hides).
SeedStoreCoinsUI* BuildCounters(Transform* parent) {
    GameObject* go = Row("Counters", parent, 2 * theme::kSpacing);
    go->AddComponent<ui::Image>()->SetColor(theme::kCounterPlate);
    auto* counters = go->AddComponent<SeedStoreCoinsUI>();
    counters->coinsText = Words("Coins", go->transform(), theme::kTitleSize);
    counters->coinsText->SetColor(theme::kCoinInk);
    counters->gemsText = Words("Gems", go->transform(), theme::kTitleSize);
    counters->gemsText->SetColor(theme::kGemInk);
    // The row keeps its pieces at their own sizes, so both numbers get a fixed box and the plate
    // stays steady as the amounts change. Two boxes of 200 leave 100 of the 500 wide plate set in
    // LayOutStore for the gap. The names must match those given to Words above, since the result
    // of Find is used unchecked.
    for (const char* counter : {"Coins", "Gems"})
        ui_build_parts::Resize(go->transform()->Find(counter)->gameObject(), {200, 100});
    counters->notEnoughCoinsFeedback =
        Child("NotEnoughCoins", go->transform())->AddComponent<engine::anim::FeedbackPlayer>();
    counters->notEnoughGemsFeedback =
        Child("NotEnoughGems", go->transform())->AddComponent<engine::anim::FeedbackPlayer>();
    return counters;
}

CharacterInStoreUI* BuildCharacter(Transform* parent, const std::string& picture) {
    GameObject* go = Child("StoreCharacter", parent);
    go->AddComponent<ui::Image>()->SetSprite(engine::Sprite::Load(picture));
    // It walks in from the left to the bottom corner, under the section strip; it takes no taps.
    go->GetComponent<ui::Image>()->SetRaycastTarget(false);
    auto* rect = go->GetComponent<ui::RectTransform>();
    rect->SetSizeDelta({260, 340});
    // Start and target share the same y and differ by 360 in x (-760 to -400), so the walk is
    // level. If one height is changed, the other has to follow, or the character drifts up or down
    // on its way.
    rect->SetAnchoredPosition({-760, -760});
    auto* character = go->AddComponent<CharacterInStoreUI>();
    character->targetPosition = {-400, -760, 0};
    return character;
}

// Works in three passes: the parts are made and handed to the bag's fields, the behaviour (buying,
// the information button, lifting) is attached, and then the parts are styled and placed by name.
// The index serves the object's name alone; the bag's place in the page comes from the order in
// which the caller adds it to the grid.
SeedBagUI* BuildBag(Transform* parent, int index) {
    GameObject* go = Child("Bag" + std::to_string(index), parent);
    // A card the seed's picture sits on, so a bag shows where it ends (and a held one over its
    // neighbours).
    go->AddComponent<ui::Image>()->SetColor(theme::kPaperDeep);
    go->AddComponent<ui::CanvasGroup>();
    auto* bag = go->AddComponent<SeedBagUI>();
    auto* button = go->AddComponent<ui::Button>();
    // The whole card is the buy button. That is why the pictures and words on it are taken out of
    // tap handling further down: a tap on them should count as a tap on the card, while the
    // information button keeps its own.
    button->onClick.AddListener(engine::Delegate<void()>::Bind<&SeedBagUI::BuySeed>(bag));
    bag->cropImage = Picture("Crop", go->transform());
    bag->typeIconImage = Picture("Type", go->transform());
    bag->categoryImage = Picture("Category", go->transform());
    GameObject* coins = Child("Price", go->transform());
    bag->coinsContainer = coins;
    bag->seedPrice = Label("Text", coins->transform());
    // This box starts switched off, as do the lock, the selected frame, the bought count and the
    // badge's icon. A freshly built bag thus shows none of them, and the bag holds a reference to
    // each so that it can switch them on.
    GameObject* amount = Hidden(Child("Owned", go->transform()));
    bag->amountParentObject = amount;
    bag->currentAmountText = Label("Text", amount->transform());
    bag->levelToUnlockText = Label("UnlockLevel", go->transform());
    bag->lockImage = Hidden(Picture("Lock", go->transform())->gameObject());
    bag->selectedFrame = Hidden(Picture("Selected", go->transform())->gameObject());
    GameObject* bought = Hidden(Child("Bought", go->transform()));
    bag->currentBoughtObject = bought;
    bag->currentBoughtAmount = Label("Text", bought->transform());
    auto* badge = Child("Badge", go->transform())->AddComponent<InGameNotification>();
    badge->icon = Hidden(Picture("Icon", badge->transform())->gameObject());
    bag->inGameNotification = badge;
    // The information button opens the seed dialog over the store.
    auto* info =
        Button("Info", go->transform(), engine::Delegate<void()>::Bind<&SeedBagUI::OpenSeedInfoScreen>(bag),
               theme::kButtonQuiet, "i", {70, 70});
    bag->informationButton = info->gameObject();
    // The opener holds which window to open and that the store stays visible behind it. It is not
    // bound to the click here: the tap goes to the bag's OpenSeedInfoScreen, and the bag is given
    // the opener to work with. BuildStoreMenuButton, by contrast, binds the click straight to its
    // opener.
    auto* opener = info->gameObject()->AddComponent<TesseraFramework::MenuButton>();
    opener->windowID = BuySeedUI::kWindowId;
    opener->hideOtherWindows = false;
    bag->menuButton = opener;
    // A finger held on the bag lifts it over its neighbours; let go, it goes back among them.
    auto* canvas = go->AddComponent<ui::Canvas>();
    auto* sort = go->AddComponent<SeedBagSortController>();
    sort->bagCanvas = canvas;
    // With 1.25 a bag of 230 by 260 becomes 287.5 by 325, which is 28.75 more on the left and
    // right and 32.5 more above and below. It overlaps its neighbours at that size, hence the
    // canvas of its own handed over above.
    sort->liftedScale = {kLiftedBag, kLiftedBag, 1.0f};
    // Lifted, it draws on its own and answers taps on its own.
    go->AddComponent<ui::GraphicRaycaster>();
    // Press and release are listened to apart from the button's click, on the same object. A tap
    // therefore lifts the bag, puts it back and also buys, so Select and Deselect have to stay a
    // pair: without the release listener a bag would stay lifted.
    auto* press = go->AddComponent<ui::EventTrigger>();
    press->onPointerDown.AddListener(engine::Delegate<void()>::Bind<&SeedBagSortController::Select>(sort));
    press->onPointerUp.AddListener(engine::Delegate<void()>::Bind<&SeedBagSortController::Deselect>(sort));
    bag->buyButton = button;
    // A card: the seed's picture on its bag, the price (or the level it opens at) along the foot,
    // how many the player owns and has just bought in the top corners, the dialog's button at the
    // top right.
    Transform* t = go->transform();
    // These three texts sit inside a container each, so they are stretched to fill it and the
    // table below needs to place the containers alone. Hiding a container hides its number too.
    for (const char* text : {"Price/Text", "Owned/Text", "Bought/Text"})
        if (Transform* label = t->Find(text)) {
            auto* words = label->GetComponent<ui::Text>();
            words->SetColor(theme::kInk);
            words->SetFontSize(theme::kBodySize);
            words->SetAlignment(engine::TextAnchor::MiddleCenter);
            words->SetRaycastTarget(false);
            ui_build_parts::StretchChild(label);
        }
    // The unlock level gets the same look but is handled apart, because it is a direct child of
    // the card with no container round it. It is pinned by the table instead of being stretched.
    auto* level = t->Find("UnlockLevel")->GetComponent<ui::Text>();
    level->SetColor(theme::kInk);
    level->SetFontSize(theme::kBodySize);
    level->SetAlignment(engine::TextAnchor::MiddleCenter);
    level->SetRaycastTarget(false);
    // Offsets run inwards from the named edge or corner. Price takes 60 from 10 above the foot, so
    // it ends at 70, which is where Bought begins. Some parts share a box on purpose: Price and
    // UnlockLevel are alternatives, Lock covers Crop exactly so that it can dim it, and Type lies
    // under Owned but is made clear below.
    PinAll(t, {
                  {"Crop", kCentre, {0, 20}, kCellPicture},
                  {"Type", kTopLeft, {10, -10}, {50, 50}},
                  {"Category", kTopLeft, {10, -70}, {50, 50}},
                  {"Price", kBottom, {0, 10}, {kCellSize.x, 60}},
                  {"UnlockLevel", kBottom, {0, 10}, {kCellSize.x, 60}},
                  {"Owned", kTopLeft, {10, -10}, {90, 60}},
                  {"Bought", kBottomRight, {-10, 70}, {90, 60}},
                  {"Lock", kCentre, {0, 20}, kCellPicture},
                  {"Selected", kCentre, {0, 0}, kCellSize},
                  {"Info", kTopRight, {-10, -10}, {70, 70}},
              });
    // Lock and Selected are switched off by now and still looked up without a check, so this
    // relies on Find reaching inactive children. Renaming a part above without changing this list
    // would leave a null pointer here.
    for (const char* quiet : {"Crop", "Type", "Category", "Lock", "Selected"})
        t->Find(quiet)->GetComponent<ui::Image>()->SetRaycastTarget(false);
    // The category's icon shows in the top corner (the farm's icon holder hands it over as the bag
    // is filled); the unused type icon and the frame show nothing (a bare image is a white
    // square). A locked seed's picture is dimmed under the level it opens at.
    for (const char* bare : {"Type", "Selected"})
        t->Find(bare)->GetComponent<ui::Image>()->SetColor(theme::kClear);
    t->Find("Lock")->GetComponent<ui::Image>()->SetColor(theme::kDim);
    return bag;
}

// A section's page turner along its foot: back, "page / pages", forward.
template <class Section>
void PageArrows(Section* section, Transform* root) {
    // Serves both kinds of section, so a section type used with it needs PreviousPage, NextPage,
    // currentPageText and maxPagesText. The pieces stand in the row in the order they are made:
    // back, page, slash, count, forward. Run it before LayOutSection, which pins the "Pages" row
    // made here.
    GameObject* turner = Row("Pages", root);
    Transform* t = turner->transform();
    const engine::Vector2 arrow = theme::kSmallButtonSize, number{80, theme::kSmallButtonSize.y};
    Button("Previous", t, engine::Delegate<void()>::Bind<&Section::PreviousPage>(section),
           theme::kButtonQuiet, "<", arrow);
    section->currentPageText = Words("Page", t, theme::kBodySize);
    Words("Of", t, theme::kBodySize, "/");
    section->maxPagesText = Words("Count", t, theme::kBodySize);
    // Fixed boxes keep the arrows in place when a page number gains a digit. The slash is sized
    // along with the numbers but not stored in the section, since its text does not change.
    for (const char* label : {"Page", "Of", "Count"})
        ui_build_parts::Resize(t->Find(label)->gameObject(), number);
    Button("Next", t, engine::Delegate<void()>::Bind<&Section::NextPage>(section), theme::kButtonQuiet, ">",
           arrow);
}

// A section of a store's strip: its title, a page of cells four across, its page turner.
GameObject* Section(const std::string& name, const std::string& title, Transform* parent) {
    // Stops short of a finished section: the container component differs between the stores, and
    // the page turner has to be bound to that component. The callers add the component, fill
    // "Cells", then call PageArrows and LayOutSection, in that order.
    GameObject* go = Child(name, parent);
    ui_build_parts::Resize(go, kSectionSize);
    Words("Title", go->transform(), theme::kTitleSize, title);
    GameObject* grid = Child("Cells", go->transform());
    auto* cells = grid->AddComponent<ui::GridLayoutGroup>();
    // Four cells of 230 take 920 of the section's 1000, which leaves 80 for the three gaps between
    // them. A wider cell, a fifth column or a spacing above 26 would push the outer cells past the
    // edge, where the scroll view clips them.
    cells->SetCellSize(kCellSize);
    cells->SetSpacing({theme::kSpacing, theme::kSpacing});
    cells->SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount);
    cells->SetConstraintCount(4);
    cells->SetChildAlignment(engine::TextAnchor::UpperCenter);
    return go;
}

void LayOutSection(Transform* section) {
    // From the top, the title takes 90 and the cells start at 100. Three rows of 260 are 780, so
    // the cells end at 880 plus two gaps, and what is left of the 1060 holds the page turner at
    // the foot. The box is sized for three rows, so more than twelve cells on a page would run
    // into the arrows.
    PinAll(section, {
                        {"Title", kTop, {0, 0}, {kSectionSize.x, 90}},
                        {"Cells", kTop, {0, -100}, {kSectionSize.x, 3 * kCellSize.y + 2 * theme::kSpacing}},
                        {"Pages", kBottom, {0, 0}, {kSectionSize.x, theme::kSmallButtonSize.y}},
                    });
}

SeedStoreContainer* BuildSeedSection(const std::string& name, const std::string& title, Transform* parent) {
    GameObject* go = Section(name, title, parent);
    auto* section = go->AddComponent<SeedStoreContainer>();
    Transform* grid = go->transform()->Find("Cells");
    // The bags enter the list in the same order as they enter the grid, so the list index is also
    // the position on the page, counted from the top left across each row.
    for (int i = 0; i < StoreWindowBuilders::kBagsPerSection; ++i)
        section->seedBags.emplace_back(BuildBag(grid, i));
    PageArrows(section, go->transform());
    LayOutSection(go->transform());
    return section;
}

// Follows the same steps as BuildSeedSection, with furniture cells in place of bags. A cell is
// finished by AddFurniOfferParts, which the pools of offer buttons can share because it works on
// whatever root it is given.
FurniStoreContainer* BuildFurniSection(const std::string& name, const std::string& title, Transform* parent) {
    GameObject* go = Section(name, title, parent);
    auto* section = go->AddComponent<FurniStoreContainer>();
    Transform* grid = go->transform()->Find("Cells");
    for (int i = 0; i < StoreWindowBuilders::kBagsPerSection; ++i) {
        GameObject* cell = Child("Furni" + std::to_string(i), grid);
        cell->AddComponent<ui::Image>()->SetColor(theme::kPaperDeep);
        StoreWindowBuilders::AddFurniOfferParts(*cell);
        // AddFurniOfferParts returns nothing, so the button it put on the cell is fetched back
        // from the cell. This has to come after that call.
        section->furniButtons.emplace_back(cell->GetComponent<FurniBuyButton>());
    }
    PageArrows(section, go->transform());
    LayOutSection(go->transform());
    return section;
}

// Built like a seed bag but simpler: the card is the button, its parts go into the entry's fields,
// and the table places them. The size is set on the card itself because the row it stands in
// leaves its pieces at their own sizes, unlike the grid of the seed sections, which is given a
// cell size.
SaleStandUI_Item* BuildStandEntry(Transform* parent, const std::string& name) {
    GameObject* go = Child(name, parent);
    ui_build_parts::Resize(go, kStandSize);
    go->AddComponent<ui::Image>()->SetColor(theme::kPaperDeep);
    auto* entry = go->AddComponent<SaleStandUI_Item>();
    go->AddComponent<ui::Button>()->onClick.AddListener(
        engine::Delegate<void()>::Bind<&SaleStandUI_Item::BuyStand>(entry));
    entry->standImage = Picture("Stand", go->transform());
    GameObject* coins = Child("Price", go->transform());
    entry->coinsContainer = coins;
    entry->priceText = Words("Text", coins->transform(), theme::kBodySize);
    GameObject* blocked = Child("Blocked", go->transform());
    entry->blockedContainer = blocked;
    entry->unlockedImage = Picture("Unlocked", go->transform());
    entry->levelToUnlockText = Words("UnlockLevel", blocked->transform(), theme::kBodySize);
    entry->lockedFrame = Picture("LockedFrame", go->transform())->gameObject();
    entry->selectedFrame = Hidden(Picture("Selected", go->transform())->gameObject());
    // The bought count hangs under the selected frame, so it can be seen only while the frame is
    // switched on. That is also why its path further down is "Selected/Bought".
    GameObject* bought = Child("Bought", entry->selectedFrame->transform());
    entry->currentBoughtObject = bought;
    entry->currentBoughtAmount = Words("Text", bought->transform(), theme::kBodySize);
    // The stand's picture, its price (or the level it opens at) along the foot; the locked
    // frame only dims it, the bought count sits at the top right.
    Transform* t = go->transform();
    // Stand and Unlocked share one box in the middle, and Price and Blocked share the strip along
    // the foot, so each pair is a choice between two looks of the same place. The pictures end
    // well above the strip: 140 high and centred 25 up, they reach down to 65 above the foot,
    // while the strip ends at 55.
    PinAll(t, {
                  {"Stand", kCentre, {0, 25}, {140, 140}},
                  {"Unlocked", kCentre, {0, 25}, {140, 140}},
                  {"Price", kBottom, {0, 5}, {kStandSize.x, 50}},
                  {"Blocked", kBottom, {0, 5}, {kStandSize.x, 50}},
                  {"LockedFrame", kCentre, {0, 0}, kStandSize},
                  {"Selected", kCentre, {0, 0}, kStandSize},
              });
    for (const char* label : {"Price/Text", "Blocked/UnlockLevel"})
        ui_build_parts::StretchChild(t->Find(label));
    ui_build_parts::PinChild(t, "Selected/Bought", kTopRight, {-8, -8}, {80, 50});
    ui_build_parts::StretchChild(t->Find("Selected/Bought/Text"));
    for (const char* quiet : {"Stand", "Unlocked", "LockedFrame", "Selected"})
        t->Find(quiet)->GetComponent<ui::Image>()->SetRaycastTarget(false);
    t->Find("LockedFrame")->GetComponent<ui::Image>()->SetColor(theme::kDim);
    // Clears the frame's own image and nothing else. The object still has to be there to be
    // switched on, as it carries the bought count.
    t->Find("Selected")->GetComponent<ui::Image>()->SetColor(theme::kClear);
    return entry;
}

// The strip of a store's sections, side by side, seen one section at a time through a clipping
// view; the store's tabs bring each into view.
Transform* ScrollContent(Transform* root, engine::Ref<ui::ScrollRect>& scroll,
                         engine::Ref<ui::RectTransform>& content, int sections) {
    // Hands its results back in three ways: the scroll view and the strip go straight into the
    // window's fields through the two references, and the strip's transform is returned so that
    // the caller can add sections to it. The view itself gets its size later, from LayOutStore.
    GameObject* view = Child("Scroll", root);
    view->AddComponent<ui::RectMask2D>();
    auto* rect = view->AddComponent<ui::ScrollRect>();
    rect->SetHorizontal(true);
    rect->SetVertical(false);
    // The spacing is zero so that section n starts at exactly n times 1000. With four sections the
    // strip is 4000 wide and the third begins at 2000. The count passed in has to equal the number
    // of sections the caller then adds; too small a number would leave the strip narrower than its
    // contents.
    GameObject* inner = Row("Content", view->transform(), 0);
    // The strip starts at the view's left edge and is as wide as its sections.
    ui_build_parts::PinChild(view->transform(), "Content", {0.0f, 0.5f}, {0, 0},
                             {kSectionSize.x * static_cast<float>(sections), kSectionSize.y});
    rect->SetContent(inner->GetComponent<ui::RectTransform>());
    rect->SetViewport(view->GetComponent<ui::RectTransform>());
    scroll = rect;
    content = inner->GetComponent<ui::RectTransform>();
    return inner->transform();
}

// A store's pieces: the counters and the close button along the top, the tabs that bring each
// section into view under them, the strip of sections, its video button at the foot.
void LayOutStore(Transform* root) {
    // Runs last in a store's builder, when all pieces exist. "Tabs" and the caption of each tab
    // are used unchecked, so a store laid out here needs both.
    for (Transform* tab : root->Find("Tabs")->children())
        tab->Find("Caption")->GetComponent<ui::Text>()->SetFontSize(theme::kCaptionSize);
    // One table serves both stores and names pieces that only one of them has, such as FreeSeed
    // and Refresh, so it depends on PinAll passing over a name it does not find. Down the screen
    // the counters end at 150, the tabs start at 190 and the strip runs from 340 to 1400. Tickets
    // and Gems, 240 each with 20 between them, fill the 500 of the plate exactly.
    PinAll(root, {
                     {"Counters", kTopLeft, {theme::kMargin, -40}, {500, 110}},
                     {"Tickets", kTopLeft, {theme::kMargin, -40}, {240, 110}},
                     {"Gems", kTopLeft, {theme::kMargin + 260, -40}, {240, 110}},
                     {"Close", kTopRight, {-theme::kMargin, -45}, {240, theme::kButtonSize.y}},
                     {"Tabs", kTop, {0, -190}, {1000, theme::kButtonSize.y}},
                     {"Scroll", kTop, {0, -340}, kSectionSize},
                     {"FreeSeed", kBottomRight, {-theme::kMargin, 90}, {420, theme::kButtonSize.y}},
                     {"Refresh", kBottomRight, {-theme::kMargin, 90}, {420, theme::kButtonSize.y}},
                 });
}

}  // namespace

// ---------------- pools and shared templates ----------------

void StoreWindowBuilders::BuildBuyAmountParticle(GameObject& root) {
    // Given to the pool as the recipe for one particle, so it has to finish the object by itself
    // from the bare root it receives and may not count on anything around it.
    root.AddComponent<ui::RectTransform>();
    auto* group = root.AddComponent<ui::CanvasGroup>();
    auto* particle = root.AddComponent<ParticleUI>();
    particle->poolKeyName = std::string(PoolKeys::UIBuySeedParticleKey);
    auto* text = root.AddComponent<ParticleUIText>();
    // Both components carry the same key, and it is the key CreatePools registers the pool under.
    // A different key in either would make a finished particle name a pool it did not come from.
    text->poolKey = particle->poolKeyName;
    text->coinAmountText = Words("Amount", root.transform(), theme::kTitleSize);
    text->particleCanvasgroup = group;
    text->objectToDespawn = &root;
}

void StoreWindowBuilders::CreatePools() {
    PoolManager* pools = PoolManager::Instance();
    const std::string key(PoolKeys::UIBuySeedParticleKey);
    // Makes repeated calls harmless: once the manager holds the key, a further call leaves the
    // existing pool and its particles alone. The manager is used without a null check, so it has
    // to be available before this runs.
    if (pools->Pools.Contains(key)) return;
    pools->CreateTemplatePool(engine::Template{key, &StoreWindowBuilders::BuildBuyAmountParticle}, 3, key);
}

// Works on two kinds of root: a bare cell, where it makes and places the parts itself, and a
// button that already has a picture, a price and a name, which are reused where they stand. The
// parts that only this kind of offer has, such as the count, the lock and the badge, are added in
// both cases.
void StoreWindowBuilders::AddFurniOfferParts(GameObject& root) {
    auto* offer = root.AddComponent<FurniBuyButton>();
    Transform* t = root.transform();
    // The picture and price the main store's button shows are this one's too.
    Transform* picture = t->Find("Furni");
    // The picture alone decides whether the layout below runs, while the price and the name are
    // looked up one by one. A root should therefore bring all three or none: with "Furni" but no
    // "Name", a name would be made and then left unplaced.
    const bool ownParts = picture == nullptr;
    offer->furniImage = picture != nullptr ? picture->GetComponent<ui::Image>() : Picture("Furni", t);
    GameObject* coins = Child("PriceArea", t);
    offer->priceContainer = coins;
    Transform* price = t->Find("Price");
    offer->price = price != nullptr ? price->GetComponent<ui::Text>()
                                    : Words("Price", coins->transform(), theme::kBodySize);
    Transform* name = t->Find("Name");
    offer->furniName = name != nullptr ? name->GetComponent<ui::Text>() : Words("Name", t, theme::kSmallSize);
    offer->currentAmountText = Words("OnOffer", t, theme::kSmallSize);
    offer->lockImage = Hidden(Picture("Lock", t)->gameObject());
    auto* badge = Child("NewBadge", t)->AddComponent<InGameNotification>();
    badge->icon = Hidden(Picture("Icon", badge->transform())->gameObject());
    offer->inGameNotification = badge;
    // An existing button is reused, so listeners it already has stay and BuyFurni is added to
    // them. A bare cell gets a new one.
    auto* button = root.GetComponent<ui::Button>();
    if (button == nullptr) button = root.AddComponent<ui::Button>();
    button->onClick.AddListener(engine::Delegate<void()>::Bind<&FurniBuyButton::BuyFurni>(offer));
    // A cell of its own: the name along the top, the picture in the middle, the price along the
    // foot. Either way the count on offer sits at the bottom left, clear of the name, and the
    // lock over the picture.
    if (ownParts)
        PinAll(t, {
                      {"Name", kTop, {0, -8}, {kCellSize.x, 50}},
                      {"Furni", kCentre, {0, 10}, kCellPicture},
                      {"PriceArea", kBottom, {0, 10}, {kCellSize.x, 60}},
                  });
    // Only a price made here sits inside "PriceArea". A reused price stays where its owner put it,
    // and the lookup would then find nothing to stretch, hence the condition.
    if (ownParts) ui_build_parts::StretchChild(coins->transform()->Find("Price"));
    PinAll(t, {
                  {"OnOffer", kBottomLeft, {8, 10}, {60, 60}},
                  {"Lock", kCentre, {0, 20}, {80, 80}},
                  {"NewBadge", kTopRight, {-10, -10}, {40, 40}},
              });
    t->Find("Furni")->GetComponent<ui::Image>()->SetRaycastTarget(false);
    t->Find("Lock")->GetComponent<ui::Image>()->SetRaycastTarget(false);
}

// ---------------- windows ----------------

SeedStoreUI* StoreWindowBuilders::BuildSeedStoreWindow(Transform* parent) {
    // The order below matters in two places: the strip has to exist before the sections are added
    // to it, and LayOutStore comes last because it finds the pieces by name.
    auto* window = SleepingWindow<SeedStoreUI>(SeedStoreUI::kWindowId, parent);
    window->IsFullscreenWindow = true;
    Transform* root = window->transform();
    StoreFrame(root, theme::kSeedStoreGround);
    BuildCounters(root);
    // The 4 stands for the sections added next: crops, flowers, trees and stands. Their order here
    // is their order from left to right, so adding or moving one also concerns the methods the
    // tabs are bound to.
    Transform* content = ScrollContent(root, window->storeScroll, window->contentPanel, 4);
    window->cropsContainer = BuildSeedSection("Crops", "Crops", content);
    window->flowersContainer = BuildSeedSection("Flowers", "Flowers", content);
    window->treesContainer = BuildSeedSection("Trees", "Trees", content);
    window->standsContainer = BuildStandSection(content);
    window->randomSeedAdButton =
        Button("FreeSeed", root, engine::Delegate<void()>::Bind<&SeedStoreUI::GetRandomSeedByAD>(window),
               theme::kPrice, "Free seed (video)", theme::kButtonSize)
            ->gameObject();
    Transform* tabs = Row("Tabs", root)->transform();
    Button("ToCrops", tabs, engine::Delegate<void()>::Bind<&SeedStoreUI::MoveToCrops>(window), theme::kPaper,
           "Crops", theme::kTabSize);
    Button("ToFlowers", tabs, engine::Delegate<void()>::Bind<&SeedStoreUI::MoveToFlowers>(window),
           theme::kPaper, "Flowers", theme::kTabSize);
    Button("ToTrees", tabs, engine::Delegate<void()>::Bind<&SeedStoreUI::MoveToTrees>(window), theme::kPaper,
           "Trees", theme::kTabSize);
    window->characterInUI = BuildCharacter(root, "Stores/SeedStoreCharacter");
    window->seedStoreFeatureData = engine::Resources::Load<FeatureData>("Items/Features/SeedStore");
    // The controller is looked up when the button is tapped, not while the window is being built,
    // so nothing here depends on the controller being reachable through Instance() yet. The other
    // Close buttons that go back do the same.
    Button("Close", root,
           engine::Delegate<void()>([] { TesseraFramework::MenuController::Instance()->GoBack(-1.0f); }),
           theme::kButtonQuiet, "Close", theme::kButtonSize);
    LayOutStore(root);
    return window;
}

SaleStandContainer* StoreWindowBuilders::BuildStandSection(Transform* parent) {
    GameObject* go = Child("Stands", parent);
    ui_build_parts::Resize(go, kSectionSize);
    auto* section = go->AddComponent<SaleStandContainer>();
    auto* column = go->AddComponent<ui::VerticalLayoutGroup>();
    // The column is told neither to resize its rows nor to stretch them over spare room, so they
    // keep the 1000 by 220 set below. Four rows take 880 of the section's 1060, leaving 180 for
    // the three gaps. There is no title or page turner here, so LayOutSection is not used.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandWidth(false);
    column->SetChildForceExpandHeight(false);
    column->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    column->SetSpacing(theme::kSpacing);
    struct RowSetup {
        const char* name;
        std::vector<engine::Ref<SaleStandUI_Item>>* entries;
    };
    // Pairs a row's name with the address of the list its entries belong in, so one loop fills
    // four lists of the section. A further kind of stand needs a list in the section and a line
    // here, and its row would have to fit the height as well.
    for (const RowSetup& row :
         {RowSetup{"Vegetables", &section->vegetableStands}, RowSetup{"Flowers", &section->flowerStands},
          RowSetup{"Fruit", &section->fruitStands}, RowSetup{"Cereals", &section->cerealStands}}) {
        GameObject* line = Row(row.name, go->transform());
        ui_build_parts::Resize(line, {kSectionSize.x, kStandSize.y});
        for (int i = 0; i < kStandEntriesPerCategory; ++i)
            row.entries->emplace_back(BuildStandEntry(line->transform(), "Entry" + std::to_string(i)));
    }
    return section;
}

FurniStoreUI* StoreWindowBuilders::BuildFurniStoreWindow(Transform* parent) {
    auto* window = SleepingWindow<FurniStoreUI>(FurniStoreUI::kWindowId, parent);
    window->IsFullscreenWindow = true;
    Transform* root = window->transform();
    StoreFrame(root, theme::kFurniStoreGround);
    // The tickets and gems on the counters' dark plate, each in its currency's colour.
    GameObject* plate = Child("Counters", root);
    // The plate is made before the two numbers so that it lies behind them. The numbers are
    // children of the root, not of the plate, so moving the plate in LayOutStore means moving them
    // too.
    plate->AddComponent<ui::Image>()->SetColor(theme::kCounterPlate);
    window->ticketsAmount = Words("Tickets", root, theme::kTitleSize);
    window->ticketsAmount->SetColor(theme::kTicketInk);
    window->gemsAmount = Words("Gems", root, theme::kTitleSize);
    window->gemsAmount->SetColor(theme::kGemInk);
    // Three sections follow: the timed offers, the paths and the fences. The first is put together
    // by hand below because it has no pages, while the other two come from BuildFurniSection.
    Transform* content = ScrollContent(root, window->storeScroll, window->contentPanel, 3);
    // The timed offers first: a row of them over the time left until the next ones.
    GameObject* furnis = Child("Furnis", content);
    ui_build_parts::Resize(furnis, kSectionSize);
    Words("Title", furnis->transform(), theme::kTitleSize, "Furniture");
    GameObject* offers = Row("Offers", furnis->transform());
    // The row is left empty here and handed to the window as the place for the offer buttons. Its
    // box runs from 120 to 480 below the section's top, so the countdown at 500 stays clear of it.
    window->buttonsLayout = offers->transform();
    window->remainingTime = Words("Countdown", furnis->transform(), theme::kBodySize);
    PinAll(furnis->transform(), {
                                    {"Title", kTop, {0, 0}, {kSectionSize.x, 90}},
                                    {"Offers", kTop, {0, -120}, {kSectionSize.x, 360}},
                                    {"Countdown", kTop, {0, -500}, {kSectionSize.x, 70}},
                                });
    window->pathsContainer = BuildFurniSection("Paths", "Paths", content);
    window->fencesContainer = BuildFurniSection("Fences", "Fences", content);
    window->refreshByAdButton =
        Button("Refresh", root, engine::Delegate<void()>::Bind<&FurniStoreUI::RefreshStoreByAD>(window),
               theme::kButton, "New offers (video)", theme::kButtonSize)
            ->gameObject();
    Transform* tabs = Row("Tabs", root)->transform();
    Button("ToFurnis", tabs, engine::Delegate<void()>::Bind<&FurniStoreUI::MoveToFurnis>(window),
           theme::kPaper, "Furniture", theme::kTabSize);
    Button("ToPaths", tabs, engine::Delegate<void()>::Bind<&FurniStoreUI::MoveToPaths>(window), theme::kPaper,
           "Paths", theme::kTabSize);
    Button("ToFences", tabs, engine::Delegate<void()>::Bind<&FurniStoreUI::MoveToFences>(window),
           theme::kPaper, "Fences", theme::kTabSize);
    window->characterInStore = BuildCharacter(root, "Stores/FurniStoreCharacter");
    window->furniStoreFeatureData = engine::Resources::Load<FeatureData>("Items/Features/FurniStore");
    Button("Close", root,
           engine::Delegate<void()>([] { TesseraFramework::MenuController::Instance()->GoBack(-1.0f); }),
           theme::kButtonQuiet, "Close", theme::kButtonSize);
    LayOutStore(root);
    return window;
}

BuySeedUI* StoreWindowBuilders::BuildBuySeedWindow(Transform* parent) {
    auto* window = SleepingWindow<BuySeedUI>(BuySeedUI::kWindowId, parent);
    Transform* root = window->transform();
    DialogFrame(root, {900, 1300});
    window->bagImage = Picture("Bag", root);
    window->cropImages.emplace_back(Picture("Seed", root));
    // Both pictures go into one list, so the window can give the large seed and the one printed on
    // the bag the same sprite. The second is a child of the bag, which is why it is placed by the
    // path "Bag/SeedOnBag" and moves along with the bag.
    window->cropImages.emplace_back(Picture("SeedOnBag", window->bagImage->transform()));
    window->cropNameText = Words("Name", root, theme::kTitleSize);
    // What the seed is, as a table: a line's words at the left, its value at the right.
    const struct {
        const char* name;
        const char* words;
        engine::Ref<ui::Text>* value;
    } facts[] = {
        {"GrowTime", "Grows in", &window->timeToGrowText},
        {"Experience", "Experience", &window->experienceToGiveText},
        {"Owned", "You have", &window->currentAmountInInventory},
    };
    // The lines fall at -40, -120 and -200. Each is 70 high, so a step of 80 leaves a gap of 10.
    // The last ends at -235 and the packs begin at -270, so a fourth line would need the packs and
    // the close button moved down.
    float y = -40;
    for (const auto& fact : facts) {
        const std::string caption = std::string(fact.name) + "Caption";
        Words(caption, root, theme::kBodySize, fact.words)->SetAlignment(engine::TextAnchor::MiddleLeft);
        *fact.value = Words(fact.name, root, theme::kBodySize);
        (*fact.value)->SetAlignment(engine::TextAnchor::MiddleRight);
        // The caption box spans -350 to 50 and the value box 50 to 350, so they meet without
        // overlapping. The table holds a bare pointer into the caption string, which is why that
        // string is a named local that outlives the call.
        PinAll(root, {
                         {caption.c_str(), kCentre, {-150, y}, {400, 70}},
                         {fact.name, kCentre, {200, y}, {300, 70}},
                     });
        y -= 80;
    }
    // Two packs side by side, each reading how many and for how much.
    GameObject* tiers = Row("Tiers", root);
    // Two packs of 380 take 760 of the 820 wide row, leaving 60 for the gap. The size is kept in
    // one constant because the button, its caption and the row's height all depend on it.
    const engine::Vector2 tierSize{380, 160};
    window->buyButtonTier1 =
        Button("Tier1", tiers->transform(), engine::Delegate<void()>::Bind<&BuySeedUI::BuySeedsTier1>(window),
               theme::kPrice, "Buy", tierSize);
    window->buyItemsTier1CountText = Words("Count", window->buyButtonTier1->transform(), theme::kBodySize);
    window->buyItemsTier1PriceText = Words("Price", window->buyButtonTier1->transform(), theme::kBodySize);
    window->buyButtonTier2 =
        Button("Tier2", tiers->transform(), engine::Delegate<void()>::Bind<&BuySeedUI::BuySeedsTier2>(window),
               theme::kPrice, "Buy", tierSize);
    window->buyItemsTier2CountText = Words("Count", window->buyButtonTier2->transform(), theme::kBodySize);
    window->buyItemsTier2PriceText = Words("Price", window->buyButtonTier2->transform(), theme::kBodySize);
    // Lays out both packs alike: the caption across the top, then the count and the price in two
    // halves of 180 that meet in the middle. "Caption" is made by Button, while the other two
    // names come from the Words calls above.
    for (ui::Button* tier : {window->buyButtonTier1.get(), window->buyButtonTier2.get()})
        PinAll(tier->transform(), {
                                      {"Caption", kTop, {0, -10}, {tierSize.x, 60}},
                                      {"Count", kBottom, {-90, 15}, {180, 60}},
                                      {"Price", kBottom, {90, 15}, {180, 60}},
                                  });
    // The bag pictures for the three kinds of seed are loaded once and kept by the window, which
    // leaves bagImage without a sprite until one of them is chosen.
    window->cropBagSprite = engine::Sprite::Load("Stores/SeedBags/Crop");
    window->flowerBagSprite = engine::Sprite::Load("Stores/SeedBags/Flower");
    window->treeBagSprite = engine::Sprite::Load("Stores/SeedBags/Tree");
    Button("Close", root,
           engine::Delegate<void()>([] { TesseraFramework::MenuController::Instance()->GoBack(-1.0f); }),
           theme::kButtonQuiet, "Close", theme::kButtonSize);
    PinAll(root, {
                     {"Name", kCentre, {0, 560}, {820, 90}},
                     {"Bag", kCentre, {-150, 330}, {260, 320}},
                     {"Bag/SeedOnBag", kCentre, {0, -20}, {150, 150}},
                     {"Seed", kCentre, {200, 330}, {200, 200}},
                     {"Tiers", kCentre, {0, -350}, {820, tierSize.y}},
                     {"Close", kCentre, {0, -540}, theme::kButtonSize},
                 });
    return window;
}

BuyFurniUI* StoreWindowBuilders::BuildBuyFurniWindow(Transform* parent) {
    auto* window = SleepingWindow<BuyFurniUI>(BuyFurniUI::kWindowId, parent);
    Transform* root = window->transform();
    DialogFrame(root, {900, 1400});
    window->furniImage = Picture("Picture", root);
    window->furniName = Words("Name", root, theme::kTitleSize);
    window->furniDescription = Words("Description", root, theme::kBodySize);
    window->furniDescription->SetWordWrapping(true);
    window->rarityText = Words("Rarity", root, theme::kBodySize);
    Words("OwnedCaption", root, theme::kBodySize, "You have")->SetAlignment(engine::TextAnchor::MiddleLeft);
    window->inventoryAmountText = Words("Owned", root, theme::kBodySize);
    window->inventoryAmountText->SetAlignment(engine::TextAnchor::MiddleRight);
    // How many: fewer, the amount, more, in a row.
    GameObject* stepper = Row("Amount", root);
    Button("Less", stepper->transform(),
           engine::Delegate<void()>::Bind<&BuyFurniUI::DecreaseBuyAmount>(window), theme::kButtonQuiet, "-",
           theme::kSmallButtonSize);
    window->buyAmountText = Words("Count", stepper->transform(), theme::kTitleSize);
    // A fixed width of 200 keeps the minus and plus buttons where they are under the player's
    // finger while the amount between them changes its number of digits.
    ui::RectTransform::Ensure(window->buyAmountText->gameObject())
        ->SetSizeDelta({200, theme::kSmallButtonSize.y});
    Button("More", stepper->transform(),
           engine::Delegate<void()>::Bind<&BuyFurniUI::IncreaseBuyAmount>(window), theme::kButtonQuiet, "+",
           theme::kSmallButtonSize);
    // How much of the farm it takes: one cell or two.
    window->oneTileObject = Words("OneTile", root, theme::kBodySize, "1 cell")->gameObject();
    // Shares its box with "OneTile", so the two must not be shown together. The dialog starts with
    // the one-cell text visible.
    window->twoTileObject = Hidden(Words("TwoTiles", root, theme::kBodySize, "2 cells")->gameObject());
    window->buyButton = Button("Buy", root, engine::Delegate<void()>::Bind<&BuyFurniUI::BuyFurni>(window),
                               theme::kPrice, "Buy", {380, 160});
    // The same button is held twice, as a button and as a plain object. The second pairs it with
    // firstFurniBuyButton, which lies in the same box and starts hidden, so that one can be
    // switched on in place of the other.
    window->normalFurniBuyButton = window->buyButton->gameObject();
    window->priceText = Words("Price", window->buyButton->transform(), theme::kBodySize);
    // The first decoration is free: its own button, where the buy button would be.
    window->firstFurniBuyButton =
        Hidden(Button("BuyFirst", root, engine::Delegate<void()>::Bind<&BuyFurniUI::BuyFirstFurni>(window),
                      theme::kButton, "Get it free", {380, 160})
                   ->gameObject());
    Button("Close", root,
           engine::Delegate<void()>([] { TesseraFramework::MenuController::Instance()->GoBack(-1.0f); }),
           theme::kButtonQuiet, "Close", theme::kButtonSize);
    // The panel is 1400 high, so y runs from -700 to 700. Rarity spans -400 to 0 and the cell text
    // 0 to 400 on the same line. Inside the 160 high buy button the caption covers the 10 to 70
    // below its top and the price the 15 to 75 above its foot, leaving 15 between them.
    PinAll(root, {
                     {"Name", kCentre, {0, 600}, {820, 90}},
                     {"Picture", kCentre, {0, 370}, {320, 320}},
                     {"Rarity", kCentre, {-200, 170}, {400, 60}},
                     {"OneTile", kCentre, {200, 170}, {400, 60}},
                     {"TwoTiles", kCentre, {200, 170}, {400, 60}},
                     {"Description", kCentre, {0, 50}, {820, 160}},
                     {"OwnedCaption", kCentre, {-150, -80}, {400, 70}},
                     {"Owned", kCentre, {200, -80}, {300, 70}},
                     {"Amount", kCentre, {0, -210}, {820, theme::kSmallButtonSize.y}},
                     {"Buy", kCentre, {0, -380}, {380, 160}},
                     {"BuyFirst", kCentre, {0, -380}, {380, 160}},
                     {"Close", kCentre, {0, -590}, theme::kButtonSize},
                     {"Buy/Caption", kTop, {0, -10}, {380, 60}},
                     {"Buy/Price", kBottom, {0, 15}, {380, 60}},
                 });
    root->Find("Picture")->GetComponent<ui::Image>()->SetRaycastTarget(false);
    return window;
}

LootboxUI* StoreWindowBuilders::BuildLootboxWindow(Transform* parent) {
    auto* window = SleepingWindow<LootboxUI>(LootboxUI::kWindowId, parent);
    Transform* root = window->transform();
    // DialogFrame is not used here because its paper is a mere backdrop. In this window the paper
    // is the "Content" object, with the picture, the name and the close button as its children, so
    // that an animation of the content carries all of them along.
    ui_build_parts::StretchChild(root);
    ui::Image* veil = Picture("Backdrop", root);
    veil->SetColor(theme::kDim);
    ui_build_parts::StretchChild(veil->transform());
    GameObject* content = Child("Content", root);
    content->AddComponent<ui::Image>()->SetColor(theme::kPaper);
    window->contentObject = content;
    window->itemImage = Picture("Item", content->transform());
    window->itemNameText = Words("Name", content->transform(), theme::kTitleSize);
    window->closeButton = Button("Close", content->transform(),
                                 engine::Delegate<void()>::Bind<&LootboxUI::CloseNewItemScreen>(window),
                                 theme::kButtonQuiet, "Close", theme::kButtonSize);
    // The button starts without reacting to taps, so the window cannot be closed through it until
    // it is made interactable again.
    window->closeButton->SetInteractable(false);
    ui_build_parts::PinChild(root, "Content", kCentre, {0, 0}, {900, 1000});
    PinAll(content->transform(), {
                                     {"Item", kCentre, {0, 120}, {400, 400}},
                                     {"Name", kTop, {0, -40}, {820, 90}},
                                     {"Close", kBottom, {0, 60}, theme::kButtonSize},
                                 });

    // The content's animations tell the window where they end through the relay beside them.
    auto controller = std::make_shared<engine::anim::AnimatorController>("Lootbox");
    controller->AddState(LootboxUI::idleAnimation, 1.0f, true);
    controller->AddState(LootboxUI::inAnimation, 0.5f, false);
    controller->AddState(LootboxUI::outAnimation, 0.3f, false);
    // Puts a named call on a state's timeline. When the time is reached, the event calls
    // OnAnimationEventByName with the handler's name, and the relay on the content finds the entry
    // of that name and runs its listeners. All of this goes by strings, so a misspelt name
    // compiles and the window is simply not told.
    auto mark = [&](const char* state, float time, const char* handler) {
        engine::anim::AnimationEvent event;
        event.time = time;
        event.functionName = "OnAnimationEventByName";
        event.stringParameter = handler;
        controller->AddEvent(state, event);
    };
    // The times equal the lengths given to the states above, 0.5 for the way in and 0.3 for the
    // way out, so the calls come at the very end. Change a length and its mark together: a mark
    // past the end might not be reached, and an earlier one would report the end too soon.
    mark(LootboxUI::inAnimation, 0.5f, "OnFinishInAnimation");
    mark(LootboxUI::outAnimation, 0.3f, "OnFinishOutAnimation");
    auto* relay = content->AddComponent<AnimationEventHandler>();
    AnimationEventHandler::NamedEvent finishIn;
    // The name must be the one passed to mark above, and the listener is added before the entry is
    // moved into the relay, as the local is not to be used after the move.
    finishIn.eventName = "OnFinishInAnimation";
    finishIn.eventCall.AddListener(engine::Delegate<void()>::Bind<&LootboxUI::OnFinishInAnimation>(window));
    relay->eventNames.push_back(std::move(finishIn));
    AnimationEventHandler::NamedEvent finishOut;
    finishOut.eventName = "OnFinishOutAnimation";
    finishOut.eventCall.AddListener(engine::Delegate<void()>::Bind<&LootboxUI::OnFinishOutAnimation>(window));
    relay->eventNames.push_back(std::move(finishOut));
    auto* animator = content->AddComponent<engine::anim::Animator>();
    // Unscaled time lets the loot box open and close even while the game's time is slowed or
    // stopped. On scaled time a pause would hold the animation, and the calls at its end would not
    // come.
    animator->SetUpdateMode(engine::anim::AnimatorUpdateMode::UnscaledTime);
    animator->SetController(controller);
    window->contentAnimator = animator;
    return window;
}

// Made with GameObject::Create and left active, as it is a controller and not a window. AddWindows
// passes no parent, so it stands at the top of the scene, outside the menu controller's tree.
LootboxController* StoreWindowBuilders::BuildLootboxController(Transform* parent) {
    auto* controller = GameObject::Create("LootboxController", parent)->AddComponent<LootboxController>();
    return controller;
}

void StoreWindowBuilders::AddWindows(TesseraFramework::MenuController& controller) {
    Transform* parent = controller.transform();
    // The pool is made before the windows so that its key is known by the time any of them can ask
    // for a particle. Only this step guards against repetition: a second call of AddWindows would
    // build another set of windows with the same ids, so call it once per controller.
    CreatePools();
    controller.menuWindows.emplace_back(BuildSeedStoreWindow(parent));
    controller.menuWindows.emplace_back(BuildFurniStoreWindow(parent));
    controller.menuWindows.emplace_back(BuildBuySeedWindow(parent));
    controller.menuWindows.emplace_back(BuildBuyFurniWindow(parent));
    controller.menuWindows.emplace_back(BuildLootboxWindow(parent));
    BuildLootboxController(nullptr);
}

// Makes a bare opener: the image gets no sprite, colour or size here, so the caller has to give it
// a look and a place. The id must not be null, as a string is built from it, and it should be the
// ID of a window in the controller's list. The object's name is the id followed by "Button".
GameObject* StoreWindowBuilders::BuildStoreMenuButton(Transform* parent, const char* windowId) {
    GameObject* go = Child(std::string(windowId) + "Button", parent);
    go->AddComponent<ui::Image>();
    auto* opener = go->AddComponent<TesseraFramework::MenuButton>();
    opener->windowID = windowId;
    go->AddComponent<ui::Button>()->onClick.AddListener(
        engine::Delegate<void()>::Bind<&TesseraFramework::UIButton::OnButtonClick>(opener));
    return go;
}
