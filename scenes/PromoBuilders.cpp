/*
 * Builds the scene's web request object, the cross-promotion views and the network actions in
 * code, and hands them back as plain pointers in one struct. BuildGameSceneObjects runs the
 * builders in dependency order, because the cross actions keep a pointer to the interstitial. The
 * interstitial, the cross actions and the strip are wired while their object is inactive, so their
 * fields and click handlers are in place when the object is switched back. The more-games row and
 * the banner strip are separate calls and have no place in the returned struct.
 */
#include "scenes/PromoBuilders.h"

#include <string>

#include "engine/base/Delegate.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "qa/keys/KeysFile.h"
#include "scenes/SettingsPanelBuilders.h"
#include "services/promo/HttpRequestCore.h"
#include "services/promo/NetState.h"
#include "services/promo/NimboCrossActions.h"
#include "services/promo/NimboCrossGameEntry.h"
#include "services/promo/NimboCrossInterstatial.h"
#include "services/promo/NimboCrossPromo.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;
using namespace Corvane::CrossPromotion;

namespace {

// The key the interstitial is told the tutorial's end is kept under.
constexpr const char* kTutorialFinishedKey = "TutorialFinished";

// UI nodes get their RectTransform at creation, before any graphic or layout group is added. The
// plain service objects skip this helper and go through GameObject::Create.
GameObject* Child(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<ui::RectTransform>();
    return go;
}

// A picture showing its placeholder until a download replaces it.
ui::Image* Placeholder(GameObject* go, const std::string& placeholder) {
    auto* image = go->AddComponent<ui::Image>();
    image->SetSprite(engine::Sprite::Placeholder(placeholder));
    return image;
}

}  // namespace

PromoBuilders::Objects PromoBuilders::BuildGameSceneObjects(Transform* interfaceCanvas) {
    Objects objects;
    objects.http = BuildHttpRequestCore();
    // Must come before BuildCrossActions, which stores this pointer in the actions; swapped, it
    // would store the null the struct starts with.
    objects.interstitial = BuildInterstitial(interfaceCanvas);
    objects.crossActions = BuildCrossActions(objects.interstitial);
    objects.netActions = BuildNetActions();
    objects.settingsPanel = SettingsPanelBuilders::BuildSettingsPanel(interfaceCanvas);
    return objects;
}

Corvane::Http::HttpRequestCore* PromoBuilders::BuildHttpRequestCore(Transform* parent) {
    return GameObject::Create("HttpRequestCore", parent)->AddComponent<Corvane::Http::HttpRequestCore>();
}

NimboCrossActions* PromoBuilders::BuildCrossActions(NimboCrossInterstatial* interstitial, Transform* parent) {
    // Built inactive so the fields are wired before it wakes.
    GameObject* go = GameObject::Create("NimboCrossActions", parent);
    go->SetActive(false);
    auto* actions = go->AddComponent<NimboCrossActions>();
    actions->_hInsertitial = interstitial;
    // Set while the object is still off, so the flag already holds when activation enables the
    // component.
    actions->downloadOnEnable = true;
    go->SetActive(true);
    return actions;
}

Corvane::NetPromo::NimboNetActions* PromoBuilders::BuildNetActions(Transform* parent) {
    return GameObject::Create("NimboNetActions", parent)->AddComponent<Corvane::NetPromo::NimboNetActions>();
}

