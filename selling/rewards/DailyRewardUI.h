#pragma once

#include <memory>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Ref.h"
#include "presentation/windows/MenuWindow.h"
#include "selling/rewards/DailyRewardButton.h"

class DailyRewardController;

// The window "DailyReward": the week's days, today's one claimable until it is claimed.
class DailyRewardUI : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* kWindowId = "DailyReward";

    std::vector<engine::Ref<DailyRewardButton>> rewardButtons;
    std::shared_ptr<engine::Sprite> coinSprite;
    std::shared_ptr<engine::Sprite> gemSprite;
    std::shared_ptr<engine::Sprite> seedSprite;
    std::shared_ptr<engine::Sprite> furniSprite;
    engine::Vector2 sizeButtonSelected{130.0f, 200.0f};
    engine::Ref<DailyRewardController> dailyRewardController;

    void Show(float animationTime, TesseraFramework::UITransitionType animationType, float showDelay,
              Callback OnComplete = {}) override;
    void SetRewardButtons();

protected:
    // The window sets itself up at its first showing, not when it wakes.
    void Awake() override {}
    void Start() override {}
};
