#include "scenes/CustomerBuilders.h"

#include <string>
#include <utility>

#include "core/records/FarmObjectData.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/FeedbackPlayer.h"
#include "engine/anim/FeedbackSteps.h"
#include "engine/base/Delegate.h"
#include "engine/input/Selectable.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Template.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "farm/tilemap/SortingController.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "scenes/FarmObjectBuilders.h"
#include "scenes/Theme.h"
#include "scenes/UiBuildParts.h"
#include "selling/customers/CustomerBehavior.h"
#include "selling/customers/CustomerLocations.h"
#include "selling/customers/CustomerTaskUI.h"
#include "selling/customers/CustomersData.h"
#include "selling/customers/CustomersManager.h"
#include "selling/customers/SellUI.h"
#include "selling/stands/SaleStandObject.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;
namespace anim = engine::anim;

namespace {

using ui_build_parts::Button;
using ui_build_parts::Child;
using ui_build_parts::Label;
using ui_build_parts::Picture;
using ui_build_parts::WindowObject;
using ui_build_parts::WorldCanvas;

constexpr int kFigurePoolSize = 3;
// A customer's picture and tap area, world units.
constexpr engine::Vector2 kFigureSize{0.8f, 1.6f};
constexpr int kStandPoolSize = 4;

anim::FeedbackPlayer* Feedback(const std::string& name, Transform* parent, float seconds) {
    auto* player = GameObject::Create(name, parent)->AddComponent<anim::FeedbackPlayer>();
    player->AddFeedback<anim::WaitFeedback>(seconds);
    return player;
}

// Sizes a piece of a canvas in the world and puts it at a place from the canvas's middle.
template <class T>
T* Laid(T* piece, engine::Vector2 size, engine::Vector2 position) {
    ui_build_parts::PinChild(piece->transform(), "", {0.5f, 0.5f}, position, size);
    return piece;
}

// Words over a farm object, at a size to read on the farm.
ui::Text* FarmWords(const std::string& name, Transform* parent, engine::Vector2 size,
                    engine::Vector2 position) {
    return Laid(ui_build_parts::Words(name, parent, theme::kFarmTextSize), size, position);
}

GameObject* Point(const std::string& name, Transform* parent, engine::Vector3 position) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(position);
    return go;
}

std::shared_ptr<CustomersData> ShippedData() {
    return engine::Resources::Load<CustomersData>(CustomersData::ASSET_PATH);
}

}  // namespace

void CustomerBuilders::BuildCustomerFigure(GameObject& root) {
    Transform* t = root.transform();
    // A figure as tall as its collider, in a look of its own for each customer (by the pool's name).
    GameObject* figureObject = GameObject::Create("Sprite", t);
    figureObject->transform()->SetLocalScale({kFigureSize.x, kFigureSize.y, 1});
    auto* sprite = figureObject->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Sprite::Load("Customers/" + root.name()));
    auto* animator = root.AddComponent<anim::Animator>();
    animator->SetController(engine::Resources::Load<anim::AnimatorController>(kAnimatorPath));
    auto* sorting = root.AddComponent<TesseraFramework::Utility::SortingController>();
    sorting->rootTransform = t;
    FarmObjectBuilders::IsometricDepth(*sorting);
    sorting->SortingOrder(FarmObjectBuilders::kStandingSortingOrder);
    sorting->renderers = {sprite};
    auto* collider = root.AddComponent<engine::physics::BoxCollider2D>();
    collider->SetSize(kFigureSize);
    auto* selectable = root.AddComponent<engine::input::Selectable>();
    selectable->SetDeselectOnUp(true);

    auto* figure = root.AddComponent<CustomerBehavior>();
    figure->customerAnimator = animator;
    figure->customerSprite = sprite;
    figure->sortingController = sorting;
    // The order's bubble: green when the barn holds it, a soft red while it is short; the
    // product's picture and the count wanted beside it, in words to read on the farm.
    figure->greenBanner = theme::kButton;
    figure->redBanner = theme::kShort;
    GameObject* bubbleCanvas = WorldCanvas("BubbleCanvas", t, {1.5f, 1.0f});
    bubbleCanvas->transform()->SetLocalPosition({0.0f, 1.8f, 0.0f});
    GameObject* bubble = Child("Bubble", bubbleCanvas->transform());
    ui_build_parts::StretchChild(bubble->transform());
    figure->bubbleObject = bubble;
    figure->hasEnoughCropsBanner = bubble->AddComponent<ui::Image>();
    figure->hasEnoughCropsBanner->SetRaycastTarget(false);
    figure->cropImage = Picture("Crop", bubble->transform());
    figure->cropImage->SetRaycastTarget(false);
    figure->neededAmountText = FarmWords("Amount", bubble->transform(), {60, 60}, {40, 0});
    figure->neededCropName = FarmWords("CropName", bubble->transform(), {140, 30}, {0, -35});
    Laid(figure->cropImage.get(), {70, 70}, {-30, 0});
    bubble->SetActive(false);
    selectable->OnSelected +=
        engine::Delegate<void(engine::input::Finger*)>::Bind<&CustomerBehavior::OnTouch>(figure);
}

