#pragma once

#include <cstdint>

#include "engine/base/Event.h"
#include "engine/input/FingerFilter.h"
#include "engine/physics/Physics2D.h"
#include "engine/runtime/MonoBehaviour.h"

// Raises OnFingerDown when a finger goes down on this object: the collider nearest the camera
// under the finger (as the scene's finger selector finds it) sits on this object or one of its
// children. A placed object picks itself up this way, while a tap still selects it. Fingers
// that started over the interface are ignored (the filter's default).
namespace engine::input {

class FingerDownOnObject : public MonoBehaviour {
public:
    FingerFilter use;
    int32_t layerMask = physics::Physics2D::DefaultRaycastLayers;

    Event<void(Finger*)> OnFingerDown;

    // Whether the finger's screen point touches this object first.
    bool IsUnder(const Finger* finger) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleDown(Finger* finger);
};

}  // namespace engine::input
