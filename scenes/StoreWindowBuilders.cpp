#include "scenes/StoreWindowBuilders.h"

#include <memory>
#include <string>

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
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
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
#include "progression/levels/FeatureData.h"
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
    go->SetActive(false);
    go->AddComponent<ui::CanvasGroup>();
    auto* window = go->AddComponent<Window>();
    window->ID = id;
    return window;
}

GameObject* Hidden(GameObject* go) {
    go->SetActive(false);
    return go;
}

GameObject* Row(const std::string& name, Transform* parent) {
    GameObject* go = Child(name, parent);
    go->AddComponent<ui::HorizontalLayoutGroup>();
    return go;
}

SeedStoreCoinsUI* BuildCounters(Transform* parent) {
    GameObject* go = Child("Counters", parent);
    auto* counters = go->AddComponent<SeedStoreCoinsUI>();
    counters->coinsText = Label("Coins", go->transform());
    counters->gemsText = Label("Gems", go->transform());
    counters->notEnoughCoinsFeedback =
        Child("NotEnoughCoins", go->transform())->AddComponent<engine::anim::FeedbackPlayer>();
    counters->notEnoughGemsFeedback =
        Child("NotEnoughGems", go->transform())->AddComponent<engine::anim::FeedbackPlayer>();
    return counters;
}

CharacterInStoreUI* BuildCharacter(Transform* parent, const std::string& picture) {
    GameObject* go = Child("StoreCharacter", parent);
    go->AddComponent<ui::Image>()->SetSprite(engine::Sprite::Load(picture));
    auto* rect = go->GetComponent<ui::RectTransform>();
    rect->SetSizeDelta({320, 420});
    rect->SetAnchoredPosition({-760, -600});
    auto* character = go->AddComponent<CharacterInStoreUI>();
    character->targetPosition = {-380, -600, 0};
    return character;
}

SeedBagUI* BuildBag(Transform* parent, int index) {
    GameObject* go = Child("Bag" + std::to_string(index), parent);
    go->AddComponent<ui::Image>()->SetSprite(engine::Sprite::Load("Stores/SeedBag"));
    go->AddComponent<ui::CanvasGroup>();
    auto* bag = go->AddComponent<SeedBagUI>();
    auto* button = go->AddComponent<ui::Button>();
    button->onClick.AddListener(engine::Delegate<void()>::Bind<&SeedBagUI::BuySeed>(bag));
    bag->cropImage = Picture("Crop", go->transform());
    bag->typeIconImage = Picture("Type", go->transform());
    bag->categoryImage = Picture("Category", go->transform());
    GameObject* coins = Child("Price", go->transform());
    bag->coinsContainer = coins;
    bag->seedPrice = Label("Text", coins->transform());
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
        Button("Info", go->transform(), engine::Delegate<void()>::Bind<&SeedBagUI::OpenSeedInfoScreen>(bag));
    bag->informationButton = info->gameObject();
    auto* opener = info->gameObject()->AddComponent<TesseraFramework::MenuButton>();
    opener->windowID = BuySeedUI::kWindowId;
    opener->hideOtherWindows = false;
    bag->menuButton = opener;
    auto* canvas = go->AddComponent<ui::Canvas>();
    auto* sort = go->AddComponent<SeedBagSortController>();
    sort->bagCanvas = canvas;
    bag->buyButton = button;
    return bag;
}

template <class Section>
void PageArrows(Section* section, Transform* root) {
    section->currentPageText = Label("Page", root);
    section->maxPagesText = Label("Pages", root);
    Button("Next", root, engine::Delegate<void()>::Bind<&Section::NextPage>(section));
    Button("Previous", root, engine::Delegate<void()>::Bind<&Section::PreviousPage>(section));
}

SeedStoreContainer* BuildSeedSection(const std::string& name, Transform* parent) {
    GameObject* go = Child(name, parent);
    auto* section = go->AddComponent<SeedStoreContainer>();
    GameObject* grid = Child("Bags", go->transform());
    grid->AddComponent<ui::GridLayoutGroup>();
    for (int i = 0; i < StoreWindowBuilders::kBagsPerSection; ++i)
        section->seedBags.emplace_back(BuildBag(grid->transform(), i));
    PageArrows(section, go->transform());
    return section;
}

