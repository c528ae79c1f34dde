/*
 * Builds the parts of the game scene that sell gems and talk to the phone: a gem page inside the
 * main store, a separate gem store window, the rating prompt, the reminders and the screenshot
 * sharing. BuildGameScenePart drives it: the popup template is registered first, then the hub's
 * services are built and stored in the hub, then the window and the page are added to the canvas.
 * Both gem views draw their packs from the same purchasing catalogue and show no packs when it
 * cannot be loaded. Objects are mostly assembled inactive and switched on once their fields are
 * set, and child names matter because layout and captions are found by path.
 */
#include "scenes/PurchaseBuilders.h"

#include <algorithm>
#include <memory>
#include <string>

#include "economy/stores/MainStoreUI.h"
#include "economy/stores/SeedStoreData.h"
#include "economy/stores/SeedStoreManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Text.h"
#include "engine/render/Camera.h"
#include "engine/storage/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/hub/PopupNavigationController.h"
#include "presentation/localisation/Localization.h"
#include "presentation/windows/MenuController.h"
#include "scenes/HubBuilders.h"
#include "scenes/Theme.h"
#include "scenes/UiBuildParts.h"
#include "services/notifications/LocalNotificationsManager.h"
#include "services/notifications/NotificationManager.h"
#include "services/purchases/GemStoreViews.h"
#include "services/purchases/InAppPurchasingManager.h"
#include "services/sharing/FlashEffect.h"
#include "services/sharing/RateMeManager.h"
#include "services/sharing/ScreenTaker.h"
#include "services/sharing/ShareManager.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;
using ui_build_parts::Button;
using ui_build_parts::Child;
using ui_build_parts::Label;
using ui_build_parts::StretchChild;

namespace {

// A full-screen shade that waits for the store; a tap dismisses it (a store can stay silent).
GameObject* LoadingScreen(Transform* parent) {
    // The screen starts hidden, and its owner keeps the returned object to show it later. The
    // Image both draws the shade and gives the button its full-screen tap area.
    GameObject* go = Child("LoadingScreen", parent);
    StretchChild(go->transform());
    go->AddComponent<ui::Image>()->SetColor(theme::kDim);
    auto* dismiss = go->AddComponent<ui::Button>();
    // Bound to the shade itself, which the handler captures as a raw pointer. Dismissing only
    // hides the shade; it cancels nothing in the store.
    dismiss->onClick.AddListener(engine::Delegate<void()>::Bind(go, [go] { go->SetActive(false); }));
    Label("Label", go->transform(), theme::kInkLight)->SetText(Lexicana::Localization::Get("LOADING"));
    go->SetActive(false);
    return go;
}

// Returns the object rather than the label, so the owner can switch the whole notice on and off.
// It starts hidden. The gem store window pins it by the name StoreUnavailable, so a rename here
// must be made there too.
GameObject* RefusedNotice(Transform* parent) {
    auto* label = Label("StoreUnavailable", parent);
    label->SetText(Lexicana::Localization::Get("STORE_UNAVAILABLE"));
    label->gameObject()->SetActive(false);
    return label->gameObject();
}

// The result can be null, and both callers test it before walking the products.
std::shared_ptr<TesseraFramework::InAppPurchasingConfig> Catalogue() {
    return engine::Resources::Load<TesseraFramework::InAppPurchasingConfig>(
        TesseraFramework::InAppPurchasingConfig::AssetName);
}

}  // namespace

