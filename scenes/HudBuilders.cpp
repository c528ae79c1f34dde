#include "scenes/HudBuilders.h"

#include <string>

#include "economy/inventory/InventoryUI.h"
#include "economy/storage/StorageIcon.h"
#include "economy/storage/StorageUI.h"
#include "economy/stores/FurniStoreUI.h"
#include "economy/stores/MainStoreUI.h"
#include "economy/stores/SeedStoreUI.h"
#include "economy/wallet/CurrencyUI.h"
#include "economy/wallet/FurniTicketsUIController.h"
#include "engine/base/Color.h"
#include "engine/base/Delegate.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "farm/menus/InGameUI.h"
#include "presentation/windows/MenuButton.h"
#include "scenes/EconomyBuilders.h"
#include "scenes/SettingsPanelBuilders.h"
#include "scenes/StoreBuilders.h"
#include "scenes/StoreWindowBuilders.h"
#include "scenes/Theme.h"
#include "scenes/UiBuildParts.h"
#include "services/purchases/GemStoreViews.h"

using engine::GameObject;
namespace ui = engine::ui;
using ui_build_parts::Caption;
using ui_build_parts::Child;
using ui_build_parts::PinChild;
using ui_build_parts::StretchChild;

namespace {

// A counter's plate with its number filling it.
void Counter(ui::Text* text, GameObject* plateParent, const std::string& name, float x, engine::Color ink) {
    GameObject* plate = GameObject::Create(name, plateParent->transform());
    PinChild(plate->transform(), "", {0, 0.5f}, {x, 0}, {300, 110});
    plate->AddComponent<ui::Image>()->SetColor(theme::kCounterPlate);
    text->transform()->SetParent(plate->transform(), false);
    StretchChild(text->transform());
    text->SetFontSize(64);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetColor(ink);
    text->SetRaycastTarget(false);
}

// Makes a piece of the bar open a window when tapped.
void Opens(GameObject* go, const char* windowId) {
    auto* opener = go->AddComponent<TesseraFramework::MenuButton>();
    opener->windowID = windowId;
    go->AddComponent<ui::Button>()->onClick.AddListener(
        engine::Delegate<void()>::Bind<&TesseraFramework::UIButton::OnButtonClick>(opener));
}

}  // namespace

GameObject* HudBuilders::BuildHud(GameObject& interfaceCanvas) {
    ui_build_parts::EnsureEventSystem();
    GameObject* hud = GameObject::Create("HUD", interfaceCanvas.transform());
    StretchChild(hud->transform());
    // Beneath every window of the canvas: a window that opens covers the bar, never the reverse.
    hud->transform()->SetAsFirstSibling();
    // Out of the way while something is carried over the farm.
    hud->AddComponent<ui::CanvasGroup>();
    hud->AddComponent<InGameUI>();

    // The top bar: coins, gems and the ticket counter that rises below them while tickets come in.
    GameObject* top = Child("TopBar", hud->transform());
    CurrencyUI* wallet = EconomyBuilders::BuildCurrencyUI(top->transform());
    StretchChild(wallet->transform());
    Counter(wallet->coinsText.get(), top, "CoinsPanel", 0, theme::kCoinInk);
    Counter(wallet->gemsText.get(), top, "GemsPanel", 330, theme::kGemInk);
    // The gem counter opens the gem store.
    Opens(top->transform()->Find("GemsPanel")->gameObject(), GemStoreUI::kWindowId);
    FurniTicketsUIController* tickets = EconomyBuilders::BuildFurniTicketsCounter(top->transform());
    Counter(wallet->furniTicketsText.get(), tickets->gameObject(), "TicketsPanel", 0, theme::kTicketInk);

    SettingsPanelBuilders::BuildSettingsButton(hud->transform());

    // The barn: a tap opens it; its bar shows how full it is.
    StorageIcon* storage = EconomyBuilders::BuildStorageIcon(hud->transform());
    storage->gameObject()->AddComponent<ui::Image>()->SetColor(theme::kStorageCrate);
    Opens(storage->gameObject(), StorageUI::kWindowId);
    ui::Text* barnWords = ui_build_parts::Localise(
        Caption(storage->gameObject(), {}, engine::TextAnchor::UpperCenter), "STORAGE_TITLE");
    barnWords->SetFontSize(theme::kSmallSize);
    barnWords->SetColor(theme::kInkLight);

    GameObject* bottom = Child("BottomBar", hud->transform());
    InventoryButton* inventory =
        StoreBuilders::BuildInventoryButton(bottom->transform(), InventoryFilter::Crops);
    Caption(inventory->gameObject(), "Inventory", engine::TextAnchor::LowerCenter);

    GameObject* store = Child("StoreButton", bottom->transform());
    store->AddComponent<ui::Image>();
    Opens(store, MainStoreUI::kWindowId);
    Caption(store, "Store", engine::TextAnchor::LowerCenter);

    GameObject* seeds =
        StoreWindowBuilders::BuildStoreMenuButton(bottom->transform(), SeedStoreUI::kWindowId);
    Caption(seeds, "Seeds", engine::TextAnchor::LowerCenter);
    GameObject* furniture =
        StoreWindowBuilders::BuildStoreMenuButton(bottom->transform(), FurniStoreUI::kWindowId);
    Caption(furniture, "Furniture", engine::TextAnchor::LowerCenter);

    // The top bar: coins and gems, the ticket counter below them; the settings in the bar's free
    // corner (lower on the right it would cover the sale box's skip row), the barn under the
    // counters. The bottom row: the inventory on the left, the main store on the right, the seed
    // and furniture stores between them.
    using namespace ui_build_parts::anchors;
    ui_build_parts::PinAll(hud->transform(),
                           {
                               {"TopBar", kTop, {0, -30}, {kReferenceWidth - 60, 130}},
                               {"TopBar/TicketsCounter", kRight, {0, -120}, {300, 110}},
                               {"SettingsButton", kTopRight, {-30, -40}, {260, 110}},
                               {"StorageIcon", kTopRight, {-30, -190}, {200, 200}},
                               {"StorageIcon/Bar", kBottom, {0, 16}, {170, 30}},
                               {"BottomBar", kBottom, {0, 40}, {kReferenceWidth - 60, 200}},
                               {"BottomBar/InventoryButton", kLeft, {0, 0}, {260, 200}},
                               {"BottomBar/StoreButton", kRight, {0, 0}, {260, 200}},
                               {"BottomBar/SeedStoreButton", kCentre, {-130, 0}, {200, 200}},
                               {"BottomBar/FurniStoreButton", kCentre, {130, 0}, {200, 200}},
                           });
    return hud;
}
