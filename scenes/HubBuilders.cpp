/*
 * Builds the hub and its popups in code. BuildHub registers the popup templates, then assembles
 * the managers under an inactive root, joins them through the hub's fields and switches the root
 * on last, so that components start with their references set. The popup builders follow the same
 * pattern: PromptFrame makes the inactive shade and panel, the caller fills the panel, then
 * activates the root. The ad services are the exception: they live outside the hub root and are
 * reused when a hub is built again.
 */
#include "scenes/HubBuilders.h"

#include <string>

#include "core/time/NTimeManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioMixer.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/audio/AudioCollectionManager.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/audio/MusicCollectionManager.h"
#include "presentation/audio/ToolAudioManager.h"
#include "presentation/hub/AlertPopup.h"
#include "presentation/hub/ModalPopup.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/hub/PopupNavigationController.h"
#include "presentation/hub/TransitionController.h"
#include "presentation/pools/CurvedAnimation.h"
#include "presentation/pools/ParticleController.h"
#include "qa/cheats/CheatsManager.h"
#include "qa/cheats/CheatsPopupLayout.h"
#include "scenes/Theme.h"
#include "scenes/UiBuildParts.h"
#include "services/ads/AdsManager.h"
#include "services/ads/TapJoyOfferwall.h"
#include "services/ads/TapResearchAdsManager.h"
#include "services/ads/ToolAdsManager.h"
#include "services/analytics/CCPA.h"
#include "services/analytics/FirebaseManager.h"
#include "services/analytics/SetPrivacyPreferences.h"

using namespace Corvane::CentrilizedManager;

namespace {

using ui_build_parts::StretchChild;

// Creates the text object and places it before adding the text. Raycasts are switched off so that
// a tap on a button's caption reaches the button's image behind it.
engine::ui::Text* Label(engine::Transform* parent, const char* name, std::string_view text,
                        engine::Vector2 size, engine::Vector2 position) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    ui_build_parts::Place(*go, size, position);
    auto* label = go->AddComponent<engine::ui::Text>();
    label->SetRichText(true);
    label->SetText(std::string(text));
    label->SetFontSize(theme::kBodySize);
    label->SetColor(theme::kInk);  // on the prompts' paper and on their buttons
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    return label;
}

// The image is both what is drawn and the button's target graphic, so it is added first. The
// caption is a child 20 units smaller each way (240 by 90 in 260 by 110) and is handed back
// through the reference parameter, for popups that keep it.
engine::ui::Button* MakeButton(engine::Transform* parent, const char* name, std::string_view text,
                               engine::Vector2 position, engine::ui::Text*& label) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    ui_build_parts::Place(*go, {260, 110}, position);
    auto* image = go->AddComponent<engine::ui::Image>();
    image->SetColor(theme::kButton);
    auto* button = go->AddComponent<engine::ui::Button>();
    button->SetTargetGraphic(image);
    label = Label(go->transform(), "Label", text, {240, 90}, {0, 0});
    return button;
}

// An opt-out prompt's buttons: accepting gives consent and withdraws the opt-out, declining
// records the refusal and opts out. They run before the popup stack's own callback pops it.
void WireConsent(engine::GameObject& root, void (SetPrivacyPreferences::*consent)(),
                 void (SetPrivacyPreferences::*refuse)(), void (*optOut)(bool)) {
    // The confirmation popup and both its buttons must already be on the root, since they are used
    // here without a check; call this only after BuildConfirmationPopup.
    auto* popup = root.GetComponent<ConfirmationPopup>();
    auto* preferences = root.AddComponent<SetPrivacyPreferences>();
    // The member pointers and the opt-out function are captured by value, because the listeners
    // run long after this call has returned. The opt-out flag is the reverse of the answer:
    // accepting passes false, declining passes true.
    popup->acceptButton->onClick.AddListener(
        engine::Delegate<void()>::Bind(preferences, [preferences, consent, optOut] {
            (preferences->*consent)();
            optOut(false);
        }));
    popup->cancelButton->onClick.AddListener(
        engine::Delegate<void()>::Bind(preferences, [preferences, refuse, optOut] {
            (preferences->*refuse)();
            optOut(true);
        }));
}

}  // namespace