FurniStoreContainer* BuildFurniSection(const std::string& name, Transform* parent) {
    GameObject* go = Child(name, parent);
    auto* section = go->AddComponent<FurniStoreContainer>();
    GameObject* grid = Child("Buttons", go->transform());
    grid->AddComponent<ui::GridLayoutGroup>();
    for (int i = 0; i < StoreWindowBuilders::kBagsPerSection; ++i) {
        GameObject* cell = Child("Furni" + std::to_string(i), grid->transform());
        cell->AddComponent<ui::Image>();
        StoreWindowBuilders::AddFurniOfferParts(*cell);
        section->furniButtons.emplace_back(cell->GetComponent<FurniBuyButton>());
    }
    PageArrows(section, go->transform());
    return section;
}

SaleStandUI_Item* BuildStandEntry(Transform* parent, const std::string& name) {
    GameObject* go = Child(name, parent);
    go->AddComponent<ui::Image>();
    auto* entry = go->AddComponent<SaleStandUI_Item>();
    go->AddComponent<ui::Button>()->onClick.AddListener(
        engine::Delegate<void()>::Bind<&SaleStandUI_Item::BuyStand>(entry));
    entry->standImage = Picture("Stand", go->transform());
    GameObject* coins = Child("Price", go->transform());
    entry->coinsContainer = coins;
    entry->priceText = Label("Text", coins->transform());
    GameObject* blocked = Child("Blocked", go->transform());
    entry->blockedContainer = blocked;
    entry->unlockedImage = Picture("Unlocked", go->transform());
    entry->levelToUnlockText = Label("UnlockLevel", blocked->transform());
    entry->lockedFrame = Picture("LockedFrame", go->transform())->gameObject();
    entry->selectedFrame = Hidden(Picture("Selected", go->transform())->gameObject());
    GameObject* bought = Child("Bought", entry->selectedFrame->transform());
    entry->currentBoughtObject = bought;
    entry->currentBoughtAmount = Label("Text", bought->transform());
    return entry;
}

Transform* ScrollContent(Transform* root, engine::Ref<ui::ScrollRect>& scroll,
                         engine::Ref<ui::RectTransform>& content) {
    GameObject* view = Child("Scroll", root);
    auto* rect = view->AddComponent<ui::ScrollRect>();
    rect->SetHorizontal(true);
    rect->SetVertical(false);
    GameObject* inner = Row("Content", view->transform());
    rect->SetContent(inner->GetComponent<ui::RectTransform>());
    rect->SetViewport(view->GetComponent<ui::RectTransform>());
    scroll = rect;
    content = inner->GetComponent<ui::RectTransform>();
    return inner->transform();
}

}  // namespace

// ---------------- pools and shared templates ----------------

void StoreWindowBuilders::BuildBuyAmountParticle(GameObject& root) {
    root.AddComponent<ui::RectTransform>();
    auto* group = root.AddComponent<ui::CanvasGroup>();
    auto* particle = root.AddComponent<ParticleUI>();
    particle->poolKeyName = std::string(PoolKeys::UIBuySeedParticleKey);
    auto* text = root.AddComponent<ParticleUIText>();
    text->poolKey = particle->poolKeyName;
    text->coinAmountText = Label("Amount", root.transform());
    text->particleCanvasgroup = group;
    text->objectToDespawn = &root;
}

void StoreWindowBuilders::CreatePools() {
    PoolManager* pools = PoolManager::Instance();
    const std::string key(PoolKeys::UIBuySeedParticleKey);
    if (pools->Pools.Contains(key)) return;
    pools->CreateTemplatePool(engine::Template{key, &StoreWindowBuilders::BuildBuyAmountParticle}, 3, key);
}

