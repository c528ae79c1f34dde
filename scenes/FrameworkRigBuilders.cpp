/*
 * Puts together a small store screen in code: a row for offers, a two-page item log, a restock
 * countdown and a sell-back button, all under one canvas. Registration has to run before the scene
 * is built, because the store controller loads its item template by the path registered there. The
 * item log is the shared piece: the controller, the countdown and the sell-back button all hold
 * the same window. The log strip and the store object stay inactive while their fields are filled
 * and are then woken, the log first.
 */
#include "scenes/FrameworkRigBuilders.h"

#include <string>

#include "economy/framework/InventoryLogWindow.h"
#include "economy/framework/NItemStoreController.h"
#include "economy/framework/NStoreController.h"
#include "economy/framework/StoreRigControls.h"
#include "economy/framework/TradingManager.h"
#include "engine/runtime/SceneManager.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/UiBuildParts.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;
using namespace Corvane::Inventory::UI;

namespace {

// The size is applied only when its width is positive. The default {0, 0} therefore leaves the
// rect as it was created, and so would a size with a height but no width.
GameObject* Child(const std::string& name, Transform* parent, engine::Vector2 size = {0, 0}) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rect = go->AddComponent<ui::RectTransform>();
    if (size.x > 0) rect->SetSizeDelta(size);
    return go;
}

ui::Text* Label(const std::string& name, Transform* parent) {
    return Child(name, parent)->AddComponent<ui::Text>();
}

// The rect comes from Child, so callers can fetch it from the returned button to place it, as the
// arrows and the sell-back button do.
ui::Button* Button(const std::string& name, Transform* parent, engine::Vector2 size) {
    GameObject* go = Child(name, parent, size);
    go->AddComponent<ui::Image>();
    return go->AddComponent<ui::Button>();
}

}  // namespace

void FrameworkRigBuilders::Register() {
    engine::Resources::RegisterTemplate(kItemTemplatePath, &FrameworkRigBuilders::BuildItemWidget);
    // The lambda drops the Rig. Code that needs the pointers calls BuildStoreRig itself.
    engine::SceneManager::Register(kSceneName, kBuildIndex, [] { BuildStoreRig(); });
}

// Fills the object it is given instead of creating one: the rect and the controller go on `root`,
// and the picture, price and button hang below it. The controller gets pointers to all three, so
// nothing has to find them by name.
void FrameworkRigBuilders::BuildItemWidget(GameObject& root) {
    root.AddComponent<ui::RectTransform>()->SetSizeDelta({160, 200});
    auto* widget = root.AddComponent<NItemStoreController>();
    widget->itemImage = Child("Picture", root.transform(), {120, 120})->AddComponent<ui::Image>();
    widget->price = Label("Price", root.transform());
    widget->buyButton = Button("Buy", root.transform(), {140, 50});
}

FrameworkRigBuilders::Rig FrameworkRigBuilders::BuildStoreRig() {
    Rig rig;
    GameObject* canvasObject = ui_build_parts::ScreenCanvas("StoreRigCanvas", nullptr, 0);

    // The offers, side by side.
    GameObject* holder = Child("itemsHolder", canvasObject->transform(), {900, 220});
    // With expansion and child control off, the row only places its children and they keep their
    // own size. Four widgets of 160 with gaps of 40 take 4 * 160 + 3 * 40 = 760 of the holder's
    // 900; a fifth would need 960.
    auto* row = holder->AddComponent<ui::HorizontalLayoutGroup>();
    row->SetSpacing(40);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    holder->GetComponent<ui::RectTransform>()->SetAnchoredPosition({0, 500});

    // The item log: a strip of two pages of four slots, with two page dots.
    GameObject* strip = GameObject::Create("ItemLogStrip", canvasObject->transform());
    strip->SetActive(false);  // woken once its pages are wired, so it links them
    GameObject* pagesParent = GameObject::Create("Pages", strip->transform());
    auto* window = strip->AddComponent<InventoryLogWindow>();
    for (int p = 0; p < 2; ++p) {
        GameObject* pageObject = GameObject::Create("Page" + std::to_string(p), pagesParent->transform());
        // Page 0 lies at x = 0 and page 1 at x = 1000, far enough apart that their 400-wide slots
        // do not overlap.
        pageObject->transform()->SetLocalPosition({p * 1000.0f, 0, 0});
        auto* page = pageObject->AddComponent<InventoryLogPage>();
        GameObject* slots = GameObject::Create("Slots", pageObject->transform());
        page->SlotsParent = slots;
        for (int s = 0; s < 4; ++s) {
            GameObject* slotObject = Child("Slot" + std::to_string(s), slots->transform(), {400, 60});
            auto* slot = slotObject->AddComponent<InventoryLogSlot>();
            slot->label = slotObject->AddComponent<ui::Text>();
            slot->window = window;
        }
        window->pages.emplace_back(page);
    }
    // The two pages link to each other in a ring. This waits until after the loop because both
    // entries must exist, and a third page would need the ring rewritten as well as the loop's
    // count raised.
    window->pages[0]->LinkedPage = window->pages[1].get();
    window->pages[1]->LinkedPage = window->pages[0].get();
    GameObject* dots = Child("PageDots", canvasObject->transform(), {100, 20});
    // One dot per page, added in page order, so this count has to follow the page count above.
    for (int d = 0; d < 2; ++d)
        window->PageCircles.emplace_back(
            Child("Dot" + std::to_string(d), dots->transform(), {20, 20})->transform());
    window->PageIndexToken = Child("PageToken", dots->transform(), {20, 20})->transform();
    window->leftArrow = Button("LeftArrow", canvasObject->transform(), {80, 80});
    window->rightArrow = Button("RightArrow", canvasObject->transform(), {80, 80});
    window->leftArrow->GetComponent<ui::RectTransform>()->SetAnchoredPosition({-450, -300});
    window->rightArrow->GetComponent<ui::RectTransform>()->SetAnchoredPosition({450, -300});
    rig.itemLog = window;
    strip->SetActive(true);

    // The controller last: enabling it restocks or restores and fills the holder.
    GameObject* storeObject = GameObject::Create("StoreController", canvasObject->transform());
    storeObject->SetActive(false);  // enabled once wired: enabling restocks or restores
    auto* controller = storeObject->AddComponent<NStoreController>();
    controller->store = Corvane::DuvorOvudoreva::TradingManager::GetStore(kStoreName);
    // A store that was not found gives the id 0 instead of being dereferenced, and the rest of the
    // rig is still built.
    controller->storeName = controller->store == nullptr ? 0 : controller->store->idStore;
    controller->itemTemplate = engine::Resources::Load<engine::Template>(kItemTemplatePath);
    controller->itemsWindow = window;
    controller->itemsHolder = holder->transform();
    rig.controller = controller;

    auto* countdown = storeObject->AddComponent<StoreRestockCountdown>();
    countdown->controller = controller;
    countdown->label = Label("Countdown", canvasObject->transform());
    countdown->itemLog = window;
    rig.countdown = countdown;

    // The sell-back component sits on the button's own object, outside the store object, so the
    // SetActive below does not govern it.
    auto* sell = Button("SellBack", canvasObject->transform(), {200, 80});
    sell->GetComponent<ui::RectTransform>()->SetAnchoredPosition({0, -600});
    auto* sellBack = sell->gameObject()->AddComponent<StoreSellBackButton>();
    sellBack->controller = controller;
    sellBack->button = sell;
    sellBack->itemLog = window;
    rig.sellBack = sellBack;
    storeObject->SetActive(true);
    return rig;
}
