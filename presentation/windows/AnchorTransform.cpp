/*
 * Converts a viewport point to a world point through the camera and writes it, plus the offset, to
 * the chosen axes.
 */
#include "presentation/windows/AnchorTransform.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

void AnchorTransform::SetAnchor() {
    if (!cameraRef) cameraRef = engine::Camera::main();
    if (!cameraRef) {
        throw engine::NullReferenceException("AnchorTransform on \"" + gameObject()->name() +
                                             "\" has no camera to anchor to");
    }
    const engine::Vector3 p =
        cameraRef->ViewportToWorldPoint(engine::Vector3{targetViewportPoint.x, targetViewportPoint.y, 0.0f});
    // Starting from the current position keeps z, and any axis whose flag is off, as it was.
    engine::Vector3 position = transform()->position();
    if (setHorizontalPosition) position.x = p.x + offset.x;
    if (setVerticalPosition) position.y = p.y + offset.y;
    transform()->SetPosition(position);
}
