#pragma once

#include "engine/base/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

// Pins an object to a point of the camera's view (a corner, an edge), on either axis or both.
class AnchorTransform : public engine::MonoBehaviour {
public:
    engine::Vector2 targetViewportPoint{0.0f, 0.0f};
    engine::Vector2 offset{0.0f, 0.0f};
    bool setHorizontalPosition = false;
    bool setVerticalPosition = false;
    // The main camera when not set, looked up the first time it is needed.
    engine::Ref<engine::Camera> cameraRef;

    // Without any camera it throws engine::NullReferenceException and moves nothing.
    void SetAnchor();

protected:
    void Start() override { SetAnchor(); }
};
