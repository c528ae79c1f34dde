/*
 * Two callbacks that write a line to the debug log and touch no other state.
 */
#include "services/analytics/FacebookTracking.h"

#include "engine/base/Debug.h"

void FacebookTracking::InitCallback() { engine::Debug::Log("Failed to Initialize the Facebook SDK"); }

void FacebookTracking::OnHideUnity(bool isGameShown) {
    engine::Debug::Log(isGameShown ? "Game shown" : "Game hidden");
}
