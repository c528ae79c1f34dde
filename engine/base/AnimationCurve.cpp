/*
 * Turns a time into a value: Evaluate folds a time outside the keys back by the wrap mode, finds
 * the segment around it by binary search and hands that to EvaluateSegment, which uses a Hermite
 * or a weighted Bezier cubic. The searches need keys sorted by finite times, so reads go through
 * keys() and edits call SortIfNeeded first. That repair can change the key list inside const
 * methods, so even a first read of a curve loaded from a record may write to it.
 */
#include "engine/base/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Mathf.h"

namespace engine {
namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// The modes are bit flags: Both (3) contains In (1) and Out (2).
bool HasFlag(WeightedMode mode, WeightedMode flag) {
    return (static_cast<int32_t>(mode) & static_cast<int32_t>(flag)) != 0;
}

// The parameter u of a 1D cubic Bezier in time (0, x1, x2, 1) that lands on x; x1 and x2 lie in
// 0..1, so the curve is monotonic and bisection, sped up by Newton steps, always converges.
float SolveBezierTime(float x1, float x2, float x) {
    auto at = [&](float u) {
        float v = 1.0f - u;
        return 3.0f * v * v * u * x1 + 3.0f * v * u * u * x2 + u * u * u;
    };
    auto slope = [&](float u) {
        float v = 1.0f - u;
        return 3.0f * v * v * x1 + 6.0f * v * u * (x2 - x1) + 3.0f * u * u * (1.0f - x2);
    };
    // The root stays between lo and hi: each pass moves one of them to u by the sign of the error.
    float lo = 0.0f;
    float hi = 1.0f;
    // Exact at once for default weights, where x1 = 1/3 and x2 = 2/3 make the curve at(u) = u.
    float u = x;
    for (int i = 0; i < 24; ++i) {
        float err = at(u) - x;
        if (std::fabs(err) < 1e-6f) break;
        if (err > 0.0f) {
            hi = u;
        } else {
            lo = u;
        }
        float d = slope(u);
        // A nearly flat slope would throw the Newton step far off, so the bracket is halved
        // instead; the same happens below to a step that leaves the bracket.
        float next = d > 1e-6f ? u - err / d : 0.5f * (lo + hi);
        u = (next > lo && next < hi) ? next : 0.5f * (lo + hi);
    }
    return u;
}

float WrapTime(float time, float start, float end, WrapMode mode) {
    float span = end - start;
    switch (mode) {
        case WrapMode::Loop:
            // With keys from 1 to 3, time 3.5 loops to 1.5, while ping-pong mirrors it to 2.5.
            return start + Mathf::Repeat(time - start, span);
        case WrapMode::PingPong:
            return start + Mathf::PingPong(time - start, span);
        default:
            return Mathf::Clamp(time, start, end);
    }
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero in the slope; a lone key gives a constant curve instead.
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, slope),
                          Keyframe(timeEnd, valueEnd, slope, 0.0f)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    // With both slopes 0 only the value terms of the cubic remain: a quarter of the way in time
    // gives about 0.156 of the rise.
    return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, 0.0f),
                          Keyframe(timeEnd, valueEnd, 0.0f, 0.0f)};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, value)};
    return AnimationCurve{Keyframe(timeStart, value, 0.0f, 0.0f), Keyframe(timeEnd, value, 0.0f, 0.0f)};
}

// Non-finite times go first, since a NaN breaks the ordering that the sort relies on. The stable
// sort keeps keys of equal time in their given order.
void AnimationCurve::SortIfNeeded() const {
    auto bad = [](const Keyframe& k) { return !std::isfinite(k.time); };
    if (std::any_of(keys_.begin(), keys_.end(), bad)) {
        Debug::LogWarning("AnimationCurve: keys whose time is not a finite number were left out");
        keys_.erase(std::remove_if(keys_.begin(), keys_.end(), bad), keys_.end());
    }
    if (!std::is_sorted(keys_.begin(), keys_.end(), ByTime))
        std::stable_sort(keys_.begin(), keys_.end(), ByTime);
}

