/*
 * Builds the settings window and the button that opens it. BuildSettingsPanel makes the rows with
 * the helpers above it, places them in one table and adds the window to the menu controller's
 * list. The opening button knows the window just by kWindowId, so the two can be built in either
 * order. Rows whose components need pointers are built inactive and switched on once those are
 * set, so the components do not wake half wired. The words are fetched while building, so a later
 * change of language does not reach them by itself.
 */
#include "scenes/SettingsPanelBuilders.h"

#include <string>

#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/localisation/Localization.h"
#include "presentation/windows/MenuButton.h"
#include "presentation/windows/MenuController.h"
#include "presentation/windows/MenuWindow.h"
#include "qa/codes/PasswordController.h"
#include "scenes/PromoBuilders.h"
#include "scenes/Theme.h"
#include "scenes/UiBuildParts.h"
#include "services/notifications/ToggleNotifications.h"
#include "services/sharing/ContactHelp.h"
#include "services/sharing/ShareManager.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;
using namespace ui_build_parts::anchors;
using ui_build_parts::Caption;
using ui_build_parts::Child;
using ui_build_parts::Label;
using ui_build_parts::PinAll;
using ui_build_parts::PinChild;
using ui_build_parts::StretchChild;

namespace {

// The rows take 1520 of the 1720 height: the last one, "MoreGames", starts 1060 below the top and
// is 460 high.
constexpr float kPanelWidth = 960.0f;
constexpr float kPanelHeight = 1720.0f;
constexpr float kRowWidth = kPanelWidth - 2 * theme::kMargin;
constexpr engine::Vector2 kWideButton{600, 110};

// Two functions share this name. This one turns a key into its text; the one below puts text on a
// label. A call such as Words(Label(...), Words("KEY")) uses both, the inner one first.
std::string Words(const char* key) { return Lexicana::Localization::Get(key); }

// Takes the label out of raycasts, so words lying on a button, switch or input field do not take
// its taps. Returns the same label, so that calls can be chained.
ui::Text* Words(ui::Text* text, const std::string& words, float size = theme::kBodySize) {
    text->SetText(words);
    text->SetFontSize(size);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    return text;
}

// Makes a captioned button but does not place it: the caller has to list it by name in its own
// table.
ui::Button* ButtonRow(const char* name, Transform* parent, const std::string& words,
                      engine::Delegate<void()> onClick, engine::Color face = theme::kButton) {
    GameObject* go = Child(name, parent);
    go->AddComponent<ui::Image>()->SetColor(face);
    auto* button = go->AddComponent<ui::Button>();
    button->onClick.AddListener(std::move(onClick));
    Caption(go, words);
    return button;
}

void BuildNotificationsRow(Transform* panel) {
    GameObject* row = Child("Notifications", panel);
    // Inactive until the end of the function, so that ToggleNotifications finds both of its words
    // when it wakes.
    row->SetActive(false);
    row->AddComponent<ui::Image>()->SetColor(theme::kPaperDeep);
    Words(Label("Title", row->transform()), Words("SETTINGS_NOTIFICATIONS"));
    // The switch: its box takes the tap, the check mark and the word inside show the state.
    GameObject* box = Child("Switch", row->transform());
    box->AddComponent<ui::Image>()->SetColor(theme::kButtonQuiet);
    auto* check = Child("Check", box->transform())->AddComponent<ui::Image>();
    check->SetColor(theme::kButton);
    check->SetRaycastTarget(false);
    StretchChild(check->transform());
    // The toggle sits on the row, but its target graphic is the box inside it and its check mark
    // is a child of that box.
    auto* toggle = row->AddComponent<ui::Toggle>();
    toggle->SetTargetGraphic(box->GetComponent<ui::Image>());
    toggle->SetGraphic(check);
    auto* status = row->AddComponent<ToggleNotifications>();
    // Both words are stretched over the same box, so the status component holds the two objects
    // and can switch between them.
    status->statusOn = Words(Label("On", box->transform()), Words("SETTINGS_ON"))->gameObject();
    status->statusOff = Words(Label("Off", box->transform()), Words("SETTINGS_OFF"))->gameObject();
    StretchChild(status->statusOn->transform());
    StretchChild(status->statusOff->transform());
    PinAll(row->transform(), {
                                 {"Title", {0, 0.5f}, {theme::kMargin, 0}, {460, 100}},
                                 {"Switch", {1, 0.5f}, {-theme::kMargin, 0}, {260, 90}},
                             });
    row->SetActive(true);
}

// Builds the two contact buttons and the two lines for user and version. Those lines start blank,
// and ContactHelp holds pointers to them to fill in.
void BuildSupportRows(Transform* panel) {
    GameObject* support = Child("Support", panel);
    support->SetActive(false);
    auto* help = support->AddComponent<ContactHelp>();
    help->userIDText = Words(Label("UserID", support->transform()), "", theme::kSmallSize);
    help->gameVersionText = Words(Label("Version", support->transform()), "", theme::kSmallSize);
    ButtonRow("Mail", support->transform(), Words("SETTINGS_CONTACT"),
              engine::Delegate<void()>::Bind<&ContactHelp::SendEmail>(help));
    auto* website = support->AddComponent<GoToWebsite>();
    // Read once while building and copied into the click action, so a setting changed afterwards
    // does not affect this button.
    const std::string url = engine::Settings::GetString(SettingsPanelBuilders::kWebsiteSetting, "");
    ButtonRow("Website", support->transform(), Words("SETTINGS_WEBSITE"),
              engine::Delegate<void()>::Bind(website, [website, url] { website->Go_to_website(url); }));
    // Offsets run down from the top of the block. The last line starts at 320 and is 50 high, so
    // it ends at 370, inside the 380 given to "Support" in the panel's table.
    PinAll(support->transform(), {
                                     {"Website", kTop, {0, 0}, kWideButton},
                                     {"Mail", kTop, {0, -140}, kWideButton},
                                     {"UserID", kTop, {0, -270}, {kRowWidth, 50}},
                                     {"Version", kTop, {0, -320}, {kRowWidth, 50}},
                                 });
    support->SetActive(true);
}

// The code-entry field: promo codes in every build; in a QA build also the local debug codes.
void BuildCodeRow(Transform* panel) {
    GameObject* row = Child("Code", panel);
    row->SetActive(false);
    GameObject* fieldObject = Child("Field", row->transform());
    fieldObject->AddComponent<ui::Image>()->SetColor(theme::kButtonQuiet);
    auto* field = fieldObject->AddComponent<ui::InputField>();
    auto* typed = Words(Label("Text", fieldObject->transform()), "");
    StretchChild(typed->transform());
    // The field needs to be told which label shows the typed text and which one the hint, as both
    // are plain children.
    field->SetTextComponent(typed);
    auto* hint = Words(Label("Hint", fieldObject->transform(), theme::kInkSoft), Words("SETTINGS_CODE_HINT"));
    StretchChild(hint->transform());
    field->SetPlaceholder(hint);
    // Made without a click action; the button is handed to the password controller below instead,
    // together with the field.
    auto* redeem = ButtonRow("Redeem", row->transform(), Words("SETTINGS_REDEEM"), {});
    auto* codes = row->AddComponent<DuvorOvudoreva::Cheats::PasswordController>();
    codes->_inputField = field;
    codes->_acceptButton = redeem;
    // Field and button hang on opposite edges and need 540 + 300 = 840 together. The row is 960
    // less two margins less 40, so margins of up to 40 keep them apart.
    PinAll(row->transform(), {
                                 {"Field", {0, 0.5f}, {0, 0}, {540, 110}},
                                 {"Redeem", {1, 0.5f}, {0, 0}, {300, 110}},
                             });
    row->SetActive(true);
}

// The table below finds the two promo rows by name, so "MoreGamesRow" and "CrossPromoStrip" must
// match the names PromoBuilders gives them.
void BuildMoreGames(Transform* panel) {
    GameObject* moreGames = Child("MoreGames", panel);
    Words(Label("Title", moreGames->transform()), Words("SETTINGS_MORE_GAMES"));
    PromoBuilders::BuildMoreGamesRow(moreGames->transform());
    PromoBuilders::BuildStrip(moreGames->transform());
    PinAll(moreGames->transform(), {
                                       {"Title", kTop, {0, 0}, {kRowWidth, 70}},
                                       {"MoreGamesRow", kTop, {0, -80}, {kRowWidth, 200}},
                                       {"CrossPromoStrip", kTop, {0, -300}, {kRowWidth, 150}},
                                   });
}

}  // namespace

