#pragma once

#include <functional>

#include "engine/base/Delegate.h"

// The start-up coordinator's loading state, as the stores see it. The stores sit below the
// start-up, so the game scene installs the two answers (the coordinator's FinishedLoading and
// its OnFinishLoading); with none installed the game counts as loaded.
struct GameLoadingGate {
    static inline std::function<bool()> FinishedLoading;
    static inline std::function<void(engine::Delegate<void()>)> OnFinishLoading;

    static bool IsLoaded();
    // Runs the action at once when loaded, else once loading has finished.
    static void WhenLoaded(engine::Delegate<void()> action);
};
