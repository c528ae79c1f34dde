#include "scenes/SettingsPanelBuilders.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "presentation/hub/Nimbo.h"
#include "scenes/PromoBuilders.h"
#include "services/notifications/ToggleNotifications.h"
#include "services/sharing/ContactHelp.h"
#include "services/sharing/ShareManager.h"

namespace {

engine::GameObject* Row(const char* name, engine::Transform* parent) {
    auto* row = engine::GameObject::Create(name, parent);
    row->AddComponent<engine::ui::RectTransform>();
    return row;
}

engine::ui::Text* Text(const char* name, engine::Transform* parent, const std::string& text) {
    auto* go = Row(name, parent);
    auto* label = go->AddComponent<engine::ui::Text>();
    label->SetText(text);
    return label;
}

engine::ui::Button* ButtonRow(const char* name, engine::Transform* parent, const std::string& text,
                              engine::Delegate<void()> onClick) {
    auto* go = Row(name, parent);
    go->AddComponent<engine::ui::Image>();
    auto* button = go->AddComponent<engine::ui::Button>();
    button->onClick.AddListener(std::move(onClick));
    Text("Label", go->transform(), text);
    return button;
}

void BuildNotificationsRow(engine::Transform* parent) {
    auto* row = Row("Notifications", parent);
    row->SetActive(false);
    Text("Title", row->transform(), "Notifications");
    auto* check = Row("Check", row->transform());
    auto* checkImage = check->AddComponent<engine::ui::Image>();
    auto* toggle = row->AddComponent<engine::ui::Toggle>();
    toggle->SetGraphic(checkImage);
    auto* status = row->AddComponent<ToggleNotifications>();
    status->statusOn = Text("On", row->transform(), "On")->gameObject();
    status->statusOff = Text("Off", row->transform(), "Off")->gameObject();
    row->SetActive(true);
}

void BuildShareRow(engine::Transform* parent) {
    ButtonRow("Share", parent, "Share a picture", engine::Delegate<void()>([] {
                  if (Nimbo::Instance() == nullptr) return;
                  if (ShareManager* share = Nimbo::Share()) share->TakeFullScreenshoot();
              }));
}

void BuildSupportRow(engine::Transform* parent) {
    auto* row = Row("Support", parent);
    row->SetActive(false);
    auto* help = row->AddComponent<ContactHelp>();
    help->userIDText = Text("UserID", row->transform(), "");
    help->gameVersionText = Text("Version", row->transform(), "");
    ButtonRow("Mail", row->transform(), "Contact us",
              engine::Delegate<void()>::Bind<&ContactHelp::SendEmail>(help));
    row->SetActive(true);
}

}  // namespace

engine::GameObject* SettingsPanelBuilders::BuildSettingsPanel(engine::Transform* parent) {
    auto* panel = engine::GameObject::Create(kPanelName, parent);
    panel->SetActive(false);
    panel->AddComponent<engine::ui::RectTransform>();
    panel->AddComponent<engine::ui::CanvasGroup>();
    panel->AddComponent<engine::ui::Image>();

    auto* moreGames = engine::GameObject::Create("MoreGames", panel->transform());
    moreGames->AddComponent<engine::ui::RectTransform>();
    auto* title = engine::GameObject::Create("Title", moreGames->transform());
    title->AddComponent<engine::ui::RectTransform>();
    title->AddComponent<engine::ui::Text>()->SetText("More games");
    PromoBuilders::BuildMoreGamesRow(moreGames->transform());
    PromoBuilders::BuildStrip(moreGames->transform());

    BuildNotificationsRow(panel->transform());
    BuildShareRow(panel->transform());
    BuildSupportRow(panel->transform());
    return panel;
}
