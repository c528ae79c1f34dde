/*
 * Builds the barn's windows, icon and rows and the wallet's counters as trees of named children,
 * and connects them to the components that drive them. The helpers at the top make labels,
 * buttons, frames and bars. A window builder stores the pieces its component needs in that
 * component's fields, binds the buttons to its methods and places the children by name with
 * PinAll, so names have to agree between creation and placement. AddStorageWindows lists the
 * windows with the controller, while CreatePools hands the row builder to the pool manager, which
 * is where the rows come from.
 */
#include "scenes/EconomyBuilders.h"

#include <string>

#include "economy/storage/ConfirmUI.h"
#include "economy/storage/DiscardCropUI.h"
#include "economy/storage/StorageData.h"
#include "economy/storage/StorageFilterButton.h"
#include "economy/storage/StorageIcon.h"
#include "economy/storage/StorageItemUI.h"
#include "economy/storage/StorageManager.h"
#include "economy/storage/StorageUI.h"
#include "economy/wallet/CurrencyUI.h"
#include "economy/wallet/FurniTicketsUIController.h"
#include "engine/anim/FeedbackPlayer.h"
#include "engine/base/Delegate.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "scenes/Theme.h"
#include "scenes/UiBuildParts.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace {

using ui_build_parts::Child;
using ui_build_parts::Label;
using ui_build_parts::Picture;
using ui_build_parts::PinAll;
using ui_build_parts::StretchChild;
using ui_build_parts::WindowObject;
using namespace ui_build_parts::anchors;

// A product's row in the barn's list: its picture, name and description, the units held and
// the discard button, on a card of its own.
constexpr engine::Vector2 kRowSize{900, 160};
// The barn's tabs, five across its panel.
constexpr engine::Vector2 kStorageTabSize{180, 100};

// A label in the theme's ink that lets taps through to what it sits on.
ui::Text* Words(const std::string& name, Transform* parent, float size, const std::string& text = {},
                engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    // Labels stay on one line by default, so a caller with a longer text, such as the row's
    // description or the full-barn message, turns wrapping on again afterwards.
    ui::Text* label = Label(name, parent);
    label->SetFontSize(size);
    label->SetAlignment(alignment);
    label->SetWordWrapping(false);
    label->SetRaycastTarget(false);
    label->SetText(text);
    return label;
}

// A button of the shared kind in a colour of the theme with the words a player reads on it.
ui::Button* Button(const std::string& name, Transform* parent, engine::Delegate<void()> onClick,
                   engine::Color colour, const std::string& words) {
    // Relies on the shared builder putting an Image on the button itself and a Text on a child
    // named Caption. The window builders below find captions by that same name.
    ui::Button* button = ui_build_parts::Button(name, parent, std::move(onClick));
    auto* face = button->GetComponent<ui::Image>();
    face->SetColor(colour);
    button->SetTargetGraphic(face);
    button->transform()->Find("Caption")->GetComponent<ui::Text>()->SetText(words);
    return button;
}

// The same with the words of `key` in the player's language.
ui::Button* LocalisedButton(const std::string& name, Transform* parent, engine::Delegate<void()> onClick,
                            engine::Color colour, const std::string& key) {
    // No words are passed because LocalisedCaption supplies them from the key. Literal words go
    // through Button directly, as with the minus and plus of the discard window.
    ui::Button* button = Button(name, parent, std::move(onClick), colour, {});
    ui_build_parts::LocalisedCaption(button, key);
    return button;
}

// A label (see Words) showing the text of `key` in the player's language.
ui::Text* LocalisedWords(const std::string& name, Transform* parent, float size, const std::string& key) {
    return ui_build_parts::Localise(Words(name, parent, size), key);
}

// The controller is looked up when the button is pressed, not when it is built, so a window can be
// put together before the controller's instance is available.
ui::Button* CloseButton(Transform* parent) {
    return LocalisedButton("Close", parent, engine::Delegate<void()>([] {
                               TesseraFramework::MenuController::Instance()->GoBack();
                           }),
                           theme::kButtonQuiet, "BUTTON_CLOSE");
}

// The dim veil over the farm, which takes the taps that miss the window, and its paper panel.
void DialogFrame(Transform* root, engine::Vector2 size) {
    // Has to run before the contents are added: veil and panel are then the first children, and
    // whatever follows lies on top of the paper. Only the panel takes the size; the root and the
    // veil stretch over the whole parent.
    StretchChild(root);
    ui::Image* veil = Picture("Backdrop", root);
    veil->SetColor(theme::kDim);
    StretchChild(veil->transform());
    Picture("Panel", root)->SetColor(theme::kPaper);
    ui_build_parts::PinChild(root, "Panel", kCentre, {0, 0}, size);
}