void CustomerBuilders::BuildSaleStandObject(GameObject& root) {
    using engine::Delegate;
    Transform* t = root.transform();
    auto* stand = root.AddComponent<SaleStandObject>();
    stand->_myGameobjectRenderer = GameObject::Create("Sprite", t)->AddComponent<engine::SpriteRenderer>();
    auto* sorting = root.AddComponent<TesseraFramework::Utility::SortingController>();
    sorting->rootTransform = t;
    FarmObjectBuilders::IsometricDepth(*sorting);
    sorting->renderers = {stand->_myGameobjectRenderer};
    FarmObjectBuilders::AddOverlayBlocks(root);
    stand->_mySortingController = sorting;
    // A tap on the stand is the stand's, not the ground's under it.
    auto* selectable = root.AddComponent<engine::input::Selectable>();
    selectable->SetDeselectOnUp(true);
    selectable->OnSelected +=
        Delegate<void(engine::input::Finger*)>::Bind<&SaleStandObject::SelectByFinger>(stand);

    GameObject* feedbacks = GameObject::Create("Feedbacks", t);
    stand->placeStandFeedback = Feedback("Place", feedbacks->transform(), 0.3f);
    stand->removeStandFeedback = Feedback("Remove", feedbacks->transform(), 0.4f);
    stand->sellFeedback = Feedback("Sell", feedbacks->transform(), 0.5f);
    stand->needMoreFeedback = Feedback("NeedMore", feedbacks->transform(), 0.3f);
    stand->spawnParticlePosition = Point("ParticleSpawn", t, {0.0f, 1.0f, 0.0f})->transform();
    stand->handTutorialGO = GameObject::Create("HandTutorial", t);
    stand->handTutorialGO->SetActive(false);

    // The stand's labels over its picture: what it sells and its stock on top, the sell button in
    // the middle, the countdown below.
    // What it sells and its stock above its picture; under it the sell button, or the countdown
    // while it waits, then the skip by video and the stats. The buttons keep to the stand's own
    // width, so they never take a tap meant for its neighbours.
    GameObject* panel = WorldCanvas("StandCanvas", t, {2.4f, 2.8f});
    // Its buttons take taps: the sell button, the skip and the stats.
    panel->AddComponent<ui::GraphicRaycaster>();
    stand->myCanvas = panel->GetComponent<ui::Canvas>();
    Transform* p = panel->transform();
    stand->typeProductsTxt = FarmWords("Category", p, {220, 40}, {0, 108});
    stand->productTypeImage = Laid(Picture("CategoryIcon", p), {30, 30}, {-45, 70});
    stand->productTypeImage->SetRaycastTarget(false);
    stand->countProductsTxt = FarmWords("Stock", p, {100, 36}, {15, 70});
    const engine::Vector2 sellSize{100, 44};
    stand->sellIcon = Laid(Child("SellIcon", p)->transform(), sellSize, {0, -72})->gameObject();
    // Ready, it sells; short of stock, the same words on a quiet button.
    auto sellButton = [&](const char* name, engine::Color colour) {
        ui::Button* button =
            Button(name, stand->sellIcon->transform(),
                   Delegate<void()>::Bind<&SaleStandObject::SellAactionButton>(stand), colour);
        ui_build_parts::LocalisedCaption(button, "FARM_SELL", theme::kFarmTextSize);
        return Laid(button, sellSize, {0, 0})->gameObject();
    };
    stand->sellReadyGO = sellButton("SellReady", theme::kButton);
    stand->indicatorGO = sellButton("NeedMore", theme::kButtonQuiet);
    stand->sellParticlesGO = Child("SellParticles", p);
    GameObject* timer = Laid(Child("Timer", p)->transform(), {120, 40}, {0, -72})->gameObject();
    stand->timerContainer = timer;
    auto* bar = Laid(Picture("Bar", timer->transform()), {120, 40}, {0, 0});
    bar->SetType(ui::Image::Type::Filled);
    bar->SetColor(engine::Color(0.45f, 0.8f, 0.35f, 1.0f));
    stand->filledImage = bar;
    stand->timerText = FarmWords("Time", timer->transform(), {120, 40}, {0, 0});
    auto* skip = Button("SkipByVideo", timer->transform(),
                        Delegate<void()>::Bind<&SaleStandObject::AddClick>(stand), theme::kPrice);
    ui_build_parts::LocalisedCaption(skip, "FARM_SKIP", theme::kFarmTextSize);
    stand->AddIconRectTransform = Laid(skip, {84, 40}, {-22, -43})->gameObject();
    auto* stats = Button("Stats", p, Delegate<void()>::Bind<&SaleStandObject::OpenStandStats>(stand),
                         theme::kButtonQuiet, "i");
    stats->transform()->Find("Caption")->GetComponent<ui::Text>()->SetFontSize(theme::kFarmTextSize);
    Laid(stats, {40, 40}, {42, -115});
    timer->SetActive(false);
}

