/*
 * Guards a single send with a file-level flag that outlives the component, so a reloaded scene
 * finds it set until the reset hook clears it.
 */
#include "services/analytics/LoadMainSceneTracking.h"

#include "engine/base/ResetRegistry.h"
#include "progression/tutorial/SenderEvent.h"

namespace {

bool mainSceneTracked = false;

const engine::AutoReset kReset{engine::QualifiedTypeName<LoadMainSceneTracking>(),
                               [] { mainSceneTracked = false; }};

}  // namespace

bool& LoadMainSceneTracking::initialized() { return mainSceneTracked; }

void LoadMainSceneTracking::Start() {
    if (initialized()) return;
    // Set before the sender is looked up, so a missing sender also uses up the one try.
    initialized() = true;
    if (SenderEvent* sender = eventSender.get()) sender->SendEvent();
}
