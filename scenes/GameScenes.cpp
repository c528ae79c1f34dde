#include "scenes/GameScenes.h"

#include <memory>
#include <string>

#include "core/startup/GameInitializer.h"
#include "core/startup/LoadingSceneManager.h"
#include "core/startup/SceneLoader.h"
#include "core/startup/SplashSceneLoader.h"
#include "core/startup/SplashscreenManager.h"
#include "core/time/TimersManager.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/input/DragCamera.h"
#include "engine/input/SelectByFinger.h"
#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "farm/tilemap/Tilemap2D.h"
#include "presentation/audio/AudioController.h"
#include "presentation/audio/MusicController.h"
#include "presentation/localisation/LanguageButton.h"
#include "presentation/localisation/LanguageDropdown.h"
#include "presentation/localisation/LoadingTipsController.h"
#include "presentation/windows/DeleteDataUI.h"
#include "presentation/windows/MenuController.h"
#include "scenes/CustomerBuilders.h"
#include "scenes/FarmObjectBuilders.h"
#include "scenes/FarmSceneBuilders.h"
#include "scenes/HeadlessConsent.h"
#include "scenes/HubBuilders.h"
#include "scenes/HudBuilders.h"
#include "scenes/InterfaceBuilders.h"
#include "scenes/ProfileBuilders.h"
#include "scenes/PromoBuilders.h"
#include "scenes/PurchaseBuilders.h"
#include "scenes/QaBuilders.h"
#include "scenes/SellingBuilders.h"
#include "scenes/StoreBuilders.h"
#include "scenes/StoreWindowBuilders.h"
#include "scenes/TrialSceneBuilders.h"
#include "scenes/TutorialBuilders.h"
#include "services/analytics/AgeGate.h"
#include "services/analytics/GDPRPopUp.h"
#include "services/analytics/SetPrivacyPreferences.h"

namespace {

using engine::GameObject;
using engine::ui::RectTransform;

GameObject* Canvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<engine::ui::Canvas>();
    canvas->SetRenderMode(engine::ui::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(sortingOrder);
    go->AddComponent<engine::ui::CanvasScaler>();
    go->AddComponent<engine::ui::GraphicRaycaster>();
    return go;
}

RectTransform* Stretch(GameObject* go) {
    RectTransform* rect = RectTransform::Ensure(go);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    return rect;
}

GameObject* Element(const std::string& name, GameObject* parent, engine::Vector2 size,
                    engine::Vector2 position) {
    GameObject* go = GameObject::Create(name, parent->transform());
    RectTransform* rect = RectTransform::Ensure(go);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return go;
}

engine::ui::Image* ImageOn(GameObject* go, engine::Color color) {
    auto* image = go->AddComponent<engine::ui::Image>();
    image->SetColor(color);
    return image;
}

engine::ui::Text* Label(const std::string& name, GameObject* parent, engine::Vector2 size,
                        engine::Vector2 position, const std::string& text) {
    auto* label = Element(name, parent, size, position)->AddComponent<engine::ui::Text>();
    label->SetText(text);
    return label;
}

engine::ui::Button* ButtonOn(const std::string& name, GameObject* parent, engine::Vector2 position,
                             const std::string& caption) {
    GameObject* go = Element(name, parent, {320, 96}, position);
    ImageOn(go, engine::Color::white);
    auto* button = go->AddComponent<engine::ui::Button>();
    Label("Text", go, {300, 80}, {0, 0}, caption);
    return button;
}

// One state of the given length whose end calls the named handlers, in order.
std::shared_ptr<engine::anim::AnimatorController> OneShot(
    const std::string& name, float length, std::initializer_list<std::pair<float, const char*>> events) {
    auto controller = std::make_shared<engine::anim::AnimatorController>(name);
    controller->AddState(name, length, false);
    for (const auto& [time, function] : events) controller->AddEvent(name, time, function);
    return controller;
}

engine::ui::Image* Bar(GameObject* parent, engine::Vector2 position) {
    GameObject* back = Element("ProgressBar", parent, {600, 24}, position);
    ImageOn(back, engine::Color(0, 0, 0, 0.4f));
    auto* fill = ImageOn(Element("Fill", back, {600, 24}, {0, 0}), engine::Color(0.45f, 0.8f, 0.3f, 1));
    fill->SetType(engine::ui::Image::Type::Filled);
    fill->SetFillAmount(0.0f);
    return fill;
}

void RegisterAnimationEvents() {
    using engine::anim::AnimationEvents;
    AnimationEvents::Register("LoadGame", &SplashSceneLoader::LoadGame);
    AnimationEvents::Register("CanLoadNextScene", &SplashSceneLoader::CanLoadNextScene);
    AnimationEvents::Register("OnFinishSplashscreenAnimation",
                              &SplashscreenManager::OnFinishSplashscreenAnimation);
    AnimationEvents::Register("OnFinishAnimation", &SplashscreenManager::OnFinishAnimation);
    AnimationEvents::Register("OnFinishLoadingScreenAnimation",
                              &LoadingSceneManager::OnFinishLoadingScreenAnimation);
}

}  // namespace