// Builds the panel under the parent and returns its root, left active. Hiding it until it is asked
// for is not done here.
GameObject* SettingsPanelBuilders::BuildSettingsPanel(Transform* parent) {
    GameObject* go = Child(kPanelName, parent);
    go->SetActive(false);
    StretchChild(go->transform());
    go->AddComponent<ui::CanvasGroup>();
    // The veil over the farm takes the taps that miss the panel.
    go->AddComponent<ui::Image>()->SetColor(theme::kDim);
    auto* window = go->AddComponent<TesseraFramework::MenuWindow>();
    window->ID = kWindowId;

    GameObject* panel = Child("Panel", go->transform());
    panel->AddComponent<ui::Image>()->SetColor(theme::kPaper);
    Transform* p = panel->transform();
    Words(Label("Title", p), Words("SETTINGS_TITLE"), theme::kTitleSize);
    // The controller is looked up at the moment of the click, so the panel keeps no pointer to it,
    // and the click does nothing if there is none.
    ButtonRow("Close", p, Words("BUTTON_CLOSE"), engine::Delegate<void()>([] {
                  if (auto* menus = TesseraFramework::MenuController::Instance()) menus->GoBack(-1.0f);
              }),
              theme::kButtonQuiet);
    BuildNotificationsRow(p);
    ButtonRow("Share", p, Words("SETTINGS_SHARE"), engine::Delegate<void()>([] {
                  // The instance is tested before the share service is asked for, as the service
                  // is reached through it. If either is absent the tap does nothing.
                  if (Nimbo::Instance() == nullptr) return;
                  if (ShareManager* share = Nimbo::Share()) share->TakeFullScreenshoot();
              }));
    BuildSupportRows(p);
    BuildCodeRow(p);
    BuildMoreGames(p);
    // Placed after all rows exist, because the paths are looked up from the window's root. Each
    // row must start below the end of the one above: "Support" ends at 490 + 380 = 870 and "Code"
    // starts at 900.
    PinAll(go->transform(), {
                                {"Panel", kCentre, {0, 0}, {kPanelWidth, kPanelHeight}},
                                {"Panel/Title", kTop, {0, -40}, {560, 100}},
                                {"Panel/Close", kTopRight, {-theme::kMargin, -40}, {200, 100}},
                                {"Panel/Notifications", kTop, {0, -180}, {kRowWidth, 130}},
                                {"Panel/Share", kTop, {0, -350}, kWideButton},
                                {"Panel/Support", kTop, {0, -490}, {kRowWidth, 380}},
                                {"Panel/Code", kTop, {0, -900}, {kRowWidth - 40, 110}},
                                {"Panel/MoreGames", kTop, {0, -1060}, {kRowWidth, 460}},
                            });
    // Looks at the parent object itself. Without a controller there the panel is still built and
    // returned, but it is in no menu list, so opening it by its ID is up to the caller to arrange.
    if (auto* controller = parent->GetComponent<TesseraFramework::MenuController>())
        controller->menuWindows.emplace_back(window);
    go->SetActive(true);
    return go;
}

GameObject* SettingsPanelBuilders::BuildSettingsButton(Transform* parent) {
    GameObject* go = Child("SettingsButton", parent);
    go->AddComponent<ui::Image>()->SetColor(theme::kButtonQuiet);
    auto* opener = go->AddComponent<TesseraFramework::MenuButton>();
    // The same ID the panel's window carries; this is the whole link between the button and the
    // window.
    opener->windowID = kWindowId;
    go->AddComponent<ui::Button>()->onClick.AddListener(
        engine::Delegate<void()>::Bind<&TesseraFramework::UIButton::OnButtonClick>(opener));
    Caption(go, Words("SETTINGS_TITLE"));
    return go;
}
