/*
 * Switches a camera between its own culling mask and an empty one as full-screen windows come and
 * go. Awake saves the camera's mask, Start subscribes to the window controller's four events, and
 * OnDestroy takes the same four handlers off again. The finish-show and start-hide handlers both
 * end in UpdateMask.
 */
#include "presentation/windows/CoveredCameraByUI.h"

#include "engine/base/Debug.h"
#include "presentation/windows/MenuController.h"

namespace TesseraFramework {

namespace {
using D = engine::Delegate<void()>;
}  // namespace

void CoveredCameraByUI::Awake() {
    // Read before any window event can change the mask; read later, it might save the empty one as
    // the default.
    if (myCamera) cameraDefaultCullingMask = myCamera->cullingMask();
}

void CoveredCameraByUI::Start() {
    MenuController* controller = MenuController::Instance();
    if (controller == nullptr) {
        engine::Debug::LogWarning(
            "CoveredCameraByUI found no window controller; the farm camera stays as it is");
        return;
    }
    controller->OnStartShowWindow += D::Bind<&CoveredCameraByUI::HandleStartShowWindow>(this);
    controller->OnFinishShowWindow += D::Bind<&CoveredCameraByUI::HandleFinishShowWindow>(this);
    controller->OnStartHideWindow += D::Bind<&CoveredCameraByUI::HandleStartHideWindow>(this);
    controller->OnFinishHideWindow += D::Bind<&CoveredCameraByUI::HandleFinishHideWindow>(this);
    subscribed_ = true;
}

void CoveredCameraByUI::OnDestroy() {
    MenuController* controller = MenuController::Instance();
    // subscribed_ stays false when Start never ran or found no controller, and then there is
    // nothing to remove.
    if (!subscribed_ || controller == nullptr) return;
    controller->OnStartShowWindow -= D::Bind<&CoveredCameraByUI::HandleStartShowWindow>(this);
    controller->OnFinishShowWindow -= D::Bind<&CoveredCameraByUI::HandleFinishShowWindow>(this);
    controller->OnStartHideWindow -= D::Bind<&CoveredCameraByUI::HandleStartHideWindow>(this);
    controller->OnFinishHideWindow -= D::Bind<&CoveredCameraByUI::HandleFinishHideWindow>(this);
    subscribed_ = false;
}

void CoveredCameraByUI::UpdateMask() {
    MenuController* controller = MenuController::Instance();
    if (!myCamera || controller == nullptr) return;
    // The controller is asked afresh each time instead of windows being counted here, so a
    // repeated event does no harm.
    myCamera->SetCullingMask(controller->IsFullscreenWindowActive() ? cameraEmptyCullingMask
                                                                    : cameraDefaultCullingMask);
}

}  // namespace TesseraFramework