// Must run before BuildRateMe, which loads this template by the same path. The builder puts
// RateMeUI on the root, not on the panel, because BuildRateMe looks for it on the instantiated
// root.
void PurchaseBuilders::RegisterTemplates() {
    engine::Resources::RegisterTemplate(RateUsPopupPath, [](GameObject& root) {
        root.SetActive(false);
        StretchChild(root.transform());
        root.AddComponent<ui::CanvasGroup>();
        root.AddComponent<ui::Image>()->SetColor(theme::kDim);
        auto* animator = root.AddComponent<engine::anim::Animator>();
        // Unscaled time lets the popup's animation play even while the game's time scale is zero.
        animator->SetUpdateMode(engine::anim::AnimatorUpdateMode::UnscaledTime);
        animator->SetController(
            engine::Resources::Load<engine::anim::AnimatorController>(HubBuilders::PopupAnimatorPath));
        // A paper card: the question over its message, then the three answers one under the other
        // and the close button at the foot, each button with its own words only.
        GameObject* panel = Child("Panel", root.transform());
        panel->AddComponent<ui::Image>()->SetColor(theme::kPaper);
        auto* popup = root.AddComponent<RateMeUI>();
        popup->title_ = ui_build_parts::Words("Title", panel->transform(), theme::kTitleSize);
        ui_build_parts::Localise(popup->title_.get(), "RATE_US_TITLE");
        popup->message_ = ui_build_parts::WrappedWords("Message", panel->transform(), theme::kBodySize);
        ui_build_parts::Localise(popup->message_.get(), "RATE_US_MESSAGE");
        // No click handler is attached here. The buttons reach RateMeUI through its fields, so
        // each one returned must be stored in the matching field below.
        const auto button = [&](const char* name, const char* key, engine::Color colour) {
            ui::Button* b = Button(name, panel->transform(), {}, colour);
            ui_build_parts::LocalisedCaption(b, key);
            return b;
        };
        popup->RateItButton = button("RateItButton", "RATE_US_RATE", theme::kButton);
        popup->RemindMeLaterButton = button("RemindMeLaterButton", "RATE_US_LATER", theme::kButtonQuiet);
        popup->DontShowAgainButton = button("DontShowAgainButton", "RATE_US_NEVER", theme::kButtonQuiet);
        popup->closeButton = button("CloseButton", "BUTTON_CLOSE", theme::kButtonQuiet);
        using namespace ui_build_parts::anchors;
        const engine::Vector2 answer{560, theme::kButtonSize.y};
        // Paths start at the root and use the child names given above. Offsets from the top leave
        // gaps between the blocks: the title ends at 60 + 90 = 150 and the message starts at 170,
        // ending at 370, with the first answer at 420. The answers then follow every 150 units.
        ui_build_parts::PinAll(root.transform(),
                               {
                                   {"Panel", kCentre, {0, 0}, {900, 1100}},
                                   {"Panel/Title", kTop, {0, -60}, {820, 90}},
                                   {"Panel/Message", kTop, {0, -170}, {780, 200}},
                                   {"Panel/RateItButton", kTop, {0, -420}, answer},
                                   {"Panel/RemindMeLaterButton", kTop, {0, -570}, answer},
                                   {"Panel/DontShowAgainButton", kTop, {0, -720}, answer},
                                   {"Panel/CloseButton", kBottom, {0, 60}, theme::kButtonSize},
                               });
        // The template itself ends active; BuildRateMe switches its own copy off before caching
        // it.
        root.SetActive(true);
    });
}

