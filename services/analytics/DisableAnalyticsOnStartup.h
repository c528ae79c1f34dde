#pragma once

// Run once as the game's code loads, before any scene: a player who refused tracking, or a minor,
// gets the engine's user tracking limited, and the opt-outs the player chose in an earlier run
// switch the engine's analytics off again (the service itself does not remember them).
class DisableAnalyticsOnStartup {
public:
    static void OnRuntimeMethodLoad();
};