void StoreWindowBuilders::AddFurniOfferParts(GameObject& root) {
    auto* offer = root.AddComponent<FurniBuyButton>();
    Transform* t = root.transform();
    // The picture and price the main store's button shows are this one's too.
    Transform* picture = t->Find("Furni");
    offer->furniImage = picture != nullptr ? picture->GetComponent<ui::Image>() : Picture("Furni", t);
    GameObject* coins = Child("PriceArea", t);
    offer->priceContainer = coins;
    Transform* price = t->Find("Price");
    offer->price = price != nullptr ? price->GetComponent<ui::Text>() : Label("Price", coins->transform());
    offer->currentAmountText = Label("OnOffer", t);
    offer->lockImage = Hidden(Picture("Lock", t)->gameObject());
    auto* badge = Child("NewBadge", t)->AddComponent<InGameNotification>();
    badge->icon = Hidden(Picture("Icon", badge->transform())->gameObject());
    offer->inGameNotification = badge;
    auto* button = root.GetComponent<ui::Button>();
    if (button == nullptr) button = root.AddComponent<ui::Button>();
    button->onClick.AddListener(engine::Delegate<void()>::Bind<&FurniBuyButton::BuyFurni>(offer));
}

// ---------------- windows ----------------

SeedStoreUI* StoreWindowBuilders::BuildSeedStoreWindow(Transform* parent) {
    auto* window = SleepingWindow<SeedStoreUI>(SeedStoreUI::kWindowId, parent);
    window->IsFullscreenWindow = true;
    Transform* root = window->transform();
    Picture("Background", root)->SetColor({0.62f, 0.8f, 0.45f, 1});
    BuildCounters(root);
    Transform* content = ScrollContent(root, window->storeScroll, window->contentPanel);
    window->cropsContainer = BuildSeedSection("Crops", content);
    window->flowersContainer = BuildSeedSection("Flowers", content);
    window->treesContainer = BuildSeedSection("Trees", content);
    window->standsContainer = BuildStandSection(content);
    window->randomSeedAdButton =
        Button("FreeSeed", root, engine::Delegate<void()>::Bind<&SeedStoreUI::GetRandomSeedByAD>(window))
            ->gameObject();
    Button("ToCrops", root, engine::Delegate<void()>::Bind<&SeedStoreUI::MoveToCrops>(window));
    Button("ToFlowers", root, engine::Delegate<void()>::Bind<&SeedStoreUI::MoveToFlowers>(window));
    Button("ToTrees", root, engine::Delegate<void()>::Bind<&SeedStoreUI::MoveToTrees>(window));
    window->characterInUI = BuildCharacter(root, "Stores/SeedStoreCharacter");
    window->seedStoreFeatureData = engine::Resources::Load<FeatureData>("Items/Features/SeedStore");
    Button("Close", root,
           engine::Delegate<void()>([] { TesseraFramework::MenuController::Instance()->GoBack(-1.0f); }));
    return window;
}

SaleStandContainer* StoreWindowBuilders::BuildStandSection(Transform* parent) {
    GameObject* go = Child("Stands", parent);
    auto* section = go->AddComponent<SaleStandContainer>();
    struct RowSetup {
        const char* name;
        std::vector<engine::Ref<SaleStandUI_Item>>* entries;
    };
    for (const RowSetup& row :
         {RowSetup{"Vegetables", &section->vegetableStands}, RowSetup{"Flowers", &section->flowerStands},
          RowSetup{"Fruit", &section->fruitStands}, RowSetup{"Cereals", &section->cerealStands}}) {
        GameObject* line = Row(row.name, go->transform());
        for (int i = 0; i < kStandEntriesPerCategory; ++i)
            row.entries->emplace_back(BuildStandEntry(line->transform(), "Entry" + std::to_string(i)));
    }
    return section;
}