void GameScenes::Register(Options options) {
    InterfaceBuilders::RegisterTemplates();
    HubBuilders::RegisterTemplates();
    RegisterAnimationEvents();
    engine::SceneManager::Register(std::string(StudioSplash), StudioSplashIndex,
                                   &GameScenes::BuildStudioSplash);
    engine::SceneManager::Register(std::string(LoadingScreen), LoadingScreenIndex,
                                   &GameScenes::BuildLoadingScreen);
    const bool answer = options.answerConsentFromSettings;
    engine::SceneManager::Register(std::string(Consent), ConsentIndex,
                                   std::function<void()>([answer] { BuildConsent(answer); }));
    engine::SceneManager::Register(std::string(Title), TitleIndex, &GameScenes::BuildTitle);
    engine::SceneManager::Register(std::string(Game), GameIndex, &GameScenes::BuildGame);
    engine::SceneManager::Register(std::string(GameFarm), GameFarmIndex, &GameScenes::BuildGameFarm);
    TrialSceneBuilders::Register();
}

void GameScenes::BuildStudioSplash() {
    GameObject* canvas = Canvas("SplashCanvas", 50);
    auto* colorScreen = ImageOn(Element("ColorScreen", canvas, {0, 0}, {0, 0}), engine::Color::white);
    Stretch(colorScreen->gameObject());

    GameObject* title = Element("GameSplash", canvas, {0, 0}, {0, 0});
    Stretch(title);
    auto* titleGroup = title->AddComponent<engine::ui::CanvasGroup>();
    ImageOn(title, engine::Color(0.98f, 0.86f, 0.45f, 1));
    Label("GameTitle", title, {800, 160}, {0, 120}, "Sunny Acre");
    auto* bar = Bar(title, {0, -300});
    title->SetActive(false);

    GameObject* logo = Element("StudioLogo", canvas, {400, 400}, {0, 0});
    ImageOn(logo, engine::Color(0.2f, 0.3f, 0.6f, 1));
    auto* loader = logo->AddComponent<SplashSceneLoader>();
    loader->sceneToLoad = ConsentIndex;
    loader->colorScreen = colorScreen;
    loader->gameSplashImage = titleGroup;
    loader->progressBar = bar;
    auto* animator = logo->AddComponent<engine::anim::Animator>();
    animator->SetController(OneShot("StudioSplash", SplashAnimationTime,
                                    {{0.0f, "LoadGame"}, {SplashAnimationTime, "CanLoadNextScene"}}));
}

void GameScenes::BuildLoadingScreen() {
    GameObject* canvas = Canvas("LoadingCanvas", 20);
    Stretch(ImageOn(Element("Background", canvas, {0, 0}, {0, 0}), engine::Color(0.55f, 0.78f, 0.42f, 1))
                ->gameObject());
    auto* tipLabel = Label("LoadingTip", canvas, {900, 120}, {0, -180}, "");
    auto* tips = tipLabel->gameObject()->AddComponent<Lexicana::LoadingTipsController>();
    tips->loadingTipsText = tipLabel;

    auto* manager = canvas->AddComponent<LoadingSceneManager>();
    manager->progressBar = Bar(canvas, {0, -300});
    auto* animator = canvas->AddComponent<engine::anim::Animator>();
    animator->SetController(OneShot("LoadingScreen", LoadingAnimationTime,
                                    {{LoadingAnimationTime, "OnFinishLoadingScreenAnimation"}}));
}

