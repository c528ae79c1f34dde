#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/base/JsonUtility.h"

// A curve through keys: between two keys the value follows a cubic Hermite segment given by the
// out tangent of the first and the in tangent of the second (slopes, value per second). A key
// can weight its tangents instead (Bezier handles of the given fraction of the segment; 1/3 is
// the plain Hermite shape). An infinite tangent holds the first key's value up to the next key.
// Outside the keys the wrap modes repeat the curve, ping-pong it, or clamp to the end value.
//
// Record form (data assets): {"keys":[{"time":0.0,"value":0.0,"inTangent":1.0,"outTangent":1.0,
// "inWeight":0.33333334,"outWeight":0.33333334,"weightedMode":0}, ...],"preWrapMode":8,
// "postWrapMode":8}. Keys may come in any order (the curve sorts them by time); keys whose time
// is not a finite number are left out with a warning.
namespace engine {

enum class WrapMode : int32_t {
    Default = 0,  // as Clamp
    Once = 1,
    Clamp = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
};

enum class WeightedMode : int32_t { None = 0, In = 1, Out = 2, Both = 3 };

struct Keyframe {
    static constexpr float kDefaultWeight = 1.0f / 3.0f;

    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    float inWeight = kDefaultWeight;
    float outWeight = kDefaultWeight;
    WeightedMode weightedMode = WeightedMode::None;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float in, float out)
        : time(time_), value(value_), inTangent(in), outTangent(out) {}
    constexpr Keyframe(float time_, float value_, float in, float out, float inW, float outW)
        : time(time_),
          value(value_),
          inTangent(in),
          outTangent(out),
          inWeight(inW),
          outWeight(outW),
          weightedMode(WeightedMode::Both) {}
};
ENGINE_RECORD(Keyframe, time, value, inTangent, outTangent, inWeight, outWeight, weightedMode)

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line between two points.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: slow in, slow out.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 for a curve without keys; the only key's value for a curve of one key.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const;
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys().size()); }
    const Keyframe& operator[](int index) const;  // IndexOutOfRangeException out of range

    // Adds a key; -1 (and nothing added) when a key already sits at that time.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    // Replaces the key at index and answers its new index; when another key sits at the new
    // time, the key keeps its old time. ArgumentOutOfRangeException for a bad index.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);  // ArgumentOutOfRangeException for a bad index
    // Smooths the key's tangents: weight 0 gives both tangents the mean of the key's own two,
    // weight 1 the slope through its neighbours (values between blend the two).
    void SmoothTangents(int index, float weight);

    WrapMode preWrapMode = WrapMode::ClampForever;
    WrapMode postWrapMode = WrapMode::ClampForever;

    // The first and last key times (0 for a curve without keys).
    float StartTime() const;
    float EndTime() const;

    friend bool operator==(const AnimationCurve& a, const AnimationCurve& b);

private:
    void SortIfNeeded() const;
    float EvaluateSegment(const Keyframe& a, const Keyframe& b, float time) const;

    // Mutable so that keys read from a record, which may come unsorted (or with times that are
    // not numbers) and bypass SetKeys, are put right on first use; every other change keeps
    // them sorted.
    mutable std::vector<Keyframe> keys_;

    // The record lists the keys under "keys" (the member itself is private).
    friend constexpr auto engine_record_fields(::engine::json_detail::Tag<AnimationCurve>) {
        return std::make_tuple(
            ::engine::json_detail::MakeField("keys", &AnimationCurve::keys_),
            ::engine::json_detail::MakeField("preWrapMode", &AnimationCurve::preWrapMode),
            ::engine::json_detail::MakeField("postWrapMode", &AnimationCurve::postWrapMode));
    }
    ENGINE_JSON_CONVERSIONS(friend, AnimationCurve)
};

}  // namespace engine