// Returns null before creating anything when the store lacks a direct Pages or Tabs child, so a
// failed call leaves the store untouched. Otherwise the page goes under Pages, its tab under Tabs,
// and the loading shade under the store itself so that it can cover more than the page.
MainStoreGemContainer* PurchaseBuilders::AddGemPage(MainStoreUI* mainStore) {
    Transform* pages = mainStore->transform()->Find("Pages");
    Transform* tabs = mainStore->transform()->Find("Tabs");
    if (pages == nullptr || tabs == nullptr) return nullptr;
    GameObject* go = Child("GemsPage", pages);
    go->SetActive(false);
    auto* page = go->AddComponent<MainStoreGemContainer>();
    page->loadingScreen = LoadingScreen(mainStore->transform());
    page->refusedNotice = RefusedNotice(go->transform());
    // The packs one under the other, each reading its gems at the left and its price at the right;
    // the exchange of gems for coins under them.
    GameObject* packs = Child("Packs", go->transform());
    auto* column = packs->AddComponent<ui::VerticalLayoutGroup>();
    // The group may place the rows but not resize or stretch them, so every row keeps the packSize
    // given to it below.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandWidth(false);
    column->SetChildForceExpandHeight(false);
    column->SetChildAlignment(engine::TextAnchor::UpperCenter);
    column->SetSpacing(theme::kSpacing);
    const engine::Vector2 packSize{760, 120};
    auto words = [](const char* name, Transform* parent, engine::TextAnchor alignment) {
        ui::Text* text = Label(name, parent);
        text->SetFontSize(theme::kBodySize);
        text->SetAlignment(alignment);
        // The texts lie over the row, so they let taps through to the row's button.
        text->SetRaycastTarget(false);
        return text;
    };
    int packCount = 0;
    if (auto catalogue = Catalogue()) {
        for (const auto& product : catalogue->myProducts) {
            GameObject* row = Child("Pack_" + product.Id, packs->transform());
            ui_build_parts::Resize(row, packSize);
            // The IAPButton comes first because the click handler added below is bound to it. Its
            // product, price text and page are filled in later in the same pass, while the page is
            // still inactive.
            auto* button = row->AddComponent<IAPButton>();
            row->AddComponent<ui::Image>()->SetColor(theme::kPrice);
            row->AddComponent<ui::Button>()->onClick.AddListener(
                engine::Delegate<void()>::Bind<&IAPButton::BuyProduct>(button));
            words("Amount", row->transform(), engine::TextAnchor::MiddleLeft)
                ->SetText(engine::text::Format(Lexicana::Localization::Get("GEMSTORE_PACK"), product.amount));
            button->priceText = words("Price", row->transform(), engine::TextAnchor::MiddleRight);
            // The catalogue entry supplies an id and an amount here but no price, so the row
            // starts with dots.
            button->priceText->SetText("...");
            button->productId = product.Id;
            button->gemStore = page;
            using namespace ui_build_parts::anchors;
            ui_build_parts::PinAll(row->transform(),
                                   {
                                       {"Amount", kLeft, {theme::kMargin, 0}, {400, packSize.y}},
                                       {"Price", kRight, {-theme::kMargin, 0}, {280, packSize.y}},
                                   });
            ++packCount;
        }
    }
    ui::Button* exchange =
        Button("ExchangeGem", go->transform(),
               engine::Delegate<void()>::Bind<&MainStoreGemContainer::ChangeGemsForCoins>(page));
    exchange->GetComponent<ui::Image>()->SetColor(theme::kButton);
    // The rate the exchange pays: the seed store's data.
    int32_t rate = SeedStoreData{}.coinsToGiveForGem;
    if (SeedStoreManager* seeds = SeedStoreManager::instance(); seeds != nullptr && seeds->storeData)
        rate = seeds->storeData->coinsToGiveForGem;
    exchange->transform()->Find("Caption")->GetComponent<ui::Text>()->SetText(
        engine::text::Format(Lexicana::Localization::Get("GEMSTORE_EXCHANGE"), rate));
    StretchChild(go->transform());
    // Row heights plus the gaps between them: three packs make 3 * 120 = 360 plus two spacings.
    // Without packs the max turns -1 gaps into 0, so the height is 0 rather than negative.
    const float packsHeight = packCount * packSize.y + std::max(0, packCount - 1) * theme::kSpacing;
    using namespace ui_build_parts::anchors;
    // Subtracting half the height keeps the column's top edge at 280 while it grows downwards. One
    // pack is 120 high and centred at 220, so its top is 220 + 60 = 280.
    ui_build_parts::PinAll(go->transform(),
                           {
                               {"Packs", kCentre, {0, 280 - packsHeight / 2}, {packSize.x, packsHeight}},
                               {"ExchangeGem", kCentre, {0, -520}, {520, theme::kButtonSize.y}},
                           });

    // The tab beside the seeds' and the furniture's.
    ui::Button* tabButton = Button("GemsTab", tabs, {});
    tabButton->GetComponent<ui::Image>()->SetColor(theme::kPaper);
    tabButton->transform()->Find("Caption")->GetComponent<ui::Text>()->SetText("Gems");
    tabButton->transform()->Find("Caption")->GetComponent<ui::Text>()->SetFontSize(theme::kCaptionSize);
    GameObject* tab = tabButton->gameObject();
    ui_build_parts::Resize(tab, theme::kTabSize);
    auto* storeButton = tab->AddComponent<MainStoreButton>();
    // Ties the tab to the page it stands for; the tap handler below goes through this component
    // and not to the page directly.
    storeButton->storeContainer = go;
    auto look = std::make_shared<MainStoreBackgroundConfig>();
    look->BaseColor01 = theme::kGemsTabGround;
    look->BaseColor02 = theme::kGemsTabGroundDeep;
    look->IconColor01 = theme::kGemsTabIcon;
    storeButton->backgroundConfig = look;
    tabButton->onClick.AddListener(
        engine::Delegate<void()>::Bind<&MainStoreButton::SelectFilter>(storeButton));
    // The tab also has to join the store's own list, since being a child of Tabs does not put it
    // there.
    mainStore->storeButtons.emplace_back(storeButton);
    go->SetActive(true);
    return page;
}

