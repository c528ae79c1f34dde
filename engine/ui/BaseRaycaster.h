#pragma once

#include <climits>
#include <vector>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/ui/PointerEventData.h"

// Something the event system raycasts pointers against. Results of different raycasters are
// ordered by priority (higher wins), then depth, then distance.
namespace engine {
class Camera;
}

namespace engine::ui {

class BaseRaycaster : public MonoBehaviour {
public:
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    virtual Camera* eventCamera() const = 0;
    // What is drawn later wins: canvases answer their place in the drawing order.
    virtual int renderOrderPriority() const { return INT_MIN; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::ui