void CustomerBuilders::CreatePools() {
    PoolManager* pools = PoolManager::Instance();
    if (auto data = ShippedData())
        for (const CustomerDataObject& type : data->customers)
            if (!type.poolKey.empty() && !pools->Pools.Contains(type.poolKey))
                pools->CreateTemplatePool(
                    engine::Template{type.poolKey, &CustomerBuilders::BuildCustomerFigure}, kFigurePoolSize,
                    type.poolKey);
    const std::string stands = FarmObjectData::SALE_STAND_POOL_KEY;
    if (!pools->Pools.Contains(stands))
        pools->CreateTemplatePool(engine::Template{stands, &CustomerBuilders::BuildSaleStandObject},
                                  kStandPoolSize, stands);
}

CustomerLocations* CustomerBuilders::BuildLocations(Transform* parent, int places) {
    GameObject* root = GameObject::Create("CustomerLocations", parent);
    root->SetActive(false);
    auto* locations = root->AddComponent<CustomerLocations>();
    // A row across the middle of the farm's view, which the camera keeps until the tutorial's end
    // (the tutorial's customer stands at the first place).
    constexpr float kPlaceSpacing = 1.2f;
    const float first = -kPlaceSpacing * static_cast<float>(places - 1) / 2.0f;
    for (int i = 0; i < places; ++i)
        locations->randomLocations.emplace_back(
            Point("Place" + std::to_string(i), root->transform(),
                  {first + kPlaceSpacing * static_cast<float>(i), 6.0f, 0.0f})
                ->transform());
    locations->entranceLocation = Point("Entrance", root->transform(), {-3.0f, 4.5f, 0.0f})->transform();
    locations->queueLocation = Point("Queue", root->transform(), {-3.0f, 3.0f, 0.0f})->transform();
    locations->retireLocation = Point("Street", root->transform(), {4.0f, 3.0f, 0.0f})->transform();
    locations->queuePositionDifference = {0.8f, -0.4f};
    root->SetActive(true);
    return locations;
}

