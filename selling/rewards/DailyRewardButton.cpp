/*
 * Shows one day's reward and passes a click on to DailyRewardController. EnableButton stores
 * whether the day can be claimed, and ClaimReward reads that before it asks the controller to pay.
 */
#include "selling/rewards/DailyRewardButton.h"

#include "engine/ui/RectTransform.h"
#include "selling/rewards/DailyRewardController.h"

void DailyRewardButton::Start() {
    if (!rewardButton) rewardButton = GetComponent<engine::ui::Button>();
}

void DailyRewardButton::SetData(std::shared_ptr<engine::Sprite> rewardSprite, const std::string& rewardAmount,
                                const std::string& typeReward) {
    if (rewardImage) rewardImage->SetSprite(std::move(rewardSprite));
    if (rewardAmountText) rewardAmountText->SetText(typeReward + rewardAmount);
}

void DailyRewardButton::EnableButton(bool enabled, bool claimable) {
    wasClaim = !enabled;
    canBeClaimed = claimable;
    // Start may not have run yet, so the button is looked up here too.
    if (!rewardButton) rewardButton = GetComponent<engine::ui::Button>();
    if (engine::ui::Button* button = rewardButton.get()) {
        // Order matters: with both flags set the button goes off and then on, so it ends enabled;
        // with enabled alone it stays off.
        if (enabled) button->SetEnabled(false);
        if (claimable) button->SetEnabled(true);
        button->SetInteractable(enabled);
    }
    if (collectedImage) collectedImage->SetActive(!enabled);
}

void DailyRewardButton::HandleSizeButton(bool isTodayReward, float width, float height) {
    engine::ui::RectTransform* rect = engine::ui::RectTransform::Ensure(gameObject());
    rect->SetSizeDelta(isTodayReward ? engine::Vector2{width, height}
                                     : engine::Vector2{commonWidth, commonHight});
}

void DailyRewardButton::ClaimReward() {
    if (!canBeClaimed) return;
    // The button's own transform goes along as the starting point for the particles.
    if (DailyRewardController* controller = DailyRewardController::instance())
        controller->ClaimRewards(engine::ui::RectTransform::Ensure(gameObject()));
}
