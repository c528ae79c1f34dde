/*
 * Builds the game's screens in code and registers each builder with the scene manager under a name
 * and an index. The way from one screen to the next is data: each builder writes the next scene
 * into a loader component, from the studio splash to consent, then the title, then the game, which
 * adds the farm scene to itself. Timed animation events call the loaders' handlers by name, so
 * those names are registered before any scene is built. Within the game scene the order of the
 * builders matters, since later ones use the camera, canvas and hub made by earlier ones.
 */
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
#include "progression/tutorial/SenderEvent.h"
#include "scenes/CustomerBuilders.h"
#include "scenes/EconomyBuilders.h"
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
#include "scenes/Theme.h"
#include "scenes/TrialSceneBuilders.h"
#include "scenes/TutorialBuilders.h"
#include "scenes/TutorialGuideBuilders.h"
#include "scenes/UiBuildParts.h"
#include "services/analytics/AgeGate.h"
#include "services/analytics/GDPRPopUp.h"
#include "services/analytics/LoadMainSceneTracking.h"
#include "services/analytics/SessionTracking.h"
#include "services/analytics/SetPrivacyPreferences.h"

namespace {

using engine::GameObject;
using engine::ui::RectTransform;
using ui_build_parts::Caption;
using ui_build_parts::Child;
using ui_build_parts::Element;
using ui_build_parts::ScreenCanvas;
using ui_build_parts::StretchChild;

// A piece over the whole of its parent.
GameObject* Cover(const std::string& name, GameObject* parent) {
    GameObject* go = Child(name, parent->transform());
    StretchChild(go->transform());
    return go;
}

// Adds an image without looking for one already there, so it is meant to be called once per
// object.
engine::ui::Image* ImageOn(GameObject* go, engine::Color color) {
    auto* image = go->AddComponent<engine::ui::Image>();
    image->SetColor(color);
    return image;
}

// Centred text in ink at a theme size; it lets taps through to what it is drawn on.
engine::ui::Text* Label(const std::string& name, GameObject* parent, engine::Vector2 size,
                        engine::Vector2 position, const std::string& text,
                        float fontSize = theme::kBodySize) {
    auto* label = Element(name, parent, size, position)->AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(theme::kInk);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    return label;
}

// A button of the theme's size in `color` with its words on it.
engine::ui::Button* ButtonOn(const std::string& name, GameObject* parent, engine::Vector2 position,
                             const std::string& caption, engine::Color color = theme::kButton) {
    GameObject* go = Element(name, parent, theme::kButtonSize, position);
    auto* button = go->AddComponent<engine::ui::Button>();
    // The image on the button's own object doubles as its target graphic. The caption is added as
    // a child afterwards and so is drawn over it.
    button->SetTargetGraphic(ImageOn(go, color));
    Caption(go, caption);
    return button;
}

// One state of the given length whose end calls the named handlers, in order.
std::shared_ptr<engine::anim::AnimatorController> OneShot(
    const std::string& name, float length, std::initializer_list<std::pair<float, const char*>> events) {
    auto controller = std::make_shared<engine::anim::AnimatorController>(name);
    controller->AddState(name, length, false);
    // Each event carries its own time, so a handler can also run at the start, as the studio
    // splash's "LoadGame" does at 0. The handler is only a string here: a name that
    // RegisterAnimationEvents does not know still compiles.
    for (const auto& [time, function] : events) controller->AddEvent(name, time, function);
    return controller;
}

// Returns the inner fill and not the track, because the fill amount is what the loaders move. It
// starts at 0, so the bar is empty until one of them does.
engine::ui::Image* Bar(GameObject* parent, engine::Vector2 position) {
    GameObject* back = Element("ProgressBar", parent, {600, 24}, position);
    ImageOn(back, theme::kTrack);
    auto* fill = ImageOn(Cover("Fill", back), theme::kFill);
    fill->SetType(engine::ui::Image::Type::Filled);
    fill->SetFillAmount(0.0f);
    return fill;
}

// A slider the finger can take: its track takes the press and the drag, the fill grows from the
// left up to the handle, and the handle keeps inside the track's ends.
engine::ui::Slider* SliderOn(const std::string& name, GameObject* parent, engine::Vector2 size,
                             engine::Vector2 position) {
    // Worked through for the 760-wide age slider: both areas are 760 - 64 = 696 wide and start 32
    // in. The handle's centre runs from 32 to 728, so its edges stop exactly at 0 and 760. At the
    // lowest value the fill is just its extra 64, which lies under the handle.
    constexpr float kHandleWidth = 64.0f;
    GameObject* go = Element(name, parent, size, position);
    auto* track = ImageOn(go, theme::kTrack);
    auto* slider = go->AddComponent<engine::ui::Slider>();
    slider->SetTargetGraphic(track);
    // Both areas are inset by half a handle at each end: the handle's centre runs over the slide
    // area, and the fill, half a handle wider at each side, reaches from the track's end to the
    // handle's far edge.
    GameObject* fillArea = Cover("FillArea", go);
    ui_build_parts::Resize(fillArea, {-kHandleWidth, 0});
    GameObject* fillObject = Cover("Fill", fillArea);
    ui_build_parts::Resize(fillObject, {kHandleWidth, 0});
    auto* fill = ImageOn(fillObject, theme::kButton);
    // Presses on the filled part go through to the track behind it, so the whole length answers
    // alike.
    fill->SetRaycastTarget(false);
    GameObject* slideArea = Cover("HandleSlideArea", go);
    ui_build_parts::Resize(slideArea, {-kHandleWidth, 0});
    GameObject* handle = Cover("Handle", slideArea);
    RectTransform* handleRect = RectTransform::Ensure(handle);
    // The width is the handle's own, but the height is still stretched, so 24 is added to the
    // parent's height: on the 60-high age slider the handle stands 84 high.
    handleRect->SetSizeDelta({kHandleWidth, 24});
    ImageOn(handle, theme::kFill);
    slider->SetFillRect(RectTransform::Ensure(fill->gameObject()));
    slider->SetHandleRect(handleRect);
    return slider;
}

// Ties the event names used in the OneShot lists to member functions. In each scene here the
// animator sits on the same object as the component whose method is named, so a handler moved to
// another object has to take its animator along.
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

// Nothing is built or loaded here; the scene manager only learns which function builds which
// scene. Templates and animation events go first so that they are in place whichever scene is
// loaded first.
void GameScenes::Register(Options options) {
    InterfaceBuilders::RegisterTemplates();
    HubBuilders::RegisterTemplates();
    RegisterAnimationEvents();
    engine::SceneManager::Register(std::string(StudioSplash), StudioSplashIndex,
                                   &GameScenes::BuildStudioSplash);
    engine::SceneManager::Register(std::string(LoadingScreen), LoadingScreenIndex,
                                   &GameScenes::BuildLoadingScreen);
    // Copied out so that the lambda holds its own bool: `options` is gone when Register returns,
    // while the consent scene may be built much later.
    const bool answer = options.answerConsentFromSettings;
    engine::SceneManager::Register(std::string(Consent), ConsentIndex,
                                   std::function<void()>([answer] { BuildConsent(answer); }));
    engine::SceneManager::Register(std::string(Title), TitleIndex, &GameScenes::BuildTitle);
    engine::SceneManager::Register(std::string(Game), GameIndex, &GameScenes::BuildGame);
    engine::SceneManager::Register(std::string(GameFarm), GameFarmIndex, &GameScenes::BuildGameFarm);
    TrialSceneBuilders::Register();
}

void GameScenes::BuildStudioSplash() {
    GameObject* canvas = ScreenCanvas("SplashCanvas", nullptr, 50);
    // Made first so that it lies behind the title and the logo; among siblings, later ones are
    // drawn on top.
    auto* colorScreen = ImageOn(Cover("ColorScreen", canvas), theme::kSplashCover);

    // The title picture with its progress bar starts switched off. The loader gets its canvas
    // group and the bar's fill, so it can bring the title in without a search by name.
    GameObject* title = Cover("GameSplash", canvas);
    auto* titleGroup = title->AddComponent<engine::ui::CanvasGroup>();
    ImageOn(title, theme::kSunrise);
    Label("GameTitle", title, {900, 200}, {0, 120}, "Sunny Acre", theme::kTitleSize * 2);
    auto* bar = Bar(title, {0, -300});
    title->SetActive(false);

    GameObject* logo = Element("StudioLogo", canvas, {400, 400}, {0, 0});
    ImageOn(logo, theme::kStudioLogo);
    auto* loader = logo->AddComponent<SplashSceneLoader>();
    loader->sceneToLoad = ConsentIndex;
    loader->colorScreen = colorScreen;
    loader->gameSplashImage = titleGroup;
    loader->progressBar = bar;
    auto* animator = logo->AddComponent<engine::anim::Animator>();
    // "LoadGame" is called as the animation begins and "CanLoadNextScene" as it ends, which puts
    // the full splash time between the two calls. Changing SplashAnimationTime moves the second
    // call along with the state's length.
    animator->SetController(OneShot("StudioSplash", SplashAnimationTime,
                                    {{0.0f, "LoadGame"}, {SplashAnimationTime, "CanLoadNextScene"}}));
}

void GameScenes::BuildLoadingScreen() {
    GameObject* canvas = ScreenCanvas("LoadingCanvas", nullptr, 20);
    ImageOn(Cover("Background", canvas), theme::kMeadow);
    // Left empty on purpose: the tips controller on the same object holds this label and supplies
    // the words.
    auto* tipLabel = Label("LoadingTip", canvas, {900, 240}, {0, -160}, "");
    auto* tips = tipLabel->gameObject()->AddComponent<Lexicana::LoadingTipsController>();
    tips->loadingTipsText = tipLabel;

    auto* manager = canvas->AddComponent<LoadingSceneManager>();
    manager->progressBar = Bar(canvas, {0, -300});
    auto* animator = canvas->AddComponent<engine::anim::Animator>();
    // The finish handler is tied to the length of the animation and not to the progress bar, so it
    // is called at LoadingAnimationTime whatever the bar shows.
    animator->SetController(OneShot("LoadingScreen", LoadingAnimationTime,
                                    {{LoadingAnimationTime, "OnFinishLoadingScreenAnimation"}}));
}

// Builds two panels, both hidden at first, and hands them to a SceneLoader together with the title
// scene as the place to go afterwards. Which panel shows, and when, is not decided here.
void GameScenes::BuildConsent(bool answerFromSettings) {
    GameObject* canvas = ScreenCanvas("ConsentCanvas", nullptr, 20);
    // This scene and the title have controls to press, so they make sure of an event system; the
    // splash and loading screens have none and do without.
    ui_build_parts::EnsureEventSystem();
    ImageOn(Cover("Background", canvas), theme::kPaper);

    // The GDPR panel: both answers record that the panel was shown and close it.
    GameObject* holder = Cover("GDPRPopUp", canvas);
    // Both components sit on the holder and not on the panel, because the panel is switched off
    // below and they have to stay active while it is hidden.
    auto* gdpr = holder->AddComponent<GDPRPopUp>();
    auto* privacy = holder->AddComponent<SetPrivacyPreferences>();
    GameObject* panel = Element("GDPRPanel", holder, {900, 760}, {0, 0});
    ImageOn(panel, theme::kPaperDeep);
    Label("Title", panel, {820, 100}, {0, 280}, "Your privacy", theme::kTitleSize);
    Label("Message", panel, {820, 300}, {0, 60}, "We use your data to improve the game and show you ads.");
    auto* accept = ButtonOn("AcceptButton", panel, {-180, -260}, "Accept");
    // The preference is recorded first and the panel closed second, so the answer is stored before
    // the popup goes away. Both buttons end in AcceptAndKill; despite its name it is not the
    // consent itself, and only the first listener tells accepting from declining.
    accept->onClick.AddListener(
        engine::Delegate<void()>::Bind<&SetPrivacyPreferences::EnableGDPRTracking>(privacy));
    accept->onClick.AddListener(engine::Delegate<void()>::Bind<&GDPRPopUp::AcceptAndKill>(gdpr));
    auto* decline = ButtonOn("DeclineButton", panel, {180, -260}, "Decline", theme::kButtonQuiet);
    decline->onClick.AddListener(
        engine::Delegate<void()>::Bind<&SetPrivacyPreferences::DisableGDPRTracking>(privacy));
    decline->onClick.AddListener(engine::Delegate<void()>::Bind<&GDPRPopUp::AcceptAndKill>(gdpr));
    gdpr->GDPRChild = panel;
    panel->SetActive(false);

    // The age gate: the slider picks the age, the confirm button (shown once an age is picked)
    // stores it and closes the gate.
    GameObject* gateObject = Element("AgeGate", canvas, {900, 760}, {0, 0});
    ImageOn(gateObject, theme::kPaperDeep);
    auto* gate = gateObject->AddComponent<AgeGate>();
    Label("Question", gateObject, {820, 120}, {0, 260}, "How old are you?", theme::kTitleSize);
    gate->ageTxt = Label("AgeText", gateObject, {300, 120}, {0, 110}, "- -", theme::kTitleSize);
    auto* slider = SliderOn("AgeSlider", gateObject, {760, 60}, {0, -40});
    // The range is set before the listener is added: a value change at this point would call
    // SetAgeText while the gate has no slider yet. With whole numbers from 0 to 65 there are 66
    // choices, and anyone older than 65 can pick no more than 65.
    slider->SetMinValue(0);
    slider->SetMaxValue(65);
    slider->SetWholeNumbers(true);
    // The new value is ignored because SetAgeText takes no argument; the gate has its own pointer
    // to the slider. Capturing the plain `gate` pointer is enough, as the slider is a child of the
    // gate's object and goes when it goes.
    slider->onValueChanged.AddListener(engine::Delegate<void(float)>([gate](float) { gate->SetAgeText(); }));
    gate->ageSlider = slider;
    auto* ok = ButtonOn("OkButton", gateObject, {0, -260}, "OK");
    ok->onClick.AddListener(engine::Delegate<void()>::Bind<&AgeGate::SetAge>(gate));
    // A Ref instead of a plain pointer, tested before use, so a click that comes after the gate is
    // destroyed does nothing. This listener is added after SetAge, so the age is taken while the
    // gate is still active.
    engine::Ref<GameObject> gateRef = gateObject;
    ok->onClick.AddListener(engine::Delegate<void()>([gateRef] {
        if (gateRef) gateRef->SetActive(false);
    }));
    gate->okButton = ok->gameObject();
    ok->gameObject()->SetActive(false);
    gateObject->SetActive(false);

    // The target is given by name here, whereas the studio splash gives an index; both must match
    // what Register passed to the scene manager. The loader takes the gate as an object but the
    // popup as its component.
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
    GameObject* canvas = ScreenCanvas("TitleCanvas", nullptr, 20);
    ui_build_parts::EnsureEventSystem();
    ImageOn(Cover("Background", canvas), theme::kSunrise);
    Label("GameTitle", canvas, {900, 200}, {0, 120}, "Sunny Acre", theme::kTitleSize * 2);

    // The language choice: a flag per shipped language and the list of every language.
    GameObject* languages = Element("Languages", canvas, {700, 300}, {0, -280});
    // Flags are 240 apart and centred for two: "en" at -120 and "es" at 120. A third would land at
    // 360 with its right edge at 440, past the 350 that is half the width of the parent, so adding
    // a language means moving this start too.
    float x = -120.0f;
    for (const char* code : {"en", "es"}) {
        GameObject* flag = Element(std::string("Language_") + code, languages, {160, 96}, {x, 80});
        auto* image = ImageOn(flag, theme::kPaper);
        std::string letters(code);
        // Shifts each letter from lower to upper case, "en" to "EN". It holds for plain a to z
        // only; a dash or a capital in a code would come out as some other character.
        for (char& c : letters) c = static_cast<char>(c - 'a' + 'A');
        Caption(flag, letters);
        auto* button = flag->AddComponent<Lexicana::LanguageButton>();
        button->language = code;
        button->flag = image;
        x += 240.0f;
    }
    GameObject* list = Element("LanguageDropdown", languages, {480, 96}, {0, -70});
    auto* listImage = ImageOn(list, theme::kButtonQuiet);
    auto* dropdown = list->AddComponent<engine::ui::Dropdown>();
    dropdown->SetTargetGraphic(listImage);
    dropdown->SetCaptionText(Caption(list, ""));
    list->AddComponent<Lexicana::LanguageDropdown>()->dropdown = dropdown;

    auto* manager = canvas->AddComponent<SplashscreenManager>();
    manager->GameSceneName = std::string(Game);
    auto* animator = canvas->AddComponent<engine::anim::Animator>();
    // Both handlers are due at the same moment, so their order in the list is what places
    // OnFinishAnimation ahead of OnFinishSplashscreenAnimation.
    animator->SetController(OneShot(
        "Title", TitleAnimationTime,
        {{TitleAnimationTime, "OnFinishAnimation"}, {TitleAnimationTime, "OnFinishSplashscreenAnimation"}}));
}

// Builds the scene from the camera outwards. The steps are not free to move: the tutorial needs
// the camera's drag component, the windows need the interface canvas, the purchases need the hub,
// and the guidance comes after everything it points at.
void GameScenes::BuildGame() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    // Must be set before BuildFarmCamera, which copies the size into the farm view, the sale area
    // view and the camera scaler. Set afterwards, those copies would keep the earlier value.
    camera->SetOrthographicSize(8.0f);
    FarmSceneBuilders::BuildFarmCamera(cameraObject);

