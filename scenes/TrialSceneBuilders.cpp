/*
 * Builds a test scene in code: a canvas with a two-column board of buttons, each of which calls
 * one method of a test or sample component. Registration is a separate step from building: when QA
 * settings are enabled, the popup templates and the scene's build function are registered, and the
 * objects are made only when that function runs. The build creates the camera and the hub first,
 * then the canvas, the components and their buttons. The time panel comes after the buttons
 * because its height on the screen depends on how many rows they filled.
 */
#include "scenes/TrialSceneBuilders.h"

#include <functional>
#include <string>

#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Transform.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "qa/codes/QaSettings.h"
#include "qa/debug/ManagersTest.h"
#include "qa/debug/TimeDebug.h"
#include "qa/debug/TrialSamples.h"
#include "scenes/HubBuilders.h"
#include "scenes/QaBuilders.h"
#include "scenes/Theme.h"
#include "scenes/UiBuildParts.h"

namespace {

using engine::GameObject;
using engine::ui::RectTransform;
using ui_build_parts::Element;

// Adds a centred text element under the parent and returns it, so that callers can hand it to a
// component as its clock, feedback line or input text.
engine::ui::Text* Label(const std::string& name, GameObject* parent, engine::Vector2 size,
                        engine::Vector2 position, const std::string& text) {
    auto* label = Element(name, parent, size, position)->AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->SetFontSize(theme::kSmallSize);
    label->SetColor(theme::kInk);  // every label of the board sits on a light button or panel
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    return label;
}

// The board lays its buttons out in two columns from the top.
class Board {
public:
    // Keeps only the canvas pointer and a row and column cursor, so a board can be a local
    // variable of the build. The buttons belong to the canvas and outlast it.
    explicit Board(GameObject* canvas) : canvas_(canvas) {}

    // Places the button at the cursor, then moves the cursor on, so the order of calls is the
    // order on screen. Rows are 84 apart for buttons 72 high, which leaves 12 between them. The
    // third button, for example, has row 1 and column 0 and lands at x -265, y 776.
    engine::ui::Button* Add(const std::string& caption, std::function<void()> action) {
        const float x = column_ == 0 ? -265.0f : 265.0f;
        const float y = 860.0f - 84.0f * static_cast<float>(row_);
        GameObject* go = Element(caption, canvas_, {500, 72}, {x, y});
        go->AddComponent<engine::ui::Image>();
        auto* button = go->AddComponent<engine::ui::Button>();
        // The label is the button's first child, and the scene build fetches the video button's
        // title as child 0. Anything added to the button before it would break that lookup.
        Label("Text", go, {480, 64}, {0, 0}, caption);
        button->onClick.AddListener(engine::Delegate<void()>::Bind(button, std::move(action)));
        // The row advances only after its second button, so a row may stay half filled.
        if (++column_ == 2) {
            column_ = 0;
            ++row_;
        }
        return button;
    }
    // Height of the first row with no button in it. A half-filled row counts as used: after three
    // buttons row_ is 1 and column_ is 1, after four they are 2 and 0, and both give 860 - 84 * 2
    // = 692.
    float NextRowY() const { return 860.0f - 84.0f * static_cast<float>(row_ + (column_ == 0 ? 0 : 1)); }

private:
    GameObject* canvas_;
    int row_ = 0;
    int column_ = 0;
};

// Builds the clock, its toggle and the hour shift field, and wires them into one TimeDebug
// component. The panel sits 80 below the given y because it is much taller than a button row.
void BuildTimePanel(GameObject* canvas, float y) {
    GameObject* panel = Element("TimeDebug", canvas, {1040, 220}, {0, y - 80});
    panel->AddComponent<engine::ui::Image>()->SetColor(theme::kButtonQuiet);
    auto* debug = panel->AddComponent<TimeDebug>();
    debug->DateTimeUI = Label("Clock", panel, {1000, 60}, {0, 60}, "");
    auto* toggleObject = Element("ShowClock", panel, {60, 60}, {-460, -40});
    toggleObject->AddComponent<engine::ui::Image>();
    debug->checkTimer = toggleObject->AddComponent<engine::ui::Toggle>();
    auto* fieldObject = Element("Hours", panel, {300, 70}, {-100, -40});
    fieldObject->AddComponent<engine::ui::Image>();
    auto* field = fieldObject->AddComponent<engine::ui::InputField>();
    field->SetTextComponent(Label("Text", fieldObject, {280, 60}, {0, 0}, ""));
    // Restricts the field to whole numbers, as its text is meant as a count of hours.
    field->SetContentType(engine::ui::InputField::ContentType::IntegerNumber);
    debug->OverwritenHours = field;
    auto* applyObject = Element("ApplyHours", panel, {300, 70}, {300, -40});
    applyObject->AddComponent<engine::ui::Image>();
    auto* apply = applyObject->AddComponent<engine::ui::Button>();
    Label("Text", applyObject, {280, 60}, {0, 0}, "Shift hours");
    apply->onClick.AddListener(engine::Delegate<void()>::Bind<&TimeDebug::OverwriteHours>(debug));
}

}  // namespace