void GameScenes::BuildConsent(bool answerFromSettings) {
    GameObject* canvas = Canvas("ConsentCanvas", 20);
    Stretch(ImageOn(Element("Background", canvas, {0, 0}, {0, 0}), engine::Color(0.98f, 0.95f, 0.85f, 1))
                ->gameObject());

    // The GDPR panel: both answers record that the panel was shown and close it.
    GameObject* holder = Element("GDPRPopUp", canvas, {0, 0}, {0, 0});
    Stretch(holder);
    auto* gdpr = holder->AddComponent<GDPRPopUp>();
    auto* privacy = holder->AddComponent<SetPrivacyPreferences>();
    GameObject* panel = Element("GDPRPanel", holder, {900, 700}, {0, 0});
    ImageOn(panel, engine::Color::white);
    Label("Message", panel, {820, 400}, {0, 100}, "We use your data to improve the game and show you ads.");
    auto* accept = ButtonOn("AcceptButton", panel, {-180, -250}, "Accept");
    accept->onClick.AddListener(
        engine::Delegate<void()>::Bind<&SetPrivacyPreferences::EnableGDPRTracking>(privacy));
    accept->onClick.AddListener(engine::Delegate<void()>::Bind<&GDPRPopUp::AcceptAndKill>(gdpr));
    auto* decline = ButtonOn("DeclineButton", panel, {180, -250}, "Decline");
    decline->onClick.AddListener(
        engine::Delegate<void()>::Bind<&SetPrivacyPreferences::DisableGDPRTracking>(privacy));
    decline->onClick.AddListener(engine::Delegate<void()>::Bind<&GDPRPopUp::AcceptAndKill>(gdpr));
    gdpr->GDPRChild = panel;
    panel->SetActive(false);

    // The age gate: the slider picks the age, the confirm button (shown once an age is picked)
    // stores it and closes the gate.
    GameObject* gateObject = Element("AgeGate", canvas, {900, 700}, {0, 0});
    ImageOn(gateObject, engine::Color::white);
    auto* gate = gateObject->AddComponent<AgeGate>();
    Label("Question", gateObject, {820, 120}, {0, 220}, "How old are you?");
    gate->ageTxt = Label("AgeText", gateObject, {200, 100}, {0, 80}, "- -");
    GameObject* sliderObject = Element("AgeSlider", gateObject, {700, 40}, {0, -40});
    auto* slider = sliderObject->AddComponent<engine::ui::Slider>();
    slider->SetMinValue(0);
    slider->SetMaxValue(65);
    slider->SetWholeNumbers(true);
    slider->onValueChanged.AddListener(engine::Delegate<void(float)>([gate](float) { gate->SetAgeText(); }));
    gate->ageSlider = slider;
    auto* ok = ButtonOn("OkButton", gateObject, {0, -250}, "OK");
    ok->onClick.AddListener(engine::Delegate<void()>::Bind<&AgeGate::SetAge>(gate));
    engine::Ref<GameObject> gateRef = gateObject;
    ok->onClick.AddListener(engine::Delegate<void()>([gateRef] {
        if (gateRef) gateRef->SetActive(false);
    }));
    gate->okButton = ok->gameObject();
    ok->gameObject()->SetActive(false);
    gateObject->SetActive(false);

    auto* loader = canvas->AddComponent<SceneLoader>();
    loader->sceneToLoadOnFinish = std::string(Title);
    loader->ageGateOn = gateObject;
    loader->gdprPopup = gdpr;

    if (answerFromSettings) {
        auto* answers = canvas->AddComponent<HeadlessConsent>();
        answers->gdprPanel = panel;
        answers->acceptButton = accept;
        answers->declineButton = decline;
        answers->ageGate = gate;
    }
}

void GameScenes::BuildTitle() {
    GameObject* canvas = Canvas("TitleCanvas", 20);
    Stretch(ImageOn(Element("Background", canvas, {0, 0}, {0, 0}), engine::Color(0.98f, 0.86f, 0.45f, 1))
                ->gameObject());
    Label("GameTitle", canvas, {800, 160}, {0, 120}, "Sunny Acre");

    // The language choice: a flag per shipped language and the list of every language.
    GameObject* languages = Element("Languages", canvas, {700, 260}, {0, -260});
    float x = -120.0f;
    for (const char* code : {"en", "es"}) {
        GameObject* flag = Element(std::string("Language_") + code, languages, {96, 64}, {x, 60});
        auto* image = ImageOn(flag, engine::Color::white);
        auto* button = flag->AddComponent<Lexicana::LanguageButton>();
        button->language = code;
        button->flag = image;
        x += 240.0f;
    }
    GameObject* list = Element("LanguageDropdown", languages, {400, 64}, {0, -60});
    auto* dropdown = list->AddComponent<engine::ui::Dropdown>();
    list->AddComponent<Lexicana::LanguageDropdown>()->dropdown = dropdown;

    auto* manager = canvas->AddComponent<SplashscreenManager>();
    manager->GameSceneName = std::string(Game);
    auto* animator = canvas->AddComponent<engine::anim::Animator>();
    animator->SetController(OneShot(
        "Title", TitleAnimationTime,
        {{TitleAnimationTime, "OnFinishAnimation"}, {TitleAnimationTime, "OnFinishSplashscreenAnimation"}}));
}

