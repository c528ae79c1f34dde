#pragma once

#include <vector>

#include "engine/base/Vector2.h"
#include "engine/ui/Graphic.h"

// Straight segments in its rectangle's local units: points 1-2, 3-4, ... each pair one segment,
// drawn `thickness` units wide in the graphic's colour (an odd last point is left out). Its
// rectangle only places it: segments may reach beyond it.
namespace engine::ui {

class LineGraphic : public Graphic {
public:
    LineGraphic() { drawsSegments_ = true; }

    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points) {
        points_ = std::move(points);
        SetVerticesDirty();
    }
    float thickness() const { return thickness_; }
    void SetThickness(float t) { thickness_ = t; }

    // Asks for the segments to be built again before the next draw.
    void SetVerticesDirty() { ++rebuilds_; }
    int rebuilds() const { return rebuilds_; }

private:
    std::vector<Vector2> points_;
    float thickness_ = 2.0f;
    int rebuilds_ = 0;
};

}  // namespace engine::ui
