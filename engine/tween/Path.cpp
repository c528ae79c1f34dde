#include "engine/tween/Path.h"

#include <algorithm>

#include "engine/base/Exceptions.h"
#include "engine/base/Mathf.h"

namespace engine::tween {

Path::Path(std::vector<Vector3> points, Kind kind, int subdivisions, bool closed)
    : points_(std::move(points)), kind_(kind), closed_(closed) {
    if (points_.empty()) throw ArgumentException("A path needs at least one point");
    if (closed_ && points_.size() > 1) points_.push_back(points_.front());
    subdivisions_ = kind_ == Kind::CatmullRom ? std::max(1, subdivisions) : 1;
    const int segments = SegmentCount();
    table_.reserve(static_cast<size_t>(segments * subdivisions_ + 1));
    table_.push_back(0.0f);
    Vector3 last = points_.front();
    float total = 0.0f;
    for (int s = 0; s < segments; ++s) {
        for (int j = 1; j <= subdivisions_; ++j) {
            Vector3 p = Evaluate(s, static_cast<float>(j) / static_cast<float>(subdivisions_));
            total += Vector3::Distance(last, p);
            table_.push_back(total);
            last = p;
        }
    }
    length_ = total;
}

Vector3 Path::Evaluate(int segment, float u) const {
    const int segments = SegmentCount();
    if (segments <= 0) return points_.empty() ? Vector3::zero : points_.front();
    segment = std::clamp(segment, 0, segments - 1);
    const Vector3& p1 = points_[static_cast<size_t>(segment)];
    const Vector3& p2 = points_[static_cast<size_t>(segment + 1)];
    if (kind_ == Kind::Linear) return Vector3::LerpUnclamped(p1, p2, u);
    // The neighbours beyond the ends: the other side of a closed loop, or a mirror of the end
    // segment, so an open path leaves and arrives straight along it.
    Vector3 p0;
    if (segment > 0) {
        p0 = points_[static_cast<size_t>(segment - 1)];
    } else if (closed_ && segments > 1) {
        p0 = points_[points_.size() - 2];
    } else {
        p0 = p1 + (p1 - p2);
    }
    Vector3 p3;
    if (segment + 2 < static_cast<int>(points_.size())) {
        p3 = points_[static_cast<size_t>(segment + 2)];
    } else if (closed_ && segments > 1) {
        p3 = points_[1];
    } else {
        p3 = p2 + (p2 - p1);
    }
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

Vector3 Path::PointAtDistance(float distance) const {
    if (points_.empty()) return Vector3::zero;
    if (SegmentCount() <= 0 || length_ <= 0.0f) return points_.front();
    if (!(distance > 0.0f)) return points_.front();
    if (distance >= length_) return points_.back();
    // The sample span that holds the distance, then the curve at the matching parameter.
    auto it = std::upper_bound(table_.begin(), table_.end(), distance);
    const auto m = static_cast<int>(it - table_.begin()) - 1;
    const float a = table_[static_cast<size_t>(m)];
    const float b = table_[static_cast<size_t>(m + 1)];
    const float frac = b > a ? (distance - a) / (b - a) : 0.0f;
    const int segment = m / subdivisions_;
    const float step = 1.0f / static_cast<float>(subdivisions_);
    float lo = static_cast<float>(m % subdivisions_) * step;
    float hi = lo + step;
    if (kind_ == Kind::Linear) return Evaluate(segment, lo + frac * step);
    // The parameter does not run evenly along a curve, even within one sample span: find the
    // point whose distance from the span's start is the distance still to go.
    const Vector3 from = Evaluate(segment, lo);
    const float want = distance - a;
    for (int i = 0; i < 12; ++i) {
        const float mid = 0.5f * (lo + hi);
        if (Vector3::Distance(from, Evaluate(segment, mid)) < want) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return Evaluate(segment, 0.5f * (lo + hi));
}

std::vector<float> Path::PointDistances() const {
    std::vector<float> out;
    out.reserve(points_.size());
    for (size_t i = 0; i < points_.size(); ++i)
        out.push_back(table_[std::min(table_.size() - 1, i * static_cast<size_t>(subdivisions_))]);
    return out;
}

}  // namespace engine::tween