// Registers a builder for each popup path; the lambdas run later, on the root object they are
// given.
void TrialSceneBuilders::RegisterTemplates() {
    // The part after "Popups/" must stay equal to the name that the "Alert by name" button passes.
    engine::Resources::RegisterTemplate("Popups/LanguageModalPopup", [](GameObject& root) {
        HubBuilders::BuildModalPopup(root, "Language", "The language popup of the trial scene.", "OK", false);
    });
    // The kinds asked for without a name come from templates named after the kind.
    engine::Resources::RegisterTemplate("Popups/ModalPopup", [](GameObject& root) {
        HubBuilders::BuildModalPopup(root, "", "", "OK", false);
    });
    engine::Resources::RegisterTemplate("Popups/ConfirmationPopup", [](GameObject& root) {
        HubBuilders::BuildConfirmationPopup(root, "", "", "Yes", "No");
    });
    // Its last part is likewise the name passed by the "General popup" button.
    engine::Resources::RegisterTemplate("Popups/GeneralPopup", [](GameObject& root) {
        HubBuilders::BuildModalPopup(root, "General", "A popup with a close button.", "OK", true);
    });
}

// With QA settings disabled it returns before registering anything, so neither the scene nor these
// popup templates are registered from here.
void TrialSceneBuilders::Register() {
    if (!DuvorOvudoreva::Cheats::QaSettings::Enabled()) return;
    RegisterTemplates();
    // The build function is handed over here, not called.
    engine::SceneManager::Register(kSceneName, kBuildIndex,
                                   std::function<void()>(&TrialSceneBuilders::Build));
}