    // The one finger selector of the world: a tap selects the nearest object under it. A second
    // one would pass the same tap on to whatever lies beneath once the first has handled it.
    GameObject::Create("SelectByFinger")->AddComponent<engine::input::SelectByFinger>();

    GameObject* game = GameObject::Create("GameInitializer");
    game->AddComponent<GameInitializer>();
    // Steps the game's interval timers (a crop's growth polls on one).
    GameObject::Create("TimersManager")->AddComponent<SunnyAcre::TimerManager::TimersManager>();

    // The DragCamera fetched here is added by BuildFarmCamera, so this lookup finds it only after
    // that call.
    GameObject* tutorial =
        TutorialBuilders::BuildTutorial(cameraObject->GetComponent<engine::input::DragCamera>());
    // Kept in a local because the purchase builder further down is handed the same hub.
    Nimbo* hub = HubBuilders::BuildHub();

    // The sound controller asks the tutorial's finished node at its start.
    GameObject* sound = GameObject::Create("AudioController");
    sound->AddComponent<TesseraFramework::MusicController>();
    sound->AddComponent<TesseraFramework::AudioController>();
    // The game's clips, so the main music has something to play.
    engine::audio::MusicPlayer::Instance()->LoadPlaylist("Playlist");

    // Every window added below is listed with the MenuController on this canvas. Several calls
    // dereference that component directly, so the canvas has to come with one and has to be built
    // before them.
    GameObject* ui = InterfaceBuilders::BuildInterfaceCanvas();
    auto* window = ui_build_parts::WindowObject<DeleteDataUI>("DeleteData", ui->transform());
    GameObject* deleteData = window->gameObject();
    StretchChild(deleteData->transform());
    ImageOn(deleteData, theme::kPaper);
    Label("Message", deleteData, {820, 300}, {0, 100}, "Your data has been deleted.");
    auto* accept = ButtonOn("AcceptButton", deleteData, {0, -250}, "OK");
    accept->onClick.AddListener(engine::Delegate<void()>::Bind<&DeleteDataUI::AcceptAndGiverRewards>(window));
    // Building the window does not make it known to the controller; this entry does. The other
    // window builders get the controller, or the canvas that carries it, so they can do the same.
    ui->GetComponent<TesseraFramework::MenuController>()->menuWindows.emplace_back(window);
    FarmSceneBuilders::BuildFarmWindows(ui);
    SellingBuilders::AddWindows(*ui->GetComponent<TesseraFramework::MenuController>());
    StoreBuilders::AddStoreWindows(*ui->GetComponent<TesseraFramework::MenuController>());
    StoreWindowBuilders::AddWindows(*ui->GetComponent<TesseraFramework::MenuController>());
    StoreBuilders::CreatePools();
    // The barn: the tree harvests, the customers' orders and the sale box ask it for room.
    EconomyBuilders::BuildStorageManager();
    EconomyBuilders::AddStorageWindows(*ui->GetComponent<TesseraFramework::MenuController>());
    EconomyBuilders::CreatePools();
    StoreBuilders::BuildStoreManagers();
    StoreBuilders::InstallGameHooks();
    CustomerBuilders::BuildGameScenePart(ui);
    ProfileBuilders::BuildGameScenePart(ui);

