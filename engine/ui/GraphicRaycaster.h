#pragma once

#include <vector>

#include "engine/ui/BaseRaycaster.h"

// Hits the graphics of its canvas: those that take raycasts, are enabled on active objects,
// contain the point, face the camera, and that no canvas group or mask above them filters out;
// topmost (drawn last) first. A nested canvas answers only while it sorts on its own.
namespace engine::ui {

class Canvas;

class GraphicRaycaster : public BaseRaycaster {
public:
    bool ignoreReversedGraphics() const { return ignoreReversed_; }
    void SetIgnoreReversedGraphics(bool v) { ignoreReversed_ = v; }

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
    int renderOrderPriority() const override;

    Canvas* canvas() const;

private:
    bool ignoreReversed_ = true;
};

}  // namespace engine::ui
