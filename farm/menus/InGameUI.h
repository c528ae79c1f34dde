#pragma once

#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/input/Finger.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "farm/tilemap/SelectableItems.h"

// The main interface: fades away while something is dragged over the farm.
class InGameUI : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::CanvasGroup> myCanvasGroup;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ListenToBuilder();
    void FadeOut();
    void FadeIn();
    bool listens_ = false;
};

enum class GameplayFloatingButtonType : int32_t {
    PlowTheLand = 0,
    InventoryButton = 1,
    Watering = 2,
    Harvesting = 3
};

struct FloatingButtonConfigByType {
    GameplayFloatingButtonType type = GameplayFloatingButtonType::PlowTheLand;
    std::shared_ptr<engine::Sprite> sprite;
};

// A button standing in the world over the farm, with an icon for its purpose.
class GameplayFloatingButton : public SelectableItem {
public:
    engine::Event<void()> OnButtonClick;
    engine::Ref<engine::SpriteRenderer> MyIconRenderer;
    std::vector<FloatingButtonConfigByType> _floatingButtonConfigs;

    void Initialize(GameplayFloatingButtonType type);
    void HandleSelectEvent(engine::input::Finger* finger) override;
    void HandleDeselectEvent() override {}
};