// A bar on its track, filled from the left as far as the barn is full (green: gold is the coins').
ui::Image* FillBar(const std::string& name, Transform* parent) {
    // The track is the named object that callers place, and the fill stretches with it. The fill
    // is what is returned, because its amount is what changes: 0 shows only the track, 0.25 would
    // colour the left quarter.
    ui::Image* track = Picture(name, parent);
    track->SetColor(theme::kTrack);
    track->SetRaycastTarget(false);
    ui::Image* fill = Picture("Fill", track->transform());
    StretchChild(fill->transform());
    fill->SetColor(theme::kButton);
    fill->SetType(ui::Image::Type::Filled);
    fill->SetFillMethod(engine::FillMethod::Horizontal);
    fill->SetFillAmount(0.0f);
    fill->SetRaycastTarget(false);
    return fill;
}

// All has no case of its own and takes the default, as would a filter added to the enum without a
// line here. The keys are written out because they do not follow the enum's names: Vegetable gives
// STORAGE_TAB_VEGETABLES, but Fruit gives STORAGE_TAB_FRUIT.
const char* TabWordsKey(StorageFilter filter) {
    switch (filter) {
        case StorageFilter::Vegetable:
            return "STORAGE_TAB_VEGETABLES";
        case StorageFilter::Fruit:
            return "STORAGE_TAB_FRUIT";
        case StorageFilter::Flower:
            return "STORAGE_TAB_FLOWERS";
        case StorageFilter::Cereal:
            return "STORAGE_TAB_CEREALS";
        default:
            return "STORAGE_TAB_ALL";
    }
}

}  // namespace

// Runs as the builder of the row pool, so nothing about a particular product is set here;
// StorageItemUI only receives the parts that a product's data goes into.
void EconomyBuilders::BuildStorageItemRow(GameObject& root) {
    ui_build_parts::Resize(&root, kRowSize);
    root.AddComponent<ui::Image>()->SetColor(theme::kPaperDeep);
    auto* row = root.AddComponent<StorageItemUI>();
    Transform* t = root.transform();
    row->cropImage = Picture("Picture", t);
    row->cropImage->SetRaycastTarget(false);
    row->cropName = Words("Name", t, theme::kBodySize, {}, engine::TextAnchor::MiddleLeft);
    // Small enough for two lines under the name.
    row->cropDescription = Words("Description", t, 28.0f, {}, engine::TextAnchor::UpperLeft);
    // Words switched wrapping off, and the two-line description needs it back.
    row->cropDescription->SetWordWrapping(true);
    row->cropDescription->SetColor(theme::kInkSoft);
    row->cropAmountText = Words("Amount", t, theme::kTitleSize);
    LocalisedButton("Discard", t, engine::Delegate<void()>::Bind<&StorageItemUI::OpenDiscardScreen>(row),
                    theme::kButtonQuiet, "STORAGE_DISCARD");
    // Each entry gives a child's name, its anchor on the card, the offset from there and the size.
    // The name's 12 + 56 and the description's 80 + 12 add up to the row's 160, so a taller box
    // for one has to come out of the other or out of kRowSize.
    PinAll(t, {
                  {"Picture", {0, 0.5f}, {20, 0}, {120, 120}},
                  {"Name", {0, 1}, {160, -12}, {400, 56}},
                  {"Description", {0, 0}, {160, 12}, {400, 80}},
                  {"Amount", {1, 0.5f}, {-250, 0}, {110, 100}},
                  {"Discard", {1, 0.5f}, {-20, 0}, {220, 110}},
              });
}

void EconomyBuilders::CreatePools() {
    PoolManager* pools = PoolManager::Instance();
    // One key is enough of a test because a single pool is made here. The template's name and the
    // pool's key are the same constant, and whoever takes a row has to ask for that key.
    if (pools->Pools.Contains(PoolKeys::UIStorageItemPoolKey)) return;
    pools->CreateTemplatePool(
        engine::Template{PoolKeys::UIStorageItemPoolKey, &EconomyBuilders::BuildStorageItemRow}, 4,
        PoolKeys::UIStorageItemPoolKey);
}

StorageManager* EconomyBuilders::BuildStorageManager(Transform* parent) {
    GameObject* go = GameObject::Create("StorageManager", parent);
    auto* storage = go->AddComponent<StorageManager>();
    // The balance is loaded from the path StorageData itself names, so its figures are tuned in
    // the asset and not here.
    storage->storageData = engine::Resources::Load<StorageData>(StorageData::ASSET_PATH);
    return storage;
}

