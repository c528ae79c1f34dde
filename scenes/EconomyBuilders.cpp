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
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "scenes/UiBuildParts.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace {

using ui_build_parts::Button;
using ui_build_parts::Child;
using ui_build_parts::Label;
using ui_build_parts::Picture;
using ui_build_parts::WindowObject;

}  // namespace

void EconomyBuilders::BuildStorageItemRow(GameObject& root) {
    root.AddComponent<ui::RectTransform>();
    auto* row = root.AddComponent<StorageItemUI>();
    row->cropImage = Picture("Picture", root.transform());
    row->cropName = Label("Name", root.transform());
    row->cropDescription = Label("Description", root.transform());
    row->cropAmountText = Label("Amount", root.transform());
    Button("Discard", root.transform(),
           engine::Delegate<void()>::Bind<&StorageItemUI::OpenDiscardScreen>(row));
}

void EconomyBuilders::CreatePools() {
    PoolManager* pools = PoolManager::Instance();
    if (pools->Pools.Contains(PoolKeys::UIStorageItemPoolKey)) return;
    pools->CreateTemplatePool(
        engine::Template{PoolKeys::UIStorageItemPoolKey, &EconomyBuilders::BuildStorageItemRow}, 4,
        PoolKeys::UIStorageItemPoolKey);
}

StorageManager* EconomyBuilders::BuildStorageManager(Transform* parent) {
    GameObject* go = GameObject::Create("StorageManager", parent);
    auto* storage = go->AddComponent<StorageManager>();
    storage->storageData = engine::Resources::Load<StorageData>(StorageData::ASSET_PATH);
    return storage;
}

StorageUI* EconomyBuilders::BuildStorageWindow(Transform* parent) {
    auto* window = WindowObject<StorageUI>(StorageUI::kWindowId, parent);
    Transform* root = window->transform();
    window->storageLevel = Label("Level", root);
    window->capacityText = Label("Capacity", root);
    window->capacityBar = Picture("CapacityBar", root);
    window->upgradeButton =
        Button("Upgrade", root, engine::Delegate<void()>::Bind<&StorageUI::UpdateStorage>(window));
    window->updatePrice = Label("Price", window->upgradeButton->transform());

    GameObject* tabs = Child("Tabs", root);
    for (StorageFilter filter : {StorageFilter::All, StorageFilter::Vegetable, StorageFilter::Fruit,
                                 StorageFilter::Flower, StorageFilter::Cereal}) {
        GameObject* tab = Child("Tab" + std::to_string(static_cast<int>(filter)), tabs->transform());
        tab->AddComponent<ui::Image>();
        auto* button = tab->AddComponent<ui::Button>();
        auto* filterButton = tab->AddComponent<StorageFilterButton>();
        filterButton->buttonFilter = filter;
        filterButton->selectedFrame = Child("Selected", tab->transform());
        button->onClick.AddListener(
            engine::Delegate<void()>::Bind<&StorageFilterButton::ApplyFilter>(filterButton));
        window->filterButtons.emplace_back(filterButton);
    }

    GameObject* scroll = Child("Scroll", root);
    auto* scrollRect = scroll->AddComponent<ui::ScrollRect>();
    GameObject* content = Child("Content", scroll->transform());
    content->AddComponent<ui::VerticalLayoutGroup>();
    scrollRect->SetContent(content->GetComponent<ui::RectTransform>());
    window->contentScroll = scrollRect;
    window->itemsContainer = content->transform();
    window->itemContainerRect = content->GetComponent<ui::RectTransform>();
    return window;
}

DiscardCropUI* EconomyBuilders::BuildDiscardCropWindow(Transform* parent) {
    auto* window = WindowObject<DiscardCropUI>(DiscardCropUI::kWindowId, parent);
    Transform* root = window->transform();
    window->cropImage = Picture("Picture", root);
    window->currentCropAmountText = Label("Held", root);
    window->cropsToDiscardAmountText = Label("ToDiscard", root);
    Button("More", root, engine::Delegate<void()>::Bind<&DiscardCropUI::IncreaseCropAmount>(window));
    Button("Less", root, engine::Delegate<void()>::Bind<&DiscardCropUI::DecreaseCropAmount>(window));
    Button("Discard", root, engine::Delegate<void()>::Bind<&DiscardCropUI::DiscardCrops>(window));
    return window;
}

ConfirmUI* EconomyBuilders::BuildConfirmUpgradeWindow(Transform* parent) {
    auto* window = WindowObject<ConfirmUI>(ConfirmUI::kWindowId, parent);
    window->priceText = Label("Price", window->transform());
    Button("Confirm", window->transform(), engine::Delegate<void()>::Bind<&ConfirmUI::ConfirmAction>(window));
    return window;
}

FullStorageUI* EconomyBuilders::BuildFullStorageWindow(Transform* parent) {
    auto* window = WindowObject<FullStorageUI>(FullStorageUI::kWindowId, parent);
    Button("OpenStorage", window->transform(),
           engine::Delegate<void()>::Bind<&FullStorageUI::OpenUpgrageWindow>(window));
    return window;
}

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
    auto* bar = Picture("Fill", go->transform());
    bar->SetType(ui::Image::Type::Filled);
    icon->capacityFillBar = bar;
    icon->cropFeedback = go->AddComponent<engine::anim::FeedbackPlayer>();
    return icon;
}

CurrencyUI* EconomyBuilders::BuildCurrencyUI(Transform* parent) {
    GameObject* go = Child("Currencies", parent);
    auto* counters = go->AddComponent<CurrencyUI>();
    counters->coinsText = Label("Coins", go->transform());
    counters->gemsText = Label("Gems", go->transform());
    counters->furniTicketsText = Label("Tickets", go->transform());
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
    auto* group = go->AddComponent<ui::CanvasGroup>();
    auto* counter = go->AddComponent<FurniTicketsUIController>();
    counter->ticketsCanvasGroup = group;
    Label("Tickets", go->transform());
    return counter;
}