// Builds the window inactive and returns it active. It is not registered here: the caller has to
// add it to the controller's window list, as BuildGameScenePart does.
GemStoreUI* PurchaseBuilders::BuildGemStoreWindow(Transform* parent) {
    GameObject* go = Child(GemStoreUI::kWindowId, parent);
    go->SetActive(false);
    StretchChild(go->transform());
    go->AddComponent<ui::CanvasGroup>();
    // The veil over the farm takes the taps that miss the panel.
    go->AddComponent<ui::Image>()->SetColor(theme::kDim);
    auto* window = go->AddComponent<GemStoreUI>();
    window->ID = GemStoreUI::kWindowId;
    GameObject* panel = Child("Panel", go->transform());
    panel->AddComponent<ui::Image>()->SetColor(theme::kPaper);
    ui::Text* title = Label("Title", panel->transform());
    title->SetText(Lexicana::Localization::Get("GEMSTORE_TITLE"));
    title->SetFontSize(theme::kTitleSize);
    title->SetAlignment(engine::TextAnchor::MiddleCenter);
    // The controller is looked up when the button is tapped, so it need not be reachable through
    // Instance while the window is being built.
    ui::Button* close =
        Button("Close", panel->transform(),
               engine::Delegate<void()>([] { TesseraFramework::MenuController::Instance()->GoBack(-1.0f); }));
    close->GetComponent<ui::Image>()->SetColor(theme::kButtonQuiet);
    close->transform()->Find("Caption")->GetComponent<ui::Text>()->SetText(
        Lexicana::Localization::Get("BUTTON_CLOSE"));
    // The packs one under the other, each reading its gems.
    GameObject* packs = Child("Packs", panel->transform());
    ui_build_parts::Line<ui::VerticalLayoutGroup>(packs);
    const engine::Vector2 packSize{760, 120};
    int packCount = 0;
    if (auto catalogue = Catalogue()) {
        for (const auto& product : catalogue->myProducts) {
            // The handler outlives the loop and the catalogue pointer, so it captures a copy of
            // the id instead of a reference to the product.
            const std::string id = product.Id;
            // At tap time the id is looked up again in the purchasing manager's own configuration,
            // and that entry is what gets bought. Nothing happens if the window has no manager
            // yet, the manager has no configuration, or no entry carries the id.
            ui::Button* buy =
                Button("Pack_" + id, packs->transform(), engine::Delegate<void()>::Bind(window, [window, id] {
                           TesseraFramework::InAppPurchasingManager* manager = window->iapManager.get();
                           if (manager == nullptr || !manager->purchasingConfig) return;
                           for (const auto& entry : manager->purchasingConfig->myProducts)
                               if (entry.Id == id) window->BuyProduct(entry);
                       }));
            buy->GetComponent<ui::Image>()->SetColor(theme::kPrice);
            ui_build_parts::Resize(buy->gameObject(), packSize);
            buy->transform()->Find("Caption")->GetComponent<ui::Text>()->SetText(
                engine::text::Format(Lexicana::Localization::Get("GEMSTORE_PACK"), product.amount));
            ++packCount;
        }
    }
    const float packsHeight = packCount * packSize.y + std::max(0, packCount - 1) * theme::kSpacing;
    window->loadingScreen = LoadingScreen(go->transform());
    window->refusedNotice = RefusedNotice(panel->transform());
    using namespace ui_build_parts::anchors;
    // The panel grows with the packs. Of the extra 420 units, 200 lie above the column for the
    // title and the close button, and 220 below it. The notice takes 40 + 100 = 140 of those,
    // which leaves 80 between it and the last pack.
    ui_build_parts::PinAll(go->transform(),
                           {
                               {"Panel", kCentre, {0, 0}, {960, packsHeight + 420}},
                               {"Panel/Title", kTop, {0, -40}, {560, 100}},
                               {"Panel/Close", kTopRight, {-theme::kMargin, -40}, {200, 100}},
                               {"Panel/Packs", kTop, {0, -200}, {packSize.x, packsHeight}},
                               {"Panel/StoreUnavailable", kBottom, {0, 40}, {880, 100}},
                           });
    go->SetActive(true);
    return window;
}

