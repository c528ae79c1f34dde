/*
 * Declares a daily reward day's button: its picture, amount text, collected mark and size, with
 * the two flags that EnableButton sets from its arguments.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/base/DateTime.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One day of the daily reward window.
class DailyRewardButton : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Image> rewardImage;
    engine::Ref<engine::ui::Text> rewardAmountText;
    engine::DayOfWeek dayButton = engine::DayOfWeek::Sunday;
    engine::Ref<engine::GameObject> collectedImage;
    // Size used for days other than today; HandleSizeButton takes today's size from its caller.
    float commonWidth = 105.0f;
    float commonHight = 165.0f;
    engine::Ref<engine::ui::Button> rewardButton;
    // While false, ClaimReward ignores the click.
    bool canBeClaimed = false;
    // The opposite of the enabled argument last given to EnableButton.
    bool wasClaim = false;

    void SetData(std::shared_ptr<engine::Sprite> rewardSprite, const std::string& rewardAmount,
                 const std::string& typeReward);
    void EnableButton(bool enabled, bool claimable);
    void HandleSizeButton(bool isTodayReward, float width, float height);
    // The button's click.
    void ClaimReward();

protected:
    void Start() override;
};