// Each builder is only stored here and runs when its template is made into an object, so it must
// capture nothing that could be gone by then. The GDPR and CCPA prompts get consent listeners on
// top of the plain popup; the exit and iOS prompts get none here and rely on the popup's own
// handling.
void HubBuilders::RegisterTemplates() {
    // The QA popup, made anew at every opening (it is not placed in the stack's cache).
    engine::Resources::RegisterTemplate("Popups/CheatsPopup", [](engine::GameObject& root) {
        // Built by hand rather than through PromptFrame because its panel is much larger, 1000 by
        // 1600 against 820 by 560. The inactive start and the activation at the end serve the same
        // purpose as there.
        root.SetActive(false);
        StretchChild(root.transform());
        root.AddComponent<engine::ui::CanvasGroup>();
        root.AddComponent<engine::ui::Image>()->SetColor(theme::kDim);
        auto* animator = root.AddComponent<engine::anim::Animator>();
        animator->SetUpdateMode(engine::anim::AnimatorUpdateMode::UnscaledTime);
        animator->SetController(engine::Resources::Load<engine::anim::AnimatorController>(PopupAnimatorPath));
        engine::GameObject* panel = engine::GameObject::Create("Panel", root.transform());
        ui_build_parts::Place(*panel, {1000, 1600}, {0, 0});
        panel->AddComponent<engine::ui::Image>()->SetColor(theme::kPaper);
        auto* popup = root.AddComponent<ModalWithClosePopup>();
        popup->title_ = Label(panel->transform(), "Title", "Cheats", {900, 90}, {0, 740});
        // MakeButton needs somewhere to put the captions, but this popup does not keep them, so
        // both pointers are dropped when the builder ends.
        engine::ui::Text* acceptLabel = nullptr;
        engine::ui::Text* closeLabel = nullptr;
        popup->acceptButton = MakeButton(panel->transform(), "AcceptButton", "OK", {0, -740}, acceptLabel);
        popup->closeButton = MakeButton(panel->transform(), "CloseButton", "X", {440, 740}, closeLabel);
        // The body goes into the panel while the root is still inactive, so the popup first wakes
        // with its contents in place.
        DuvorOvudoreva::Cheats::CheatsPopupLayout::BuildBody(*panel);
        root.SetActive(true);
    });
    engine::Resources::RegisterTemplate("Popups/AppExitPopup", [](engine::GameObject& root) {
        BuildConfirmationPopup(root, "Quit", "Do you want to leave the game?", "Yes", "No");
    });
    engine::Resources::RegisterTemplate("Popups/GDPR_OptOut", [](engine::GameObject& root) {
        BuildConfirmationPopup(root, "Privacy",
                               "Do you allow us to use your data to measure and improve the game?", "Allow",
                               "Opt out");
        // Must follow the line above, which creates the popup and the buttons that the listeners
        // are attached to. The enabling method goes first and the disabling one second; swapping
        // them would record the opposite of the player's answer.
        WireConsent(root, &SetPrivacyPreferences::EnableGDPRTracking,
                    &SetPrivacyPreferences::DisableGDPRTracking, &CCPA::GDPROptOut);
    });
    engine::Resources::RegisterTemplate("Popups/CCPA_OptOut", [](engine::GameObject& root) {
        BuildConfirmationPopup(root, "Privacy", "Do you allow us to share your data with our partners?",
                               "Allow", "Do not sell");
        WireConsent(root, &SetPrivacyPreferences::EnableCCPATracking,
                    &SetPrivacyPreferences::DisableCCPATracking, &CCPA::CCPAOptOut);
    });
    engine::Resources::RegisterTemplate("Popups/IOS14PopUp", [](engine::GameObject& root) {
        BuildConfirmationPopup(root, "Tracking", "Allow tracking to get offers that suit you better?",
                               "Allow", "Not now");
    });
}

namespace {

// The shade, canvas group and popup animator every framework prompt has, and its panel. The root
// stays inactive until the caller has set the popup's references.
engine::GameObject* PromptFrame(engine::GameObject& root) {
    // Comes before the components are added, so none of them wakes half set up. A caller that
    // forgets to activate the root again leaves its popup invisible.
    root.SetActive(false);
    StretchChild(root.transform());
    root.AddComponent<engine::ui::CanvasGroup>();
    auto* shade = root.AddComponent<engine::ui::Image>();
    shade->SetColor(theme::kDim);
    auto* animator = root.AddComponent<engine::anim::Animator>();
    animator->SetUpdateMode(
        engine::anim::AnimatorUpdateMode::UnscaledTime);  // plays while the game is paused
    animator->SetController(
        engine::Resources::Load<engine::anim::AnimatorController>(HubBuilders::PopupAnimatorPath));
    // The shade is the root's own image and the panel is its child, so the panel draws over it.
    // Callers put their labels and buttons in the returned panel, not in the root.
    engine::GameObject* panel = engine::GameObject::Create("Panel", root.transform());
    ui_build_parts::Place(*panel, {820, 560}, {0, 0});
    panel->AddComponent<engine::ui::Image>()->SetColor(theme::kPaper);
    return panel;
}

}  // namespace

