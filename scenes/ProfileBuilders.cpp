#include "scenes/ProfileBuilders.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/FeedbackPlayer.h"
#include "engine/base/Color.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Image.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "farm/areas/TilemapUnlockableBlock.h"
#include "progression/dialogs/DialogUI.h"
#include "progression/levels/FarmLevelUI.h"
#include "progression/levels/NewLevelUI.h"
#include "progression/profile/PlayerProfileManager.h"
#include "scenes/UiBuildParts.h"

using engine::GameObject;
using engine::Transform;
using namespace ui_build_parts;
namespace ui = engine::ui;

namespace {

template <class Window>
Window* Wake(Window* window) {
    window->gameObject()->SetActive(true);
    return window;
}


}  // namespace

FarmLevelUI* ProfileBuilders::BuildLevelBadge(Transform* parent) {
    GameObject* go = Child("FarmLevelBadge", parent);
    auto* rect = go->GetComponent<ui::RectTransform>();
    // Top left, under the wallet's counters.
    rect->SetAnchorMin({0.0f, 1.0f});
    rect->SetAnchorMax({0.0f, 1.0f});
    rect->SetPivot({0.0f, 1.0f});
    rect->SetAnchoredPosition({24.0f, -150.0f});
    rect->SetSizeDelta({420.0f, 120.0f});
    go->AddComponent<ui::Image>()->SetColor(engine::Color(0.2f, 0.45f, 0.25f, 0.85f));
    auto* badge = go->AddComponent<FarmLevelUI>();
    badge->levelText = Label("Level", go->transform());
    badge->experiencePointsText = Label("Experience", go->transform());
    badge->playerName = Label("PlayerName", go->transform());
    badge->farmName = Label("FarmName", go->transform());
    auto* fill = Picture("Fill", go->transform());
    fill->SetType(ui::Image::Type::Filled);
    fill->SetFillMethod(engine::FillMethod::Horizontal);
    fill->SetColor(engine::Color(0.95f, 0.8f, 0.2f, 1.0f));
    badge->fillBarImage = fill;
    badge->experienceFeedback = Child("ExperienceFeedback", go->transform())->AddComponent<engine::anim::FeedbackPlayer>();
    return badge;
}

void ProfileBuilders::BuildCard(GameObject& go) {
    go.AddComponent<ui::RectTransform>();
    auto* card = go.AddComponent<NewUnlockedFarmobjectItem>();
    Transform* root = go.transform();
    card->backgroundImage = go.AddComponent<ui::Image>();
    card->backgroundLight = Picture("BackgroundLight", root);
    card->lineImage = Picture("Line", root);
    card->rewardImage = Picture("Reward", root);
    card->unlockedBottomFrame = Child("UnlockedBottomFrame", root);
    card->currencyTypeIcon = Child("CurrencyTypeIcon", root);
    card->farmObjectTypeIcon = Child("FarmObjectTypeIcon", root);
    card->typeIcon = card->farmObjectTypeIcon->AddComponent<ui::Image>();
    card->currencyAmountText = Label("Amount", root);
    card->itemNameText = Label("Name", root);
    card->coinSprite = engine::Resources::Load<engine::Sprite>("UI/Icons/Coin");
    card->furniTicketsSprite = engine::Resources::Load<engine::Sprite>("UI/Icons/FurniTicket");
    card->cropIconSprite = engine::Resources::Load<engine::Sprite>("UI/Icons/Crop");
    card->furniIconSprite = engine::Resources::Load<engine::Sprite>("UI/Icons/Furni");
    card->currencyColors = {engine::Color(1.0f, 0.85f, 0.3f, 1.0f), engine::Color(1.0f, 0.95f, 0.6f, 1.0f),
                            engine::Color(0.8f, 0.6f, 0.1f, 1.0f)};
    card->cropColors = {engine::Color(0.45f, 0.75f, 0.3f, 1.0f), engine::Color(0.7f, 0.9f, 0.5f, 1.0f),
                        engine::Color(0.25f, 0.5f, 0.15f, 1.0f)};
    card->furniColors = {engine::Color(0.6f, 0.45f, 0.8f, 1.0f), engine::Color(0.8f, 0.7f, 0.95f, 1.0f),
                         engine::Color(0.4f, 0.25f, 0.6f, 1.0f)};
}