// Needs RegisterTemplates to have run. A hub object without a Nimbo, a Nimbo without a popup
// stack, or a template that fails to load leaves the prompter built but no popup cached.
RateMeManager* PurchaseBuilders::BuildRateMe(GameObject& hub, GameObject* blockedCanvas) {
    Nimbo* owner = hub.GetComponent<Nimbo>();
    GameObject* go = Child("RateMe", hub.transform());
    go->SetActive(false);
    auto* rateMe = go->AddComponent<RateMeManager>();
    if (blockedCanvas != nullptr) {
        ui::CanvasGroup* group = blockedCanvas->GetComponent<ui::CanvasGroup>();
        // An existing group is reused and one is added only when the canvas has none. BuildSharing
        // later looks for a group on the same canvas, so this step also serves it.
        if (group == nullptr) group = blockedCanvas->AddComponent<ui::CanvasGroup>();
        rateMe->canvasGroup = group;
    }
    // The popup waits in the stack's cache, so the prompter finds it when it wakes.
    if (auto* stack = owner != nullptr ? owner->popUpManager.get() : nullptr) {
        if (auto templ = engine::Resources::Load<engine::Template>(RateUsPopupPath)) {
            GameObject* popup = engine::Object::Instantiate(*templ, stack->transform());
            // The cached copy takes the prompter's own popup name in place of the template's, so
            // the two agree even if that name is changed in the component.
            popup->SetName(rateMe->rateMePopupName);
            popup->SetActive(false);
            stack->cachedPopups.emplace_back(popup->GetComponent<RateMeUI>());
        }
    }
    // Activation comes after the popup is cached; the other way round, the prompter would wake to
    // a stack that does not hold it yet.
    go->SetActive(true);
    return rateMe;
}

// The scheduler and the reminders share one object. BuildGameScenePart depends on that, because it
// receives only the reminders and fetches the scheduler with GetComponent.
LocalNotificationsManager* PurchaseBuilders::BuildNotifications(GameObject& hub) {
    GameObject* go = Child("Notifications", hub.transform());
    go->SetActive(false);
    auto* scheduler = go->AddComponent<NotificationManager>();
    auto* reminders = go->AddComponent<LocalNotificationsManager>();
    reminders->notificationsData =
        engine::Resources::Load<LocalNotificationsData>(LocalNotificationsData::ASSET_PATH);
    reminders->notifications = scheduler;
    go->SetActive(true);
    return reminders;
}

