#include "economy/stores/GameLoadingGate.h"

#include "engine/testing/ResetRegistry.h"

namespace {
const bool kRegistered = [] {
    engine::testing::ResetRegistry::Register("GameLoadingGate", [] {
        GameLoadingGate::FinishedLoading = nullptr;
        GameLoadingGate::OnFinishLoading = nullptr;
    });
    return true;
}();
}  // namespace

bool GameLoadingGate::IsLoaded() { return !FinishedLoading || FinishedLoading(); }

void GameLoadingGate::WhenLoaded(engine::Delegate<void()> action) {
    if (IsLoaded() || !OnFinishLoading) {
        action();
        return;
    }
    OnFinishLoading(std::move(action));
}