void ProfileBuilders::CreatePools() {
    PoolManager* pools = PoolManager::Instance();
    if (pools->Pools.Contains(kCardPoolKey)) return;
    pools->CreateTemplatePool(engine::Template{kCardPoolKey, &ProfileBuilders::BuildCard}, 4, kCardPoolKey);
}

NewLevelUI* ProfileBuilders::BuildNewLevelWindow(Transform* parent) {
    NewLevelUI::RegisterAnimationEvents();
    auto* window = WindowObject<NewLevelUI>(NewLevelUI::kWindowId, parent);
    Transform* root = window->transform();
    // The whole window is the tap target that closes it once the cards are in.
    auto* background = window->gameObject()->AddComponent<ui::Image>();
    background->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.6f));
    auto* tap = window->gameObject()->AddComponent<ui::Button>();
    tap->SetTargetGraphic(background);
    tap->onClick.AddListener(engine::Delegate<void()>::Bind<&NewLevelUI::OnTapWindow>(window));
    window->levelText = Label("Level", root);
    GameObject* cards = Child("Cards", root);
    cards->AddComponent<ui::HorizontalLayoutGroup>();
    auto* container = cards->AddComponent<NewLevelUnlockedFarmObjectItemsContainer>();
    container->containerTransform = cards->transform();
    window->itemsContainer = container;
    auto* animator = window->gameObject()->AddComponent<engine::anim::Animator>();
    animator->SetUpdateMode(engine::anim::AnimatorUpdateMode::UnscaledTime);
    animator->SetController(engine::Resources::Load<engine::anim::AnimatorController>(NewLevelUI::kAnimatorPath));
    window->myAnimator = animator;
    return Wake(window);
}

DialogUI* ProfileBuilders::BuildDialogWindow(Transform* parent) {
    auto* window = WindowObject<DialogUI>(DialogUI::kWindowId, parent);
    Transform* root = window->transform();
    auto* panel = Picture("Panel", root);
    panel->SetColor(engine::Color(1.0f, 0.97f, 0.88f, 0.95f));
    window->nameText = Label("Name", root);
    window->dialogText = Label("Text", root);
    Button("Continue", root, engine::Delegate<void()>::Bind<&DialogUI::OnClickContinue>(window));
    return Wake(window);
}

void ProfileBuilders::InstallDialogHooks() {
    // A farm area may be bought only while the area dialog is on show.
    TilemapUnlockableBlock::ShownDialogId = [] {
        auto* menus = TesseraFramework::MenuController::Instance();
        if (menus == nullptr || !menus->menuWindowsDictionary.contains(DialogUI::kWindowId)) return std::string();
        auto* window = dynamic_cast<DialogUI*>(menus->GetWindowByID(DialogUI::kWindowId));
        if (window == nullptr || !window->MyDialogData()) return std::string();
        return window->MyDialogData()->dialogId;
    };
}

PlayerProfileManager* ProfileBuilders::BuildProfileManager(Transform* parent) {
    auto* manager = GameObject::Create("PlayerProfileManager", parent)->AddComponent<PlayerProfileManager>();
    manager->stylesData = engine::Resources::Load<PlayerStylesData>(PlayerStylesData::ASSET_PATH);
    return manager;
}

void ProfileBuilders::AddWindows(TesseraFramework::MenuController& controller) {
    Transform* parent = controller.transform();
    controller.menuWindows.emplace_back(BuildNewLevelWindow(parent));
    controller.menuWindows.emplace_back(BuildDialogWindow(parent));
    InstallDialogHooks();
}

void ProfileBuilders::BuildGameScenePart(GameObject* interfaceCanvas) {
    auto* menus = interfaceCanvas->GetComponent<TesseraFramework::MenuController>();
    if (PlayerProfileManager::Instance() == nullptr) BuildProfileManager(interfaceCanvas->transform()->parent());
    CreatePools();
    if (menus != nullptr) AddWindows(*menus);
    BuildLevelBadge(interfaceCanvas->transform());
}