const std::vector<Keyframe>& AnimationCurve::keys() const {
    SortIfNeeded();
    return keys_;
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    SortIfNeeded();
}

const Keyframe& AnimationCurve::operator[](int index) const {
    const auto& k = keys();
    if (index < 0 || index >= static_cast<int>(k.size())) {
        throw IndexOutOfRangeException("AnimationCurve: key index " + std::to_string(index) +
                                       " is out of range");
    }
    return k[static_cast<size_t>(index)];
}

float AnimationCurve::StartTime() const {
    const auto& k = keys();
    return k.empty() ? 0.0f : k.front().time;
}

float AnimationCurve::EndTime() const {
    const auto& k = keys();
    return k.empty() ? 0.0f : k.back().time;
}

float AnimationCurve::EvaluateSegment(const Keyframe& a, const Keyframe& b, float time) const {
    float dt = b.time - a.time;
    // Guards the division by dt.
    if (dt <= 0.0f) return b.value;
    // A stepped key: hold until the next one.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    float s = (time - a.time) / dt;
    bool weighted = HasFlag(a.weightedMode, WeightedMode::Out) || HasFlag(b.weightedMode, WeightedMode::In);
    if (!weighted) {
        float s2 = s * s;
        float s3 = s2 * s;
        float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
        float h10 = s3 - 2.0f * s2 + s;
        float h01 = -2.0f * s3 + 3.0f * s2;
        float h11 = s3 - s2;
        // Slopes are per second while s runs over 0..1, hence the factor dt. For Linear(0, 0, 2,
        // 4) at time 1 the tangent terms are +0.5 and -0.5 and the value term is 2, giving 2.
        return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
    }
    // An unweighted side takes 1/3, which keeps its Hermite shape. Clamping holds both handles
    // inside the segment, as SolveBezierTime requires.
    float w1 =
        HasFlag(a.weightedMode, WeightedMode::Out) ? Mathf::Clamp01(a.outWeight) : Keyframe::kDefaultWeight;
    float w2 =
        HasFlag(b.weightedMode, WeightedMode::In) ? Mathf::Clamp01(b.inWeight) : Keyframe::kDefaultWeight;
    // The in weight is measured back from the second key, so its handle sits at 1 - w2.
    float u = SolveBezierTime(w1, 1.0f - w2, s);
    float v = 1.0f - u;
    // Each handle lies w * dt seconds from its key, along that key's tangent.
    float y1 = a.value + w1 * dt * a.outTangent;
    float y2 = b.value - w2 * dt * b.inTangent;
    return v * v * v * a.value + 3.0f * v * v * u * y1 + 3.0f * v * u * u * y2 + u * u * u * b.value;
}

