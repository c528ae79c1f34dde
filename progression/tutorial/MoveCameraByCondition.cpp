/*
 * Starts a camera move when the watched condition reads true.
 */
#include "progression/tutorial/MoveCameraByCondition.h"

#include "farm/camera/MoveCameraController.h"

void MoveCameraByCondition::_handleWatchedEvent() {
    if (!ReadCondition()) return;
    MoveCameraController* camera = MoveCameraController::instance();
    if (camera == nullptr) return;
    // The callback captures its own Ref instead of this, so it does not rely on this component
    // when the move ends.
    engine::Ref<TesseraFramework::Tutorial::Conditional> node = conditional;
    camera->MoveCamerabyPosition(targetPosition, timeOrSpeed, moveBySpeed, delay, [node] {
        if (node) node->CompleteAction();
    });
}