FurniStoreUI* StoreWindowBuilders::BuildFurniStoreWindow(Transform* parent) {
    auto* window = SleepingWindow<FurniStoreUI>(FurniStoreUI::kWindowId, parent);
    window->IsFullscreenWindow = true;
    Transform* root = window->transform();
    Picture("Background", root)->SetColor({0.93f, 0.72f, 0.45f, 1});
    window->ticketsAmount = Label("Tickets", root);
    window->gemsAmount = Label("Gems", root);
    Transform* content = ScrollContent(root, window->storeScroll, window->contentPanel);
    GameObject* offers = Row("Offers", content);
    window->buttonsLayout = offers->transform();
    window->remainingTime = Label("Countdown", offers->transform());
    window->pathsContainer = BuildFurniSection("Paths", content);
    window->fencesContainer = BuildFurniSection("Fences", content);
    window->refreshByAdButton =
        Button("Refresh", root, engine::Delegate<void()>::Bind<&FurniStoreUI::RefreshStoreByAD>(window))
            ->gameObject();
    Button("ToFurnis", root, engine::Delegate<void()>::Bind<&FurniStoreUI::MoveToFurnis>(window));
    Button("ToPaths", root, engine::Delegate<void()>::Bind<&FurniStoreUI::MoveToPaths>(window));
    Button("ToFences", root, engine::Delegate<void()>::Bind<&FurniStoreUI::MoveToFences>(window));
    window->characterInStore = BuildCharacter(root, "Stores/FurniStoreCharacter");
    window->furniStoreFeatureData = engine::Resources::Load<FeatureData>("Items/Features/FurniStore");
    Button("Close", root,
           engine::Delegate<void()>([] { TesseraFramework::MenuController::Instance()->GoBack(-1.0f); }));
    return window;
}

BuySeedUI* StoreWindowBuilders::BuildBuySeedWindow(Transform* parent) {
    auto* window = SleepingWindow<BuySeedUI>(BuySeedUI::kWindowId, parent);
    Transform* root = window->transform();
    Picture("Backdrop", root)->SetColor({0, 0, 0, 0.6f});
    window->bagImage = Picture("Bag", root);
    window->cropImages.emplace_back(Picture("Seed", root));
    window->cropImages.emplace_back(Picture("SeedOnBag", window->bagImage->transform()));
    window->cropNameText = Label("Name", root);
    window->timeToGrowText = Label("GrowTime", root);
    window->experienceToGiveText = Label("Experience", root);
    window->currentAmountInInventory = Label("Owned", root);
    window->buyButtonTier1 =
        Button("Tier1", root, engine::Delegate<void()>::Bind<&BuySeedUI::BuySeedsTier1>(window));
    window->buyItemsTier1CountText = Label("Count", window->buyButtonTier1->transform());
    window->buyItemsTier1PriceText = Label("Price", window->buyButtonTier1->transform());
    window->buyButtonTier2 =
        Button("Tier2", root, engine::Delegate<void()>::Bind<&BuySeedUI::BuySeedsTier2>(window));
    window->buyItemsTier2CountText = Label("Count", window->buyButtonTier2->transform());
    window->buyItemsTier2PriceText = Label("Price", window->buyButtonTier2->transform());
    window->cropBagSprite = engine::Sprite::Load("Stores/SeedBags/Crop");
    window->flowerBagSprite = engine::Sprite::Load("Stores/SeedBags/Flower");
    window->treeBagSprite = engine::Sprite::Load("Stores/SeedBags/Tree");
    Button("Close", root,
           engine::Delegate<void()>([] { TesseraFramework::MenuController::Instance()->GoBack(-1.0f); }));
    return window;
}

BuyFurniUI* StoreWindowBuilders::BuildBuyFurniWindow(Transform* parent) {
    auto* window = SleepingWindow<BuyFurniUI>(BuyFurniUI::kWindowId, parent);
    Transform* root = window->transform();
    Picture("Backdrop", root)->SetColor({0, 0, 0, 0.6f});
    window->furniImage = Picture("Picture", root);
    window->furniName = Label("Name", root);
    window->furniDescription = Label("Description", root);
    window->rarityText = Label("Rarity", root);
    window->inventoryAmountText = Label("Owned", root);
    window->buyAmountText = Label("Amount", root);
    Button("More", root, engine::Delegate<void()>::Bind<&BuyFurniUI::IncreaseBuyAmount>(window));
    Button("Less", root, engine::Delegate<void()>::Bind<&BuyFurniUI::DecreaseBuyAmount>(window));
    window->oneTileObject = Picture("OneTile", root)->gameObject();
    window->twoTileObject = Hidden(Picture("TwoTiles", root)->gameObject());
    window->buyButton = Button("Buy", root, engine::Delegate<void()>::Bind<&BuyFurniUI::BuyFurni>(window));
    window->normalFurniBuyButton = window->buyButton->gameObject();
    window->priceText = Label("Price", window->buyButton->transform());
    window->firstFurniBuyButton =
        Hidden(Button("BuyFirst", root, engine::Delegate<void()>::Bind<&BuyFurniUI::BuyFirstFurni>(window))
                   ->gameObject());
    Button("Close", root,
           engine::Delegate<void()>([] { TesseraFramework::MenuController::Instance()->GoBack(-1.0f); }));
    return window;
}

