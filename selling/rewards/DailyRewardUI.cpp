/*
 * Fills the weekday buttons from the calendar and marks today's one. Show works in two passes: it
 * first writes picture and text into each button whose weekday has an entry, then SetRewardButtons
 * sets size and enabled state from today's entry and the saved claim. Without a controller the
 * window still opens, but its buttons stay untouched.
 */
#include "selling/rewards/DailyRewardUI.h"

#include <string>

#include "selling/rewards/DailyRewardController.h"

void DailyRewardUI::Show(float animationTime, TesseraFramework::UITransitionType animationType,
                         float showDelay, Callback OnComplete) {
    DailyRewardController* controller = DailyRewardController::instance();
    dailyRewardController = controller;
    // The check runs before the amounts are read below, so changes it makes to the entries are
    // what the buttons show.
    if (controller != nullptr) controller->CheckRewards();
    MenuWindow::Show(animationTime, animationType, showDelay, std::move(OnComplete));
    if (controller == nullptr || !controller->rewardsData) return;
    for (const auto& ref : rewardButtons) {
        DailyRewardButton* button = ref.get();
        if (button == nullptr) continue;
        for (const DailyReward& entry : controller->rewardsData->rewards) {
            // The first entry of the weekday wins, as the search ends after it. A button without
            // an entry keeps its old face.
            if (entry.dayOfTheWeek != button->dayButton) continue;
            switch (entry.rewardType) {
                case RewardType::Coins:
                    button->SetData(coinSprite, std::to_string(entry.currentCoins), "");
                    break;
                case RewardType::Gems:
                    button->SetData(gemSprite, std::to_string(entry.currentGems), "");
                    break;
                case RewardType::Harvestable:
                    button->SetData(seedSprite, "", "Seed");
                    break;
                case RewardType::Furniture:
                    button->SetData(furniSprite, "", "Furniture");
                    break;
                default:
                    break;
            }
            break;
        }
        button->EnableButton(true, false);
    }
    SetRewardButtons();
}

void DailyRewardUI::SetRewardButtons() {
    DailyRewardController* controller = dailyRewardController.get();
    const DailyReward* today = controller != nullptr ? controller->CurrentReward() : nullptr;
    for (const auto& ref : rewardButtons) {
        DailyRewardButton* button = ref.get();
        if (button == nullptr) continue;
        // With no entry for today, this branch takes every button, so none is left claimable.
        if (today == nullptr || button->dayButton != today->dayOfTheWeek) {
            button->EnableButton(false, false);
            button->HandleSizeButton(false, sizeButtonSelected.x, sizeButtonSelected.y);
            continue;
        }
        button->HandleSizeButton(true, sizeButtonSelected.x, sizeButtonSelected.y);
        if (controller->HasClaimedReward()) {
            button->EnableButton(false, false);
        } else {
            button->EnableButton(true, true);
        }
        // The pass ends at today's button. If today's is the third in the list, the first two have
        // been set to (false, false) and the later ones keep the (true, false) from Show.
        break;
    }
}
