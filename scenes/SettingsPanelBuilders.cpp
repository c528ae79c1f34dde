#include "scenes/SettingsPanelBuilders.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/PromoBuilders.h"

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
    return panel;
}