void GameScenes::BuildGame() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(8.0f);
    FarmSceneBuilders::BuildFarmCamera(cameraObject);

    // The one finger selector of the world: a tap selects the nearest object under it. A second
    // one would pass the same tap on to whatever lies beneath once the first has handled it.
    GameObject::Create("SelectByFinger")->AddComponent<engine::input::SelectByFinger>();

    GameObject* game = GameObject::Create("GameInitializer");
    game->AddComponent<GameInitializer>();
    // Steps the game's interval timers (a crop's growth polls on one).
    GameObject::Create("TimersManager")->AddComponent<SunnyAcre::TimerManager::TimersManager>();

    TutorialBuilders::BuildTutorial(cameraObject->GetComponent<engine::input::DragCamera>());
    Nimbo* hub = HubBuilders::BuildHub();

    // The sound controller asks the tutorial's finished node at its start.
    GameObject* sound = GameObject::Create("AudioController");
    sound->AddComponent<TesseraFramework::MusicController>();
    sound->AddComponent<TesseraFramework::AudioController>();
    // The game's clips, so the main music has something to play.
    engine::audio::MusicPlayer::Instance()->LoadPlaylist("Playlist");

    GameObject* ui = InterfaceBuilders::BuildInterfaceCanvas();
    GameObject* deleteData = GameObject::Create("DeleteData", ui->transform());
    Stretch(deleteData);
    deleteData->AddComponent<engine::ui::CanvasGroup>();
    ImageOn(deleteData, engine::Color::white);
    auto* window = deleteData->AddComponent<DeleteDataUI>();
    window->ID = "DeleteData";
    Label("Message", deleteData, {820, 300}, {0, 100}, "Your data has been deleted.");
    auto* accept = ButtonOn("AcceptButton", deleteData, {0, -250}, "OK");
    accept->onClick.AddListener(engine::Delegate<void()>::Bind<&DeleteDataUI::AcceptAndGiverRewards>(window));
    ui->GetComponent<TesseraFramework::MenuController>()->menuWindows.emplace_back(window);
    FarmSceneBuilders::BuildFarmWindows(ui);
    SellingBuilders::AddWindows(*ui->GetComponent<TesseraFramework::MenuController>());
    StoreBuilders::AddStoreWindows(*ui->GetComponent<TesseraFramework::MenuController>());
    StoreWindowBuilders::AddWindows(*ui->GetComponent<TesseraFramework::MenuController>());
    StoreBuilders::CreatePools();
    StoreBuilders::BuildStoreManagers();
    StoreBuilders::InstallGameHooks();
    CustomerBuilders::BuildGameScenePart(ui);
    ProfileBuilders::BuildGameScenePart(ui);

    FarmObjectBuilders::BuildGameScenePart(ui);
    PromoBuilders::BuildGameSceneObjects(ui->transform());
    HudBuilders::BuildHud(*ui);
    InterfaceBuilders::BuildPopupCanvas();
    InterfaceBuilders::BuildParticleCanvas();
    InterfaceBuilders::CreatePayoutParticlePools();
    SellingBuilders::BuildObjects();
    PurchaseBuilders::BuildGameScenePart(ui, hub);
    QaBuilders::BuildTouchOverlay();
    // The farm world is its own scene, laid under the game scene once it is built.
    engine::SceneManager::LoadSceneAsync(std::string(GameFarm), engine::LoadSceneMode::Additive);
}

void GameScenes::BuildGameFarm() {
    // The farm scene's centre waits for the core managers on its own.
    GameObject* farm = FarmSceneBuilders::BuildFarm();
    FarmObjectBuilders::BuildFarmAreas(farm);
    ProfileBuilders::BuildFarmAvatar(farm != nullptr ? farm->transform() : nullptr);
}