LootboxUI* StoreWindowBuilders::BuildLootboxWindow(Transform* parent) {
    auto* window = SleepingWindow<LootboxUI>(LootboxUI::kWindowId, parent);
    Transform* root = window->transform();
    Picture("Backdrop", root)->SetColor({0, 0, 0, 0.6f});
    GameObject* content = Child("Content", root);
    window->contentObject = content;
    window->itemImage = Picture("Item", content->transform());
    window->itemNameText = Label("Name", content->transform());
    window->closeButton = Button("Close", content->transform(),
                                 engine::Delegate<void()>::Bind<&LootboxUI::CloseNewItemScreen>(window));
    window->closeButton->SetInteractable(false);

    // The content's animations tell the window where they end through the relay beside them.
    auto controller = std::make_shared<engine::anim::AnimatorController>("Lootbox");
    controller->AddState(LootboxUI::idleAnimation, 1.0f, true);
    controller->AddState(LootboxUI::inAnimation, 0.5f, false);
    controller->AddState(LootboxUI::outAnimation, 0.3f, false);
    auto mark = [&](const char* state, float time, const char* handler) {
        engine::anim::AnimationEvent event;
        event.time = time;
        event.functionName = "OnAnimationEventByName";
        event.stringParameter = handler;
        controller->AddEvent(state, event);
    };
    mark(LootboxUI::inAnimation, 0.5f, "OnFinishInAnimation");
    mark(LootboxUI::outAnimation, 0.3f, "OnFinishOutAnimation");
    auto* relay = content->AddComponent<AnimationEventHandler>();
    AnimationEventHandler::NamedEvent finishIn;
    finishIn.eventName = "OnFinishInAnimation";
    finishIn.eventCall.AddListener(engine::Delegate<void()>::Bind<&LootboxUI::OnFinishInAnimation>(window));
    relay->eventNames.push_back(std::move(finishIn));
    AnimationEventHandler::NamedEvent finishOut;
    finishOut.eventName = "OnFinishOutAnimation";
    finishOut.eventCall.AddListener(engine::Delegate<void()>::Bind<&LootboxUI::OnFinishOutAnimation>(window));
    relay->eventNames.push_back(std::move(finishOut));
    auto* animator = content->AddComponent<engine::anim::Animator>();
    animator->SetUpdateMode(engine::anim::AnimatorUpdateMode::UnscaledTime);
    animator->SetController(controller);
    window->contentAnimator = animator;
    return window;
}

LootboxController* StoreWindowBuilders::BuildLootboxController(Transform* parent) {
    auto* controller = GameObject::Create("LootboxController", parent)->AddComponent<LootboxController>();
    return controller;
}

void StoreWindowBuilders::AddWindows(TesseraFramework::MenuController& controller) {
    Transform* parent = controller.transform();
    CreatePools();
    controller.menuWindows.emplace_back(BuildSeedStoreWindow(parent));
    controller.menuWindows.emplace_back(BuildFurniStoreWindow(parent));
    controller.menuWindows.emplace_back(BuildBuySeedWindow(parent));
    controller.menuWindows.emplace_back(BuildBuyFurniWindow(parent));
    controller.menuWindows.emplace_back(BuildLootboxWindow(parent));
    BuildLootboxController(nullptr);
}

GameObject* StoreWindowBuilders::BuildStoreMenuButton(Transform* parent, const char* windowId) {
    GameObject* go = Child(std::string(windowId) + "Button", parent);
    go->AddComponent<ui::Image>();
    auto* opener = go->AddComponent<TesseraFramework::MenuButton>();
    opener->windowID = windowId;
    go->AddComponent<ui::Button>()->onClick.AddListener(
        engine::Delegate<void()>::Bind<&TesseraFramework::UIButton::OnButtonClick>(opener));
    return go;
}
