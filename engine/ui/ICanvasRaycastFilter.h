#pragma once

#include "engine/base/Vector2.h"

namespace engine {
class Camera;
}

// A component that can veto raycast hits on the graphics below it (canvas groups that do not
// block raycasts, masks outside their rectangle).
namespace engine::ui {

class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;
};

}  // namespace engine::ui