CustomersManager* CustomerBuilders::BuildCustomersManager(Transform* parent) {
    GameObject* go = GameObject::Create("CustomersManager", parent);
    go->SetActive(false);
    auto* manager = go->AddComponent<CustomersManager>();
    if (auto data = ShippedData()) manager->customersData = data;
    go->SetActive(true);
    return manager;
}

SellUI* CustomerBuilders::BuildSellWindow(Transform* parent) {
    using engine::Delegate;
    auto* window = WindowObject<SellUI>(SellUI::kWindowId, parent);
    Transform* w = window->transform();
    // A paper card under the order's pieces, so their words stand off the farm.
    Picture("Panel", w)->SetColor(theme::kPaper);
    window->cropNameText = Label("CropName", w);
    window->neededCropImage = Picture("Crop", w);
    window->neededAmountText = Label("Needed", w);
    window->currentAmountText = Label("InStock", w);
    window->checkmarkImage = Picture("Checkmark", w);
    window->coinsText = Label("Coins", w);
    window->experienceText = Label("Experience", w);
    GameObject* tickets = Child("Tickets", w);
    window->furniTicketsObject = tickets;
    window->ticketsToGiveText = Label("Amount", tickets->transform());
    window->sellButton = Button("Sell", w, Delegate<void()>::Bind<&SellUI::GivePlantToClient>(window));
    window->skipButton = Button("RerollByVideo", w, Delegate<void()>::Bind<&SellUI::DiscardCustomer>(window));
    window->gemsSkipButton =
        Button("RerollByGems", w, Delegate<void()>::Bind<&SellUI::DiscardClientWithGems>(window));
    window->gemsToSkipCustomerText = Label("Price", window->gemsSkipButton->transform());
    window->furniFeatureData = engine::AssetLink<FeatureData>("Items/Features/FurniStore");
    // Each number under the word for what it is: what the customer wants, what the storage holds,
    // and what the sale pays.
    for (const auto& [path, key] :
         {std::pair{"Needed", "SELL_WANTED"}, std::pair{"InStock", "SELL_IN_STORAGE"},
          std::pair{"Coins", "SELL_COINS"}, std::pair{"Experience", "SELL_EXPERIENCE"}})
        ui_build_parts::Localise(ui_build_parts::Words(std::string(path) + "Label", w, theme::kCaptionSize),
                                 key)
            ->SetColor(theme::kInkSoft);
    ui_build_parts::Localise(ui_build_parts::Words("Label", tickets->transform(), theme::kCaptionSize),
                             "SELL_TICKETS")
        ->SetColor(theme::kInkSoft);
    // Laid apart: pieces left at the centre would sit under the last one built, which would take
    // the taps meant for the sell button. The re-rolls side by side, wide enough for their words;
    // the gems' price at the foot of its button, under them.
    using namespace ui_build_parts::anchors;
    ui_build_parts::PinAll(w, {
                                  {"Panel", kCentre, {0, -70}, {1000, 1100}},
                                  {"CropName", kCentre, {0, 330}, {600, 80}},
                                  {"Crop", kCentre, {0, 170}, {200, 200}},
                                  {"NeededLabel", kCentre, {-160, 50}, {320, 56}},
                                  {"Needed", kCentre, {-160, 0}, {260, 60}},
                                  {"InStockLabel", kCentre, {160, 50}, {320, 56}},
                                  {"InStock", kCentre, {160, 0}, {260, 60}},
                                  {"CoinsLabel", kCentre, {-160, -80}, {320, 56}},
                                  {"Coins", kCentre, {-160, -130}, {260, 60}},
                                  {"ExperienceLabel", kCentre, {160, -80}, {320, 56}},
                                  {"Experience", kCentre, {160, -130}, {260, 60}},
                                  {"Checkmark", kCentre, {330, 0}, {60, 60}},
                                  {"Tickets", kCentre, {0, -215}, {520, 60}},
                                  {"Tickets/Label", {0.3f, 0.5f}, {0, 0}, {300, 60}},
                                  {"Tickets/Amount", {0.8f, 0.5f}, {0, 0}, {160, 60}},
                                  {"Sell", kCentre, {0, -330}, {360, 130}},
                                  {"RerollByVideo", kCentre, {-235, -500}, {450, 130}},
                                  {"RerollByGems", kCentre, {235, -500}, {450, 130}},
                                  {"RerollByGems/Caption", kTop, {0, -10}, {450, 70}},
                                  {"RerollByGems/Price", kBottom, {0, 8}, {450, 50}},
                              });
    for (ui::Text* text :
         {window->cropNameText.get(), window->neededAmountText.get(), window->currentAmountText.get(),
          window->coinsText.get(), window->experienceText.get(), window->ticketsToGiveText.get(),
          window->gemsToSkipCustomerText.get()}) {
        text->SetFontSize(text == window->cropNameText.get() ? theme::kTitleSize : theme::kBodySize);
        text->SetAlignment(engine::TextAnchor::MiddleCenter);
        text->SetWordWrapping(false);
        text->SetRaycastTarget(false);
    }
    window->gemsToSkipCustomerText->SetFontSize(theme::kSmallSize);
    window->greenColor = theme::kEnough;
    window->redColor = theme::kWarning;
    return window;
}

