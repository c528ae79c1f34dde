/*
 * Reads the farm record through FarmDataController and hooks its update event; reading and hooking
 * need the controller to exist, while unhooking copes with its absence.
 */
#include "progression/tutorial/FarmDataConditions.h"

#include "farm/tilemap/FarmDataController.h"

FarmDataEntity& FarmDataCountCondition::Farm() { return FarmDataController::Instance()->MyFarmData(); }

void FarmDataCountCondition::AddListeners() {
    FarmDataController::Instance()->OnUpdateFarmData += WatchedEventHandler();
}

void FarmDataCountCondition::RemoveListeners() {
    if (FarmDataController* farm = FarmDataController::Instance())
        farm->OnUpdateFarmData -= WatchedEventHandler();
}