    FarmObjectBuilders::BuildGameScenePart(ui);
    PromoBuilders::BuildGameSceneObjects(ui->transform());
    // The heads-up display is built inside the argument, and the object it returns becomes the
    // parent of the camera buttons. Dropping this call would therefore lose the whole display and
    // not just the two buttons.
    FarmSceneBuilders::BuildMoveCameraButtons(HudBuilders::BuildHud(*ui));
    InterfaceBuilders::BuildPopupCanvas();
    InterfaceBuilders::BuildParticleCanvas();
    InterfaceBuilders::CreatePayoutParticlePools();
    InterfaceBuilders::CreateFloatingTextPool();
    SellingBuilders::BuildObjects();
    PurchaseBuilders::BuildGameScenePart(ui, hub);
    QaBuilders::BuildTouchOverlay();
    BuildTracking();
    // What shows the way on each step, once everything it points at is built.
    TutorialGuideBuilders::BuildGuidance(tutorial, ui);
    // The farm world is its own scene, laid under the game scene once it is built.
    engine::SceneManager::LoadSceneAsync(std::string(GameFarm), engine::LoadSceneMode::Additive);
}

void GameScenes::BuildTracking() {
    // Counts the session (the first one reports "GameStart") and reports the first load of the
    // game scene; each once per run, however often the scene is built again.
    GameObject* tracking = GameObject::Create("Tracking");
    tracking->AddComponent<SessionTracking>();
    // The sender carries the event's name, and LoadMainSceneTracking only gets a pointer to it.
    // The name is set before the sender is handed over, so the tracker does not receive one
    // without a name.
    auto* sender = tracking->AddComponent<SenderEvent>();
    sender->eventName = std::string(GameSceneLoadedFlag);
    tracking->AddComponent<LoadMainSceneTracking>()->eventSender = sender;
}

void GameScenes::BuildGameFarm() {
    // The farm scene's centre waits for the core managers on its own.
    GameObject* farm = FarmSceneBuilders::BuildFarm();
    // BuildFarm returns the farm complete and already active, with every cell locked. The areas
    // come next because they are laid over those cells.
    FarmObjectBuilders::BuildFarmAreas(farm);
    FarmObjectBuilders::BuildSceneCentreFeedbacks(farm);
    // The tutorial is built with the game scene and not here, so it is looked up by name. That
    // works because this scene is loaded additively, which leaves the game scene and its objects
    // in place.
    FarmObjectBuilders::BuildTutorialFurnitureMarks(farm, GameObject::Find("Tutorial"));
    ProfileBuilders::BuildFarmAvatar(farm != nullptr ? farm->transform() : nullptr);
}