// The placement table comes last because PinAll looks the children up by name, and by then they
// all have to exist. The list is left without rows; itemsContainer is the parent meant for them.
StorageUI* EconomyBuilders::BuildStorageWindow(Transform* parent) {
    auto* window = WindowObject<StorageUI>(StorageUI::kWindowId, parent);
    Transform* root = window->transform();
    DialogFrame(root, {1000, 1560});
    LocalisedWords("Title", root, theme::kTitleSize, "STORAGE_TITLE");
    window->storageLevel = Words("Level", root, theme::kBodySize);
    window->capacityText = Words("Capacity", root, theme::kBodySize);
    // The field holds the fill, while the table below places CapacityBar, the track around it.
    window->capacityBar = FillBar("CapacityBar", root);
    // The price is the button's own words ("Upgrade 150", "Max level").
    window->upgradeButton =
        Button("Upgrade", root, engine::Delegate<void()>::Bind<&StorageUI::UpdateStorage>(window),
               theme::kPrice, "Upgrade");
    // The price label and the button's caption are one and the same Text, so writing the price
    // replaces the word set just above.
    window->updatePrice = window->upgradeButton->transform()->Find("Caption")->GetComponent<ui::Text>();
    CloseButton(root);

    // Five tabs of 180 with four gaps of 8 take 932 of the row's 1000; a sixth of this size would
    // need 1120 and no longer fit.
    GameObject* tabs = Child("Tabs", root);
    ui_build_parts::Line<ui::HorizontalLayoutGroup>(tabs, 8.0f);
    for (StorageFilter filter : {StorageFilter::All, StorageFilter::Vegetable, StorageFilter::Fruit,
                                 StorageFilter::Flower, StorageFilter::Cereal}) {
        // The filter's number makes each tab's name distinct. The placement table names only their
        // common row, since the layout group sets the tabs side by side in the order of the list
        // above.
        GameObject* tab = Child("Tab" + std::to_string(static_cast<int>(filter)), tabs->transform());
        ui_build_parts::Resize(tab, kStorageTabSize);
        auto* face = tab->AddComponent<ui::Image>();
        face->SetColor(theme::kButtonQuiet);
        auto* button = tab->AddComponent<ui::Button>();
        button->SetTargetGraphic(face);
        // The tab carries its filter in a component of its own, so the one method ApplyFilter
        // serves every tab without an argument.
        auto* filterButton = tab->AddComponent<StorageFilterButton>();
        filterButton->buttonFilter = filter;
        // The chosen tab is drawn in the colour of a call to act, under its words.
        ui::Image* selected = Picture("Selected", tab->transform());
        // Made before the caption, so it lies beneath the words, and stretched so that it covers
        // the quiet face. With touches off, a press on the chosen tab still reaches the button.
        selected->SetColor(theme::kButton);
        selected->SetRaycastTarget(false);
        StretchChild(selected->transform());
        filterButton->selectedFrame = selected->gameObject();
        ui_build_parts::Localise(ui_build_parts::Caption(tab, {}), TabWordsKey(filter))
            ->SetFontSize(theme::kSmallSize);
        button->onClick.AddListener(
            engine::Delegate<void()>::Bind<&StorageFilterButton::ApplyFilter>(filterButton));
        window->filterButtons.emplace_back(filterButton);
    }

    // The rows in a column from the top of a clipping view (five rows fill it).
    GameObject* scroll = Child("Scroll", root);
    // Without the mask a long list would run over the tabs above and the buttons below.
    scroll->AddComponent<ui::RectMask2D>();
    auto* scrollRect = scroll->AddComponent<ui::ScrollRect>();
    scrollRect->SetHorizontal(false);
    scrollRect->SetVertical(true);
    GameObject* content = Child("Content", scroll->transform());
    // Five rows of 160 with four gaps of 16 come to 864 and fit the view's 920; a sixth makes 1040
    // and has to be scrolled to.
    auto* column = ui_build_parts::Line<ui::VerticalLayoutGroup>(content, 16.0f);
    column->SetChildAlignment(engine::TextAnchor::UpperCenter);
    scrollRect->SetContent(content->GetComponent<ui::RectTransform>());
    // The scroll object is its own viewport, and Content is the part that moves inside it.
    scrollRect->SetViewport(scroll->GetComponent<ui::RectTransform>());
    window->contentScroll = scrollRect;
    // Both fields point at the Content object, once as a parent for rows and once as the rectangle
    // that is moved.
    window->itemsContainer = content->transform();
    window->itemContainerRect = content->GetComponent<ui::RectTransform>();

    // Offsets are from the window's centre, with y upward. The view is 920 high around -110, so it
    // runs from 350 down to -570 and stays below the tabs, whose lower edge is at 380. A path such
    // as Scroll/Content reaches a grandchild.
    PinAll(root, {
                     {"Title", kCentre, {0, 700}, {900, 90}},
                     {"Level", kCentre, {-300, 600}, {300, 70}},
                     {"Capacity", kCentre, {300, 600}, {300, 70}},
                     {"CapacityBar", kCentre, {0, 530}, {900, 36}},
                     {"Tabs", kCentre, {0, 430}, {1000, kStorageTabSize.y}},
                     {"Scroll", kCentre, {0, -110}, {940, 920}},
                     // The window puts the column back at the view's middle each time it shows.
                     {"Scroll/Content", kCentre, {0, 0}, {940, 920}},
                     {"Upgrade", kCentre, {-230, -680}, {440, theme::kButtonSize.y}},
                     {"Close", kCentre, {230, -680}, theme::kButtonSize},
                 });
    return window;
}

