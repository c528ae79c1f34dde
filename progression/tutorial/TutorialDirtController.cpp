/*
 * Counts and hides cleaned dirt objects, plays a feedback effect where each one lay and reports
 * the running count to listeners.
 */
#include "progression/tutorial/TutorialDirtController.h"

#include "engine/anim/FeedbackPlayer.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "farm/tilemap/FarmObjectSceneController.h"

namespace {
// Subscribers of this static event would otherwise outlive a reset.
const engine::AutoReset kReset{engine::QualifiedTypeName<TutorialDirtController>(),
                               [] { TutorialDirtController::OnDirtCleaned.Clear(); }};
}  // namespace

void TutorialDirtController::RemoveDirt(engine::GameObject* dirt) {
    if (dirt == nullptr)
        throw engine::ArgumentNullException("TutorialDirtController::RemoveDirt: no dirt object");
    dirtElementsRemoved += 1;
    dirt->SetActive(false);
    // The effect is optional: without a farm controller or a feedback player the dirt is still
    // hidden, counted and reported.
    if (FarmObjectSceneController* farm = FarmObjectSceneController::Instance()) {
        if (engine::anim::FeedbackPlayer* puff = farm->cleanDirtFeedback.get()) {
            puff->transform()->SetPosition(dirt->transform()->position());
            puff->PlayFeedbacks();
        }
    }
    // Raised last, so listeners find the dirt inactive and receive a count that includes it.
    OnDirtCleaned.Invoke(dirtElementsRemoved);
}