// The view sits on the outer object and the artwork on a child panel. Only the panel stays hidden
// at the end, so the component can be awake while nothing shows on screen. The view reaches the
// panel through uiGO.
NimboCrossInterstatial* PromoBuilders::BuildInterstitial(Transform* parent) {
    GameObject* go = Child("CrossInterstitial", parent);
    go->SetActive(false);
    auto* view = go->AddComponent<NimboCrossInterstatial>();
    view->gameName = DuvorOvudoreva::KeysFile::ProjectName();
    view->tutorialFinishedPlayerPrefsKey = kTutorialFinishedKey;

    GameObject* panel = Child("Panel", go->transform());
    panel->AddComponent<ui::CanvasGroup>();
    panel->SetActive(false);
    view->uiGO = panel;
    GameObject* background = Child("Background", panel->transform());
    Placeholder(background, "CrossPromo/Interstitial");
    auto* open = background->AddComponent<ui::Button>();
    // The whole background is the button, so a tap anywhere on the artwork counts as opening the
    // promotion.
    open->onClick.AddListener(engine::Delegate<void()>::Bind<&NimboCrossInterstatial::ClickPromo>(view));
    view->background = background;
    GameObject* close = Child("Close", panel->transform());
    close->AddComponent<ui::Image>();
    auto* closeButton = close->AddComponent<ui::Button>();
    // Closing hides only the panel and leaves the view's own object active. The handler holds a
    // Ref and tests it, so a tap after the panel is gone does nothing.
    closeButton->onClick.AddListener([panel = engine::Ref<GameObject>(panel)] {
        if (panel) panel->SetActive(false);
    });
    go->SetActive(true);
    return view;
}

NimboCrossList* PromoBuilders::BuildMoreGamesRow(Transform* parent) {
    GameObject* go = Child("MoreGamesRow", parent);
    go->AddComponent<ui::HorizontalLayoutGroup>();
    auto* row = go->AddComponent<NimboCrossList>();
    // Each pass builds one entry with its three part views and links them to it. Entries join the
    // row's items in creation order, so items[0] is Entry0 and, with kRowEntries at 4, items[3] is
    // Entry3.
    for (int i = 0; i < kRowEntries; ++i) {
        GameObject* entryObject = Child("Entry" + std::to_string(i), go->transform());
        auto* entry = entryObject->AddComponent<NimboCrossGameEntry>();

        GameObject* icon = Child("Icon", entryObject->transform());
        auto* iconView = icon->AddComponent<NimboCrossGameIcon>();
        // The icon view and the picture it drives share one object.
        iconView->image = Placeholder(icon, "CrossPromo/Icon");
        entry->storeIcon = iconView;

        GameObject* name = Child("Name", entryObject->transform());
        auto* nameView = name->AddComponent<NimboCrossGameName>();
        nameView->text = name->AddComponent<ui::Text>();
        entry->gameName = nameView;

        GameObject* install = Child("Install", entryObject->transform());
        install->AddComponent<ui::Image>();
        auto* installView = install->AddComponent<NimboCrossInstallButton>();
        installView->button = install->AddComponent<ui::Button>();
        entry->installButton = installView;

        row->items.push_back(entry);
    }
    return row;
}

NimboCrossPromo* PromoBuilders::BuildStrip(Transform* parent) {
    GameObject* go = Child("CrossPromoStrip", parent);
    // The earlier state is remembered and restored at the end instead of being forced on, so
    // building the strip does not change whether its object is active.
    const bool wasActive = go->activeSelf();
    go->SetActive(false);
    go->AddComponent<ui::HorizontalLayoutGroup>();
    auto* strip = go->AddComponent<NimboCrossPromo>();
    strip->gameName = DuvorOvudoreva::KeysFile::ProjectName();
    for (int i = 0; i < 3; ++i) {
        GameObject* banner = Child("Banner" + std::to_string(i), go->transform());
        Placeholder(banner, "CrossPromo/Banner");
        auto* button = banner->AddComponent<ui::Button>();
        // The index is captured by value, so each button keeps its own number: Banner2 reports 2
        // however far the loop has run. The strip is held by Ref and tested before the call.
        button->onClick.AddListener([strip = engine::Ref<NimboCrossPromo>(strip), i] {
            if (strip) strip->ClickBannerPromo(i);
        });
        // The slot must equal the index passed to ClickBannerPromo, since both name the same
        // banner.
        strip->banners[static_cast<size_t>(i)] = banner;
    }
    go->SetActive(wasActive);
    return strip;
}