// The buttons hold no figures of their own: Less, More and Discard call methods of the window,
// which has the Held and ToDiscard labels to write to.
DiscardCropUI* EconomyBuilders::BuildDiscardCropWindow(Transform* parent) {
    auto* window = WindowObject<DiscardCropUI>(DiscardCropUI::kWindowId, parent);
    Transform* root = window->transform();
    DialogFrame(root, {900, 1000});
    LocalisedWords("Title", root, theme::kTitleSize, "STORAGE_THROW_AWAY");
    window->cropImage = Picture("Picture", root);
    window->cropImage->SetRaycastTarget(false);
    LocalisedWords("HeldCaption", root, theme::kBodySize, "STORAGE_YOU_HAVE");
    window->currentCropAmountText = Words("Held", root, theme::kTitleSize);
    // The count to throw away between the buttons that change it.
    Button("Less", root, engine::Delegate<void()>::Bind<&DiscardCropUI::DecreaseCropAmount>(window),
           theme::kButtonQuiet, "-");
    window->cropsToDiscardAmountText = Words("ToDiscard", root, theme::kTitleSize);
    Button("More", root, engine::Delegate<void()>::Bind<&DiscardCropUI::IncreaseCropAmount>(window),
           theme::kButtonQuiet, "+");
    LocalisedButton("Discard", root, engine::Delegate<void()>::Bind<&DiscardCropUI::DiscardCrops>(window),
                    theme::kWarning, "STORAGE_DISCARD");
    CloseButton(root);
    PinAll(root, {
                     {"Title", kCentre, {0, 400}, {800, 90}},
                     {"Picture", kCentre, {-180, 220}, {200, 200}},
                     {"HeldCaption", kCentre, {140, 260}, {300, 60}},
                     {"Held", kCentre, {140, 180}, {300, 90}},
                     {"Less", kCentre, {-220, -20}, theme::kSmallButtonSize},
                     {"ToDiscard", kCentre, {0, -20}, {220, 110}},
                     {"More", kCentre, {220, -20}, theme::kSmallButtonSize},
                     {"Discard", kCentre, {-200, -330}, theme::kButtonSize},
                     {"Close", kCentre, {200, -330}, theme::kButtonSize},
                 });
    // Less and More were made without keeping their buttons, so their captions are reached by
    // path, which works because the caption child is named Caption.
    window->transform()->Find("Less/Caption")->GetComponent<ui::Text>()->SetFontSize(theme::kTitleSize);
    window->transform()->Find("More/Caption")->GetComponent<ui::Text>()->SetFontSize(theme::kTitleSize);
    return window;
}