// Sets up three screenshot takers under one share object, plus a flash on the interface canvas.
// The canvas must not be null, as it is used without a test.
ShareManager* PurchaseBuilders::BuildSharing(GameObject& hub, Transform* interfaceCanvas) {
    GameObject* go = Child("Share", hub.transform());
    go->SetActive(false);
    go->AddComponent<ScreenTaker>();
    auto* share = go->AddComponent<ShareManager>();
    go->AddComponent<SocialShareActions>();

    GameObject* flashObject = Child("Flash", interfaceCanvas);
    StretchChild(flashObject->transform());
    auto* flashImage = flashObject->AddComponent<ui::Image>();
    // The flash stretches over the whole canvas, so it must not catch taps. Its image also starts
    // disabled, with the object left active, and so draws nothing until it is enabled.
    flashImage->SetRaycastTarget(false);
    flashImage->SetEnabled(false);
    flashObject->AddComponent<FlashEffect>()->spriteIMG = flashImage;

    const auto taker = [&](const char* name) {
        GameObject* holder = Child(name, go->transform());
        auto* vks = holder->AddComponent<VKSTakeScreenshotAndShare>();
        // Each taker gets the interface's canvas group as something to hide. With no group on the
        // canvas the list stays empty; in the game scene BuildRateMe has already made sure there
        // is one.
        if (auto* group = interfaceCanvas->GetComponent<ui::CanvasGroup>())
            vks->canvasToHide.emplace_back(group);
        return vks;
    };
    share->mainScreenshot = taker("FullScreen");
    share->rectTransform = taker("Area");
    // The area shot is measured against the interface canvas's own rectangle, so it starts out
    // covering the full canvas.
    share->rectTransform->screeenShotArea = ui::RectTransform::Ensure(interfaceCanvas->gameObject());
    share->secondCameraVKS = taker("SecondCamera");
    GameObject* cameraObject = GameObject::Create("ShareCamera", go->transform());
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    // The extra camera stays disabled, so it does not render alongside the main one. The share
    // manager and the second taker both point to this same camera.
    camera->SetEnabled(false);
    share->secondCamera = camera;
    share->secondCameraVKS->screenshotCamera = camera;
    go->SetActive(true);
    return share;
}

// The canvas is required, while the hub may be null, in which case the three hub services are
// skipped and the store parts are still built. Sharing comes after the rating prompt because the
// prompt adds the canvas group that the screenshot takers hide.
void PurchaseBuilders::BuildGameScenePart(GameObject* interfaceCanvas, Nimbo* hub) {
    RegisterTemplates();
    if (hub != nullptr) {
        hub->rateMeManager = BuildRateMe(*hub->gameObject(), interfaceCanvas);
        LocalNotificationsManager* reminders = BuildNotifications(*hub->gameObject());
        // The hub keeps the scheduler rather than the reminders, which stay reachable as its
        // neighbour on the same object.
        hub->notificationManager = reminders->GetComponent<NotificationManager>();
        hub->shareManager = BuildSharing(*hub->gameObject(), interfaceCanvas->transform());
    }
    auto* controller = interfaceCanvas->GetComponent<TesseraFramework::MenuController>();
    if (controller != nullptr) {
        GemStoreUI* gemStore = BuildGemStoreWindow(controller->transform());
        // Last of the canvas, so it covers the bars and the customers' orders when it opens.
        controller->menuWindows.emplace_back(gemStore);
    }
    // The main store has to be in the canvas by now, with its Pages and Tabs; otherwise no gem
    // page is added and the window above is the only gem view.
    if (auto* mainStore = interfaceCanvas->GetComponentInChildren<MainStoreUI>(true)) AddGemPage(mainStore);
}
