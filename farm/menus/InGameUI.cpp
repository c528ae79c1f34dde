#include "farm/menus/InGameUI.h"

#include "engine/base/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenShortcuts.h"
#include "farm/tilemap/FarmObjectBuilder.h"

namespace {

const char* TypeName(GameplayFloatingButtonType type) {
    switch (type) {
        case GameplayFloatingButtonType::PlowTheLand:
            return "PlowTheLand";
        case GameplayFloatingButtonType::InventoryButton:
            return "InventoryButton";
        case GameplayFloatingButtonType::Watering:
            return "Watering";
        case GameplayFloatingButtonType::Harvesting:
            return "Harvesting";
    }
    return "Unknown";
}

}  // namespace

void InGameUI::Start() {
    myCanvasGroup = gameObject()->GetComponent<engine::ui::CanvasGroup>();
    ListenToBuilder();
}

void InGameUI::Update() { ListenToBuilder(); }

void InGameUI::ListenToBuilder() {
    if (listens_) return;
    if (FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance()) {
        builder->OnStartMovingObject += engine::Delegate<void()>::Bind<&InGameUI::FadeOut>(this);
        builder->OnStopMovingObject += engine::Delegate<void()>::Bind<&InGameUI::FadeIn>(this);
        listens_ = true;
    }
}

void InGameUI::OnDestroy() {
    if (!listens_) return;
    if (FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance()) {
        builder->OnStartMovingObject -= engine::Delegate<void()>::Bind<&InGameUI::FadeOut>(this);
        builder->OnStopMovingObject -= engine::Delegate<void()>::Bind<&InGameUI::FadeIn>(this);
    }
}

void InGameUI::FadeOut() {
    if (engine::ui::CanvasGroup* group = myCanvasGroup.get()) {
        engine::tween::DOFade(group, 0.0f, 0.3f).SetEase(engine::tween::Ease::Linear);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
}

void InGameUI::FadeIn() {
    if (engine::ui::CanvasGroup* group = myCanvasGroup.get()) {
        engine::tween::DOFade(group, 1.0f, 0.3f).SetEase(engine::tween::Ease::Linear);
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
}

void GameplayFloatingButton::Initialize(GameplayFloatingButtonType type) {
    for (const auto& config : _floatingButtonConfigs) {
        if (config.type != type) continue;
        if (engine::SpriteRenderer* icon = MyIconRenderer.get()) icon->SetSprite(config.sprite);
        return;
    }
    engine::Debug::LogError(std::string("Cant find button config for type ") + TypeName(type));
}

void GameplayFloatingButton::HandleSelectEvent(engine::input::Finger* /*finger*/) { OnButtonClick.Invoke(); }
