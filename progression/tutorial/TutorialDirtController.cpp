#include "progression/tutorial/TutorialDirtController.h"

#include "engine/base/Exceptions.h"
#include "engine/runtime/GameObject.h"
#include "engine/base/ResetRegistry.h"

namespace {
const engine::AutoReset kReset{"TutorialDirtController",
                                        [] { TutorialDirtController::OnDirtCleaned.Clear(); }};
}  // namespace

void TutorialDirtController::RemoveDirt(engine::GameObject* dirt) {
    if (dirt == nullptr)
        throw engine::ArgumentNullException("TutorialDirtController::RemoveDirt: no dirt object");
    dirtElementsRemoved += 1;
    dirt->SetActive(false);
    // The clean-up puff is the farm scene controller's feedback; it joins here once that
    // controller is in the game.
    OnDirtCleaned.Invoke(dirtElementsRemoved);
}