float AnimationCurve::Evaluate(float time) const {
    const auto& k = keys();
    if (k.empty()) return 0.0f;
    // A NaN or infinite time also ends here, before it can reach the wrapping and the search.
    if (k.size() == 1 || !std::isfinite(time)) return k.front().value;
    float start = k.front().time;
    float end = k.back().time;
    if (time < start) {
        // Modes other than Loop and PingPong hold the end value, so WrapTime's clamp branch is not
        // reached from here.
        if (preWrapMode != WrapMode::Loop && preWrapMode != WrapMode::PingPong) return k.front().value;
        time = WrapTime(time, start, end, preWrapMode);
    } else if (time > end) {
        if (postWrapMode != WrapMode::Loop && postWrapMode != WrapMode::PingPong) return k.back().value;
        time = WrapTime(time, start, end, postWrapMode);
    }
    // The first key after `time`; the segment runs from the one before it.
    auto next =
        std::upper_bound(k.begin(), k.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    // Reached when time equals the last key's time, as no key lies after it.
    if (next == k.end()) return k.back().value;
    if (next == k.begin()) return k.front().value;
    return EvaluateSegment(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time))
        throw ArgumentException("AnimationCurve::AddKey: the key's time is not a finite number");
    SortIfNeeded();
    // Finds the first key not earlier than the new one, so a key at the same time, if there is
    // one, is exactly here.
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
    if (at != keys_.end() && at->time == key.time) return -1;
    at = keys_.insert(at, key);
    return static_cast<int>(at - keys_.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    SortIfNeeded();
    if (index < 0 || index >= static_cast<int>(keys_.size())) {
        throw ArgumentOutOfRangeException("AnimationCurve::MoveKey: key index " + std::to_string(index) +
                                          " is out of range");
    }
    Keyframe moved = key;
    // The key being moved is left out of the test by address, so it may keep its own time. A
    // non-finite new time counts as taken too.
    bool taken = !std::isfinite(key.time) || std::any_of(keys_.begin(), keys_.end(), [&](const Keyframe& k) {
        return &k != &keys_[static_cast<size_t>(index)] && k.time == key.time;
    });
    // Only the time is kept; the new value, tangents and weights still apply. This must read the
    // old key before the erase below.
    if (taken) moved.time = keys_[static_cast<size_t>(index)].time;
    keys_.erase(keys_.begin() + index);
    // Searched after the erase, so the index fits the final list: with times 0, 1, 2, moving key 0
    // to 1.5 answers 1.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), moved, ByTime);
    at = keys_.insert(at, moved);
    return static_cast<int>(at - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    SortIfNeeded();
    if (index < 0 || index >= static_cast<int>(keys_.size())) {
        throw ArgumentOutOfRangeException("AnimationCurve::RemoveKey: key index " + std::to_string(index) +
                                          " is out of range");
    }
    keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    SortIfNeeded();
    if (index < 0 || index >= static_cast<int>(keys_.size())) {
        throw ArgumentOutOfRangeException("AnimationCurve::SmoothTangents: key index " +
                                          std::to_string(index) + " is out of range");
    }
    auto i = static_cast<size_t>(index);
    Keyframe& key = keys_[i];
    float own = 0.5f * (key.inTangent + key.outTangent);
    // A stepped key has an infinite tangent; starting from 0 lets smoothing turn it into an
    // ordinary key.
    if (!std::isfinite(own)) own = 0.0f;
    // The slope through the neighbours (one side at the ends; flat for a lone key).
    float through = 0.0f;
    if (keys_.size() > 1) {
        const Keyframe& prev = keys_[i == 0 ? 0 : i - 1];
        const Keyframe& next = keys_[i + 1 < keys_.size() ? i + 1 : i];
        float dt = next.time - prev.time;
        through = dt > 0.0f ? (next.value - prev.value) / dt : 0.0f;
    }
    float w = Mathf::Clamp01(weight);
    // Both sides get the same slope, which removes a kink at the key. With own slope 0, neighbours
    // (0, 0) and (2, 4) and weight 0.5, it becomes 1.
    key.inTangent = key.outTangent = own + (through - own) * w;
}

// Exact comparison of the stored fields, not of the shape: Clamp and ClampForever differ here
// though Evaluate treats them alike, and weights count even when the mode ignores them. Going
// through keys() means that the order in which distinct times were loaded does not matter.
bool operator==(const AnimationCurve& a, const AnimationCurve& b) {
    const auto& ka = a.keys();
    const auto& kb = b.keys();
    if (a.preWrapMode != b.preWrapMode || a.postWrapMode != b.postWrapMode || ka.size() != kb.size())
        return false;
    for (size_t i = 0; i < ka.size(); ++i) {
        const Keyframe& x = ka[i];
        const Keyframe& y = kb[i];
        if (x.time != y.time || x.value != y.value || x.inTangent != y.inTangent ||
            x.outTangent != y.outTangent || x.inWeight != y.inWeight || x.outWeight != y.outWeight ||
            x.weightedMode != y.weightedMode)
            return false;
    }
    return true;
}

}  // namespace engine