// Fills the frame with a title, a message and two buttons, and leaves the root active. Anything
// that must be in place before the popup wakes therefore has to be added in here, not by the
// caller afterwards.
void HubBuilders::BuildConfirmationPopup(engine::GameObject& root, std::string_view title,
                                         std::string_view message, std::string_view accept,
                                         std::string_view cancel) {
    engine::GameObject* panel = PromptFrame(root);
    auto* popup = root.AddComponent<ConfirmationPopup>();
    popup->title_ = Label(panel->transform(), "Title", title, {760, 90}, {0, 200});
    popup->message_ = Label(panel->transform(), "Message", message, {760, 220}, {0, 40});
    engine::ui::Text* acceptLabel = nullptr;
    engine::ui::Text* cancelLabel = nullptr;
    // The button centres are 340 apart and each button is 260 wide, which leaves a gap of 80
    // between accept on the right and cancel on the left.
    popup->acceptButton = MakeButton(panel->transform(), "AcceptButton", accept, {170, -190}, acceptLabel);
    popup->cancelButton = MakeButton(panel->transform(), "CancelButton", cancel, {-170, -190}, cancelLabel);
    // Unlike the modal popup, this one keeps the captions as well as the buttons, so both fields
    // are set before activation.
    popup->acceptTitle_ = acceptLabel;
    popup->cancelTitle_ = cancelLabel;
    root.SetActive(true);
}

void HubBuilders::BuildModalPopup(engine::GameObject& root, std::string_view title, std::string_view message,
                                  std::string_view accept, bool withClose) {
    engine::GameObject* panel = PromptFrame(root);
    // The flag picks the component's type, and the rest of the method works through the base
    // pointer, because the title, message and accept button are the same for both.
    ModalPopup* popup =
        withClose ? root.AddComponent<ModalWithClosePopup>() : root.AddComponent<ModalPopup>();
    popup->title_ = Label(panel->transform(), "Title", title, {760, 90}, {0, 200});
    popup->message_ = Label(panel->transform(), "Message", message, {760, 220}, {0, 40});
    engine::ui::Text* acceptLabel = nullptr;
    // With no cancel button beside it, accept sits in the middle.
    popup->acceptButton = MakeButton(panel->transform(), "AcceptButton", accept, {0, -190}, acceptLabel);
    if (withClose) {
        engine::ui::Text* closeLabel = nullptr;
        // The cast holds only because the same flag chose the derived type above; the two
        // conditions must stay in step.
        static_cast<ModalWithClosePopup*>(popup)->closeButton =
            MakeButton(panel->transform(), "CloseButton", "X", {360, 230}, closeLabel);
    }
    root.SetActive(true);
}

// Expects the hub to be inactive still, as BuildHub leaves it, so the managers do not wake before
// their assets are assigned. The facade comes last because it points at the other three, and it is
// the only one returned.
ToolAudioManager* HubBuilders::BuildAudio(engine::GameObject& hub) {
    auto* audioEngine = hub.AddComponent<Corvane::AudioManagement::AudioManager>();
    audioEngine->_mixer = engine::Resources::Load<engine::audio::AudioMixer>(MixerPath);
    auto* collections = hub.AddComponent<AudioCollectionManager>();
    collections->_audioCollection[ACollectionType::SFX] =
        engine::Resources::Load<AudioCollection>("Audio/Collections/SFX");
    collections->_audioCollection[ACollectionType::Tabbies] =
        engine::Resources::Load<AudioCollection>("Audio/Collections/Tabbies");
    auto* music = hub.AddComponent<MusicCollectionManager>();
    // Only this asset is opened here, to take the list out of it, so it is checked first. If it
    // does not load, the music manager keeps the list it started with.
    if (auto list = engine::Resources::Load<MusicCollection>("Audio/Collections/Music"))
        music->_musicCollection = list->musicCollection;
    auto* facade = hub.AddComponent<ToolAudioManager>();
    facade->_aManager = audioEngine;
    facade->_cManager = collections;
    facade->_musicManager = music;
    return facade;
}