// Creates the whole scene from nothing. The button actions capture raw pointers to components
// whose objects sit under the same canvas as the buttons, so a component must not be destroyed
// while its buttons can still be pressed.
void TrialSceneBuilders::Build() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    HubBuilders::BuildHub();

    GameObject* canvas = ui_build_parts::ScreenCanvas("TrialCanvas", nullptr, 0);
    ui_build_parts::EnsureEventSystem();

    GameObject* board = GameObject::Create("ManagersTest", canvas->transform());
    RectTransform::Ensure(board);
    auto* managers = board->AddComponent<ManagersTest>();
    Board buttons(canvas);
    managers->videoAdButton =
        buttons.Add("Rewarded video", [managers] { managers->ShowVideoAd("rewardedVideo"); });
    // Child 0 is the label that the board gave the button, so the component can reach the caption.
    managers->videoAdTitle =
        managers->videoAdButton->transform()->GetChild(0)->gameObject()->GetComponent<engine::ui::Text>();
    buttons.Add("Interstitial", [managers] { managers->ShowInterstitial(); });
    buttons.Add("Offerwall", [managers] { managers->ShowOfferwall(); });
    managers->surveyButton = buttons.Add("Survey wall", [managers] { managers->ShowSurveyWall(); });
    // Added after the button's own label, so the label keeps its place as the first child.
    GameObject* hot = Element("HotSurvey", managers->surveyButton->gameObject(), {60, 60}, {220, 20});
    hot->AddComponent<engine::ui::Image>()->SetColor(theme::kWarning);
    managers->hotSurveyTag = hot;
    buttons.Add("Rate me", [managers] { managers->CallRateMePopup(); });
    buttons.Add("Notification in 30 s", [managers] { managers->CallNotification(); });
    buttons.Add("Screenshot", [managers] { managers->TakeScreenshoot(); });
    buttons.Add("Screenshot of an area", [managers] { managers->TakePortionShoot(); });
    buttons.Add("Second camera shot", [managers] { managers->TakeSecondCameraShoot(); });
    buttons.Add("Tabby sound", [managers] { managers->TestAudioManager(); });
    buttons.Add("Play music", [managers] { managers->PlayBGM("GameMusic"); });
    buttons.Add("Stop music", [managers] { managers->StopAll(); });
    buttons.Add("Adaptive layer 1", [managers] { managers->PlayAdaptiveSoundOne(); });
    buttons.Add("Adaptive layer 2", [managers] { managers->PlayAdaptiveTwo(); });
    buttons.Add("Simple alert", [managers] { managers->OpenSimpleAlert(); });
    buttons.Add("Alert by name", [managers] { managers->OpenAlertByName("LanguageModalPopup"); });
    buttons.Add("Confirm alert", [managers] { managers->OpenConfirmAlert(); });
    buttons.Add("General popup", [managers] { managers->OpenGeneralPopup("GeneralPopup"); });
    buttons.Add("Store country", [managers] { managers->GetCountry(); });
    buttons.Add("Pointers on", [managers] { managers->TestPointers(true); });
    buttons.Add("Pointers off", [managers] { managers->TestPointers(false); });
    buttons.Add("Login event", [managers] { managers->LogLoginEvent(); });
    buttons.Add("Coin particles", [managers] { managers->TestSpawnParticles(); });
    buttons.Add("Item 2 + 1", [managers] { managers->TestSaveManagerOnItem(); });

    // The samples of the framework's services.
    GameObject* samples = GameObject::Create("Samples", canvas->transform());
    RectTransform::Ensure(samples);
    auto* time = samples->AddComponent<TimeTest>();
    // The two feedback labels have fixed heights, while the time panel moves down 84 with each new
    // row of buttons. Adding rows brings the panel closer to them.
    time->feedback = Label("TimeFeedback", canvas, {1000, 50}, {0, -820}, "");
    buttons.Add("Timer in 5 s", [time] { time->SetTimer(); });
    buttons.Add("Current day block", [time] { time->GetCurrentBlock(); });
    auto* ads = samples->AddComponent<AdsExample>();
    ads->feedback = Label("AdsFeedback", canvas, {1000, 50}, {0, -880}, "");
    buttons.Add("Ads sample video", [ads] { ads->CallRewardedVideo(); });
    auto* wallet = samples->AddComponent<CurrencyTest>();
    buttons.Add("Coins + 5", [wallet] { wallet->AddCoins(); });
    buttons.Add("Coins - 1", [wallet] { wallet->RemoveCoins(); });
    auto* languages = samples->AddComponent<LocalizationTest>();
    buttons.Add("Spanish", [languages] { languages->ChangeToSpanish(); });
    buttons.Add("English", [languages] { languages->ChangeToEnglish(); });

    // Must follow the last button added. The 31 buttons fill 15 rows and half of the next, so the
    // next free row is at 860 - 84 * 16 = -484 and the panel lands at -564.
    BuildTimePanel(canvas, buttons.NextRowY());
    QaBuilders::BuildTouchOverlay();
}
