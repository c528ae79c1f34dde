#pragma once

#include "engine/base/Vector3.h"
#include "engine/input/FingerFilter.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

// Pans a camera by finger: the world point under the fingers stays under them. It moves the
// camera's transform in LateUpdate (`camera`, else the camera on its own object, else the main
// camera; with no camera at all, its own transform, one unit per pixel). Fingers
// that started over the interface do not pan (the filter's default); disabling the component
// stops panning at once and drops any glide left over.
namespace engine {
class Camera;
}

namespace engine::input {

class DragCamera : public MonoBehaviour {
public:
    DragCamera() = default;

    FingerFilter use;
    Ref<Camera> camera;        // null: the camera on this object, else the main camera
    float sensitivity = 1.0f;  // 2 pans twice as far as the fingers moved
    // How fast the camera catches up with the fingers: below 0 at once, else a rate per second
    // (higher is snappier).
    float damping = -1.0f;
    // 0..1: how much of the remaining pan keeps gliding after the fingers lift (needs damping).
    float inertia = 0.0f;

    // The pan still to be applied.
    Vector3 remainingTranslation() const { return remaining_; }

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    const Camera* TargetCamera() const;

    Vector3 remaining_;
};

}  // namespace engine::input
