#include "scenes/HudBuilders.h"

#include <string>

#include "economy/inventory/InventoryUI.h"
#include "economy/stores/FurniStoreUI.h"
#include "economy/stores/MainStoreUI.h"
#include "economy/stores/SeedStoreUI.h"
#include "economy/storage/StorageIcon.h"
#include "economy/wallet/CurrencyUI.h"
#include "economy/wallet/FurniTicketsUIController.h"
#include "engine/base/Color.h"
#include "engine/base/Delegate.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuButton.h"
#include "scenes/EconomyBuilders.h"
#include "scenes/StoreBuilders.h"
#include "scenes/StoreWindowBuilders.h"

using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;

namespace {

// Pins a rect to a point of its parent (anchor and pivot alike), so `position` is its offset
// from that corner or edge.
ui::RectTransform* Pin(GameObject* go, Vector2 anchor, Vector2 position, Vector2 size) {
    ui::RectTransform* rect = ui::RectTransform::Ensure(go);
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetPivot(anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

void Fill(GameObject* go) {
    ui::RectTransform* rect = ui::RectTransform::Ensure(go);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

// A counter's plate with its number filling it.
void Counter(ui::Text* text, GameObject* plateParent, const std::string& name, float x, engine::Color ink) {
    GameObject* plate = GameObject::Create(name, plateParent->transform());
    Pin(plate, {0, 0.5f}, {x, 0}, {300, 110});
    plate->AddComponent<ui::Image>()->SetColor(engine::Color(0.08f, 0.1f, 0.12f, 0.85f));
    text->transform()->SetParent(plate->transform(), false);
    Fill(text->gameObject());
    text->SetFontSize(64);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetColor(ink);
    text->SetRaycastTarget(false);
}

void Caption(GameObject* button, const std::string& caption) {
    GameObject* go = GameObject::Create("Caption", button->transform());
    Fill(go);
    auto* text = go->AddComponent<ui::Text>();
    text->SetText(caption);
    text->SetFontSize(44);
    text->SetAlignment(engine::TextAnchor::LowerCenter);
    text->SetColor(engine::Color(0.1f, 0.1f, 0.1f, 1));
    text->SetRaycastTarget(false);
}

}  // namespace

GameObject* HudBuilders::BuildHud(GameObject& interfaceCanvas) {
    if (auto* scaler = interfaceCanvas.GetComponent<ui::CanvasScaler>()) {
        scaler->SetUiScaleMode(ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({kReferenceWidth, kReferenceHeight});
    }
    // Taps reach the buttons through the scene's event system.
    if (ui::EventSystem::current() == nullptr) {
        GameObject* events = GameObject::Create("EventSystem");
        events->AddComponent<ui::EventSystem>();
        events->AddComponent<ui::StandaloneInputModule>();
    }
    GameObject* hud = GameObject::Create("HUD", interfaceCanvas.transform());
    Fill(hud);
    // Beneath every window of the canvas: a window that opens covers the bar, never the reverse.
    hud->transform()->SetAsFirstSibling();

    // The top bar: coins, gems and the ticket counter that rises below them while tickets come in.
    GameObject* top = GameObject::Create("TopBar", hud->transform());
    Pin(top, {0.5f, 1}, {0, -30}, {kReferenceWidth - 60, 130});
    CurrencyUI* wallet = EconomyBuilders::BuildCurrencyUI(top->transform());
    Fill(wallet->gameObject());
    Counter(wallet->coinsText.get(), top, "CoinsPanel", 0, engine::Color(1, 0.85f, 0.1f, 1));
    Counter(wallet->gemsText.get(), top, "GemsPanel", 330, engine::Color(0.55f, 0.9f, 1, 1));
    FurniTicketsUIController* tickets = EconomyBuilders::BuildFurniTicketsCounter(top->transform());
    Pin(tickets->gameObject(), {1, 0.5f}, {0, -120}, {300, 110});
    Counter(wallet->furniTicketsText.get(), tickets->gameObject(), "TicketsPanel", 0, engine::Color(1, 0.6f, 0.8f, 1));

    StorageIcon* storage = EconomyBuilders::BuildStorageIcon(hud->transform());
    Pin(storage->gameObject(), {1, 1}, {-30, -190}, {160, 160});
    storage->gameObject()->AddComponent<ui::Image>()->SetColor(engine::Color(0.6f, 0.4f, 0.25f, 1));
    if (storage->capacityFillBar) Pin(storage->capacityFillBar->gameObject(), {0.5f, 0}, {0, 10}, {140, 24});

    // The bottom row: the inventory on the left, the main store on the right.
    GameObject* bottom = GameObject::Create("BottomBar", hud->transform());
    Pin(bottom, {0.5f, 0}, {0, 40}, {kReferenceWidth - 60, 200});
    InventoryButton* inventory = StoreBuilders::BuildInventoryButton(bottom->transform(), InventoryFilter::Crops);
    Pin(inventory->gameObject(), {0, 0.5f}, {0, 0}, {260, 200});
    Caption(inventory->gameObject(), "Inventory");

    GameObject* store = GameObject::Create("StoreButton", bottom->transform());
    Pin(store, {1, 0.5f}, {0, 0}, {260, 200});
    store->AddComponent<ui::Image>();
    auto* opener = store->AddComponent<TesseraFramework::MenuButton>();
    opener->windowID = MainStoreUI::kWindowId;
    store->AddComponent<ui::Button>()->onClick.AddListener(
        engine::Delegate<void()>::Bind<&TesseraFramework::UIButton::OnButtonClick>(opener));
    Caption(store, "Store");

    // The seed and furniture stores, between the inventory and the main store.
    GameObject* seeds = StoreWindowBuilders::BuildStoreMenuButton(bottom->transform(), SeedStoreUI::kWindowId);
    Pin(seeds, {0.5f, 0.5f}, {-130, 0}, {200, 200});
    Caption(seeds, "Seeds");
    GameObject* furniture = StoreWindowBuilders::BuildStoreMenuButton(bottom->transform(), FurniStoreUI::kWindowId);
    Pin(furniture, {0.5f, 0.5f}, {130, 0}, {200, 200});
    Caption(furniture, "Furniture");
    return hud;
}
