/*
 * Reads the level from the level badge and listens to its level-up event; without a badge the
 * level counts as 0, below the default target of 1.
 */
#include "progression/tutorial/LevelConditions.h"

#include "progression/levels/FarmLevelUI.h"

int32_t HasReachedLevel::Count() {
    FarmLevelUI* badge = FarmLevelUI::instance();
    return badge != nullptr ? badge->ShowingLevel() : 0;
}

void HasReachedLevel::AddListeners() {
    if (FarmLevelUI* badge = FarmLevelUI::instance()) badge->OnLevelUp += WatchedEventHandler();
}

void HasReachedLevel::RemoveListeners() {
    if (FarmLevelUI* badge = FarmLevelUI::instance()) badge->OnLevelUp -= WatchedEventHandler();
}
