#pragma once

#include <vector>

#include "engine/base/Vector3.h"

// A path through points: straight segments or a Catmull-Rom curve (passing through every
// point), with a table of its length so that a position can be found by distance along it.
// Path tweens move by distance, which gives them an even speed however the points are spaced.
namespace engine::tween {

class Path {
public:
    enum class Kind { Linear, CatmullRom };

    Path() = default;
    // At least one point (ArgumentException otherwise). `subdivisions` samples per segment of a
    // curve (at least 1). A closed path runs from the last point back to the first.
    Path(std::vector<Vector3> points, Kind kind, int subdivisions, bool closed);

    float Length() const { return length_; }
    // The point at a distance along the path, clamped to its ends.
    Vector3 PointAtDistance(float distance) const;
    Vector3 PointAtPercentage(float t) const { return PointAtDistance(t * length_); }
    // Distance along the path at which each of its points is reached (the first is 0; a closed
    // path lists its first point again at the end).
    std::vector<float> PointDistances() const;
    const std::vector<Vector3>& points() const { return points_; }

    // The curve itself: segment i (from point i to i + 1) at parameter u in 0..1.
    Vector3 Evaluate(int segment, float u) const;

private:
    int SegmentCount() const { return static_cast<int>(points_.size()) - 1; }

    std::vector<Vector3> points_;  // a closed path has the first point again at the end
    Kind kind_ = Kind::Linear;
    bool closed_ = false;
    int subdivisions_ = 1;
    // Cumulative length at each sample; sample m lies on segment m / subdivisions_.
    std::vector<float> table_;
    float length_ = 0.0f;
};

}  // namespace engine::tween
