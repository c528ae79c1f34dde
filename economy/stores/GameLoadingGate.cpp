/*
 * Answers whether the game has finished loading, and either runs an action now or passes it to the
 * installed hook.
 */
#include "economy/stores/GameLoadingGate.h"

#include "engine/base/ResetRegistry.h"

namespace {
const engine::AutoReset kReset{engine::QualifiedTypeName<GameLoadingGate>(), [] {
                                   GameLoadingGate::FinishedLoading = nullptr;
                                   GameLoadingGate::OnFinishLoading = nullptr;
                               }};
}  // namespace

bool GameLoadingGate::IsLoaded() { return !FinishedLoading || FinishedLoading(); }

void GameLoadingGate::WhenLoaded(engine::Delegate<void()> action) {
    // With no hook to hold the action it runs now, even while FinishedLoading says no, since it
    // would otherwise be dropped.
    if (IsLoaded() || !OnFinishLoading) {
        action();
        return;
    }
    OnFinishLoading(std::move(action));
}