// Returns a hub that is already active. The order matters in places: the popup canvas must exist
// before the video loader and the cheats manager, which are built on it.
Nimbo* HubBuilders::BuildHub(engine::Transform* parent) {
    RegisterTemplates();
    engine::GameObject* root = engine::GameObject::Create("Nimbo", parent);
    // Objects created under this root are held back with it, whatever their own active flag, until
    // the activation at the end.
    root->SetActive(false);
    auto* hub = root->AddComponent<Nimbo>();
    hub->audioManager = BuildAudio(*root);
    hub->timeManager = root->AddComponent<NTimeManager>();

    // The framework popups are drawn above the game's windows and popups.
    engine::GameObject* popups = engine::GameObject::Create("PopupNavigationController", root->transform());
    ui_build_parts::MakeScreenCanvas(*popups, 40);
    hub->popUpManager = popups->AddComponent<PopupNavigationController>();

    engine::GameObject* transitions = engine::GameObject::Create("TransitionController", root->transform());
    hub->transitionManager = transitions->AddComponent<TransitionController>();

    engine::GameObject* particles = engine::GameObject::Create("CurrencyParticleCanvas", root->transform());
    ui_build_parts::MakeScreenCanvas(*particles, 30);
    auto* particleController = particles->AddComponent<Corvane::Particles::ParticleController>();
    // Relies on MakeScreenCanvas having run on this object, since the rect is looked up rather
    // than created here.
    particleController->CanvasRect = particles->GetComponent<engine::ui::RectTransform>();
    // The recipe for one flying currency image. It ignores raycasts so that it does not swallow
    // taps as it crosses the screen, and its own canvas overrides sorting so that it can be
    // ordered apart from its parent canvas.
    particleController->template_ = engine::Template("CurrencyParticle", [](engine::GameObject& image) {
        ui_build_parts::Place(image, {80, 80}, {0, 0});
        image.AddComponent<engine::ui::Image>()->SetRaycastTarget(false);
        image.AddComponent<engine::ui::Canvas>()->SetOverrideSorting(true);
        image.AddComponent<Corvane::Particles::CurvedAnimation>();
    });
    hub->particleController = particleController;

    // The ads facade fronts the ad-mediation driver, the offerwall and the survey wall; its
    // loader covers the screen while a video is asked for.
    // The services sit on a root object of their own: the offerwall keeps itself across scene
    // loads, and only a root object can be kept. A game scene built again finds them kept and
    // fronts them; a second set would leak and answer every service event twice.
    engine::GameObject* services = nullptr;
    // The offerwall stands for the whole set, because the three services share one object. The
    // argument extends the search to inactive objects. On a first build nothing is found and the
    // set is created; on a later one the kept object is used and creation is skipped.
    if (auto* kept = engine::FindObjectOfType<TapJoyOfferwall>(true)) services = kept->gameObject();
    if (services == nullptr) {
        // Created beside the hub root, not under it, so the root's inactive state does not hold
        // these services back and destroying the hub does not take them along.
        services = engine::GameObject::Create("AdServices", parent);
        services->AddComponent<AdsManager>();
        services->AddComponent<TapJoyOfferwall>();
        services->AddComponent<TapResearchAdsManager>();
    }
    // The facade is new with each hub, while the services may be old. Looking them up on the
    // object makes both cases end the same way.
    auto* adsFacade = engine::GameObject::Create("Ads", root->transform())->AddComponent<ToolAdsManager>();
    adsFacade->_adsManager = services->GetComponent<AdsManager>();
    adsFacade->_offerwallManager = services->GetComponent<TapJoyOfferwall>();
    adsFacade->_surveyManager = services->GetComponent<TapResearchAdsManager>();
    engine::GameObject* loader = engine::GameObject::Create("VideoLoader", popups->transform());
    StretchChild(loader->transform());
    loader->AddComponent<engine::ui::Image>()->SetColor(theme::kDim);
    // Its own flag is off, so activating the hub root below does not bring the loader up.
    loader->SetActive(false);
    adsFacade->loaderObject = loader;
    hub->adsManager = adsFacade;

    hub->firebaseManager =
        engine::GameObject::Create("Firebase", root->transform())->AddComponent<FirebaseManager>();

    // The QA tools: inert unless qa.enabled is set.
    hub->cheatsManager = DuvorOvudoreva::Cheats::CheatsPopupLayout::BuildManager(*root, *popups);

    // From here the components can wake, so hub fields and references have to be set above this
    // line.
    root->SetActive(true);
    return hub;
}
