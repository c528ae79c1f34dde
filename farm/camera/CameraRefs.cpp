/*
 * Picks the camera to use: a set one first, otherwise the main camera or the object's own
 * component.
 */
#include "farm/camera/CameraRefs.h"

#include "engine/runtime/GameObject.h"

engine::Camera* CameraRef::MainCamera() const {
    if (engine::Camera* camera = _mainCamera.get()) return camera;
    return engine::Camera::main();
}

engine::Camera* MainCameraRef::MainCamera() {
    if (!camera) camera = gameObject()->GetComponent<engine::Camera>();
    return camera.get();
}