CustomerTaskUI* CustomerBuilders::BuildTaskPanel(Transform* parent, int buttons) {
    GameObject* go = Child("CustomerTasks", parent);
    // A row under the top bar, beneath every window: a window that opens covers it.
    constexpr engine::Vector2 kTask{150, 150};
    ui_build_parts::PinChild(go->transform(), "", {0.5f, 1.0f}, {0, -300},
                             {(kTask.x + theme::kSpacing) * static_cast<float>(buttons), kTask.y});
    go->transform()->SetAsFirstSibling();
    // One card per waiting customer, each its own size, centred in the row.
    ui_build_parts::Line<ui::HorizontalLayoutGroup>(go);
    auto* panel = go->AddComponent<CustomerTaskUI>();
    for (int i = 0; i < buttons; ++i) {
        GameObject* b = Child("Task" + std::to_string(i), go->transform());
        ui_build_parts::Resize(b, kTask);
        auto* frame = b->AddComponent<ui::Image>();
        auto* control = b->AddComponent<ui::Button>();
        control->SetTargetGraphic(frame);
        auto* button = b->AddComponent<CustomerTaskButton>();
        button->frameImage = frame;
        // Green when the barn holds the order, a soft red while it is short: dark words read on both.
        button->hasEnoughCropsColor = theme::kButton;
        button->notenoughCropsColor = theme::kShort;
        button->cropImage = Picture("Crop", b->transform());
        button->cropImage->SetRaycastTarget(false);
        // What the barn holds of what is wanted, "held/wanted", under the product's picture.
        button->neededAmountText = ui_build_parts::Words("Amount", b->transform(), theme::kBodySize);
        ui_build_parts::PinAll(b->transform(), {
                                                   {"Crop", {0.5f, 1.0f}, {0, -8}, {90, 90}},
                                                   {"Amount", {0.5f, 0.0f}, {0, 4}, {kTask.x, 52}},
                                               });
        control->onClick.AddListener(
            engine::Delegate<void()>::Bind<&CustomerTaskButton::MoveToSellArea>(button));
        panel->taskButtons.emplace_back(button);
        b->SetActive(false);
    }
    return panel;
}

void CustomerBuilders::BuildGameScenePart(GameObject* interfaceCanvas) {
    CreatePools();
    GameObject* shop = GameObject::Create("Shop");
    const auto data = ShippedData();
    const int places = data ? data->maxCustomersInStore : 5;
    BuildLocations(shop->transform(), places);
    BuildCustomersManager(shop->transform());
    if (interfaceCanvas == nullptr) return;
    if (auto* controller = interfaceCanvas->GetComponent<TesseraFramework::MenuController>())
        controller->menuWindows.emplace_back(BuildSellWindow(controller->transform()));
    BuildTaskPanel(interfaceCanvas->transform(), places);
}