// Only Confirm is bound to ConfirmAction; Close goes back through the controller without calling
// it.
ConfirmUI* EconomyBuilders::BuildConfirmUpgradeWindow(Transform* parent) {
    auto* window = WindowObject<ConfirmUI>(ConfirmUI::kWindowId, parent);
    Transform* root = window->transform();
    DialogFrame(root, {900, 760});
    LocalisedWords("Title", root, theme::kTitleSize, "STORAGE_UPGRADE_TITLE");
    LocalisedWords("Question", root, theme::kBodySize, "STORAGE_UPGRADE_QUESTION");
    window->priceText = Words("Price", root, theme::kTitleSize);
    window->priceText->SetColor(theme::kInk);
    LocalisedButton("Confirm", root, engine::Delegate<void()>::Bind<&ConfirmUI::ConfirmAction>(window),
                    theme::kPrice, "STORAGE_CONFIRM");
    CloseButton(root);
    PinAll(root, {
                     {"Title", kCentre, {0, 260}, {800, 90}},
                     {"Question", kCentre, {0, 140}, {800, 70}},
                     {"Price", kCentre, {0, 40}, {400, 100}},
                     {"Confirm", kCentre, {-200, -220}, theme::kButtonSize},
                     {"Close", kCentre, {200, -220}, theme::kButtonSize},
                 });
    return window;
}

FullStorageUI* EconomyBuilders::BuildFullStorageWindow(Transform* parent) {
    auto* window = WindowObject<FullStorageUI>(FullStorageUI::kWindowId, parent);
    Transform* root = window->transform();
    DialogFrame(root, {900, 700});
    LocalisedWords("Title", root, theme::kTitleSize, "STORAGE_FULL_TITLE");
    ui::Text* message = LocalisedWords("Message", root, theme::kBodySize, "STORAGE_FULL_MESSAGE");
    // Words made a label that does not wrap, and this message gets a box 160 high for several
    // lines.
    message->SetWordWrapping(true);
    LocalisedButton("OpenStorage", root,
                    engine::Delegate<void()>::Bind<&FullStorageUI::OpenUpgrageWindow>(window), theme::kButton,
                    "STORAGE_OPEN");
    CloseButton(root);
    // OpenStorage is 380 wide around -200 and so ends at -10, just short of the centre line; a
    // wider one would run towards Close.
    PinAll(root, {
                     {"Title", kCentre, {0, 230}, {800, 90}},
                     {"Message", kCentre, {0, 80}, {780, 160}},
                     {"OpenStorage", kCentre, {-200, -200}, {380, theme::kButtonSize.y}},
                     {"Close", kCentre, {200, -200}, theme::kButtonSize},
                 });
    return window;
}

// Each builder hands back its window and this function puts it in the controller's list. Call it
// once per controller, as nothing here looks for windows already added.
void EconomyBuilders::AddStorageWindows(TesseraFramework::MenuController& controller) {
    Transform* parent = controller.transform();
    controller.menuWindows.emplace_back(BuildStorageWindow(parent));
    controller.menuWindows.emplace_back(BuildDiscardCropWindow(parent));
    controller.menuWindows.emplace_back(BuildConfirmUpgradeWindow(parent));
    controller.menuWindows.emplace_back(BuildFullStorageWindow(parent));
}

StorageIcon* EconomyBuilders::BuildStorageIcon(Transform* parent) {
    GameObject* go = Child("StorageIcon", parent);
    auto* icon = go->AddComponent<StorageIcon>();
    // The field gets the moving fill, not the track named Bar.
    icon->capacityFillBar = FillBar("Bar", go->transform());
    icon->cropFeedback = go->AddComponent<engine::anim::FeedbackPlayer>();
    return icon;
}

CurrencyUI* EconomyBuilders::BuildCurrencyUI(Transform* parent) {
    GameObject* go = Child("Currencies", parent);
    auto* counters = go->AddComponent<CurrencyUI>();
    counters->coinsText = Label("Coins", go->transform());
    counters->gemsText = Label("Gems", go->transform());
    counters->furniTicketsText = Label("Tickets", go->transform());
    // Each event gets a child and a player of its own, so one can play without disturbing another.
    auto feedback = [&](const char* name) {
        return Child(name, go->transform())->AddComponent<engine::anim::FeedbackPlayer>();
    };
    counters->addCoinsFeedback = feedback("AddCoins");
    counters->addGemsFeedback = feedback("AddGems");
    counters->notEnoughCoinsFeedback = feedback("NotEnoughCoins");
    counters->notEnoughGemsFeedback = feedback("NotEnoughGems");
    counters->addFurniTicketsFeedback = feedback("AddTickets");
    return counters;
}

FurniTicketsUIController* EconomyBuilders::BuildFurniTicketsCounter(Transform* parent) {
    GameObject* go = Child("TicketsCounter", parent);
    // The group sits on the counter's root, so a single alpha fades the label together with the
    // rest.
    auto* group = go->AddComponent<ui::CanvasGroup>();
    auto* counter = go->AddComponent<FurniTicketsUIController>();
    counter->ticketsCanvasGroup = group;
    Label("Tickets", go->transform());
    return counter;
}
