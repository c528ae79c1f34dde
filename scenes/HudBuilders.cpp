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
    GameObject* top = GameObject::Create("TopBar", hud->transform());
    PinChild(top->transform(), "", {0.5f, 1}, {0, -30}, {kReferenceWidth - 60, 130});
    CurrencyUI* wallet = EconomyBuilders::BuildCurrencyUI(top->transform());
    StretchChild(wallet->transform());
    Counter(wallet->coinsText.get(), top, "CoinsPanel", 0, theme::kCoinInk);
    Counter(wallet->gemsText.get(), top, "GemsPanel", 330, theme::kGemInk);
    // The gem counter opens the gem store.
    Opens(top->transform()->Find("GemsPanel")->gameObject(), GemStoreUI::kWindowId);
    FurniTicketsUIController* tickets = EconomyBuilders::BuildFurniTicketsCounter(top->transform());
    PinChild(tickets->transform(), "", {1, 0.5f}, {0, -120}, {300, 110});
    Counter(wallet->furniTicketsText.get(), tickets->gameObject(), "TicketsPanel", 0, theme::kTicketInk);

    // In the top bar's free corner: lower on the right it would cover the sale box's skip row.
    GameObject* settings = SettingsPanelBuilders::BuildSettingsButton(hud->transform());
    PinChild(settings->transform(), "", {1, 1}, {-30, -40}, {260, 110});

    // The barn under the counters: a tap opens it; its bar shows how full it is.
    StorageIcon* storage = EconomyBuilders::BuildStorageIcon(hud->transform());
    PinChild(storage->transform(), "", {1, 1}, {-30, -190}, {200, 200});
    storage->gameObject()->AddComponent<ui::Image>()->SetColor(theme::kStorageCrate);
    Opens(storage->gameObject(), StorageUI::kWindowId);
    ui::Text* barnWords = ui_build_parts::Localise(
        Caption(storage->gameObject(), {}, engine::TextAnchor::UpperCenter), "STORAGE_TITLE");
    barnWords->SetFontSize(theme::kSmallSize);
    barnWords->SetColor(theme::kInkLight);
    PinChild(storage->transform(), "Bar", {0.5f, 0}, {0, 16}, {170, 30});

    // The bottom row: the inventory on the left, the main store on the right.
    GameObject* bottom = GameObject::Create("BottomBar", hud->transform());
    PinChild(bottom->transform(), "", {0.5f, 0}, {0, 40}, {kReferenceWidth - 60, 200});
    InventoryButton* inventory =
        StoreBuilders::BuildInventoryButton(bottom->transform(), InventoryFilter::Crops);
    PinChild(inventory->transform(), "", {0, 0.5f}, {0, 0}, {260, 200});
    Caption(inventory->gameObject(), "Inventory", engine::TextAnchor::LowerCenter);

    GameObject* store = GameObject::Create("StoreButton", bottom->transform());
    PinChild(store->transform(), "", {1, 0.5f}, {0, 0}, {260, 200});
    store->AddComponent<ui::Image>();
    Opens(store, MainStoreUI::kWindowId);
    Caption(store, "Store", engine::TextAnchor::LowerCenter);

    // The seed and furniture stores, between the inventory and the main store.
    GameObject* seeds =
        StoreWindowBuilders::BuildStoreMenuButton(bottom->transform(), SeedStoreUI::kWindowId);
    PinChild(seeds->transform(), "", {0.5f, 0.5f}, {-130, 0}, {200, 200});
    Caption(seeds, "Seeds", engine::TextAnchor::LowerCenter);
    GameObject* furniture =
        StoreWindowBuilders::BuildStoreMenuButton(bottom->transform(), FurniStoreUI::kWindowId);
    PinChild(furniture->transform(), "", {0.5f, 0.5f}, {130, 0}, {200, 200});
    Caption(furniture, "Furniture", engine::TextAnchor::LowerCenter);
    return hud;
}
