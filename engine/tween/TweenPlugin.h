#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <variant>

#include "engine/base/Color.h"
#include "engine/base/Delegate.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Mathf.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/tween/Tween.h"

// How a tween reads and writes its value: one plugin per tween, made with it. The pool does the
// timing; a plugin only knows its start and end and what a 0..1 eased value means for them.
// The shortcuts (TweenShortcuts.h) are built on these; game code rarely needs them directly.
namespace engine::tween::detail {

using FromValue = std::variant<float, Vector2, Vector3, Color>;

class TweenPlugin {
public:
    virtual ~TweenPlugin() = default;
    // Reads the start value (and, when relative, turns the end value into start + end).
    virtual void Startup(bool relative) = 0;
    // Turns the tween into a "from" tween: the given end becomes the start (an offset from the
    // current value when relative), the current value the end, and the target jumps there.
    virtual void MakeFrom(bool relative) = 0;
    // Starts from this value (an offset from the current one when relative) instead of the
    // current one, towards the end given; false when the value's type does not fit the tween.
    virtual bool MakeFromValue(const FromValue& value, bool relative) = 0;
    // Writes the value for an eased position (0 start, 1 end, beyond for overshooting eases).
    // loopIndex counts the loops done, for incremental loops.
    virtual void Apply(float eased, int loopIndex, bool incremental) = 0;
    // Length of the change, for speed-based timing: after Startup, or (from the target's value
    // now) before it, for a tween whose duration a sequence needs when it is added.
    virtual float Distance() const = 0;
    virtual float EstimateDistance(bool relative) const = 0;
};

template <class T>
struct ValueTraits;

template <>
struct ValueTraits<float> {
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float Distance(float a, float b) { return std::fabs(b - a); }
};
template <>
struct ValueTraits<int32_t> {
    static int32_t Lerp(int32_t a, int32_t b, float t) {
        return Mathf::RoundToInt(static_cast<float>(a) + static_cast<float>(b - a) * t);
    }
    static float Distance(int32_t a, int32_t b) {
        return std::fabs(static_cast<float>(b) - static_cast<float>(a));
    }
};
template <>
struct ValueTraits<Vector2> {
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return Vector2::LerpUnclamped(a, b, t); }
    static float Distance(Vector2 a, Vector2 b) { return (b - a).magnitude(); }
};
template <>
struct ValueTraits<Vector3> {
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); }
    static float Distance(Vector3 a, Vector3 b) { return (b - a).magnitude(); }
};
template <>
struct ValueTraits<Color> {
    static Color Lerp(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); }
    static float Distance(Color a, Color b) {
        Color d = b - a;
        return std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a);
    }
};

template <class T>
concept TweenValue = requires {
    ValueTraits<T>::Distance(T{}, T{});
};

// A value read and written through a getter and a setter.
template <class T>
class FunctionAccess {
public:
    FunctionAccess(std::function<T()> getter, std::function<void(const T&)> setter)
        : getter_(std::move(getter)), setter_(std::move(setter)) {
        if (!getter_ || !setter_) throw ArgumentNullException("A tween needs a getter and a setter");
    }
    T Get() const { return getter_(); }
    void Set(const T& value) const { setter_(value); }

private:
    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
};

// A value from its start to its end. `Access` reads and writes it (Get, Set): a getter and a
// setter, or for the common shortcuts the member functions themselves, so a step calls the
// setter directly.
template <TweenValue T, class Access = FunctionAccess<T>>
class ValuePlugin final : public TweenPlugin {
public:
    ValuePlugin(std::function<T()> getter, std::function<void(const T&)> setter,
                T end) requires std::is_same_v<Access, FunctionAccess<T>>
        : access_(std::move(getter), std::move(setter)), end_(end) {}
    ValuePlugin(Access access, T end) : access_(std::move(access)), end_(end) {}

    void Startup(bool relative) override {
        start_ = access_.Get();
        if (relative) end_ = start_ + end_;
    }
    void MakeFrom(bool relative) override {
        T current = access_.Get();
        start_ = relative ? current + end_ : end_;
        end_ = current;
        access_.Set(start_);
    }
    bool MakeFromValue(const FromValue& value, bool relative) override {
        T from{};
        if constexpr (std::is_same_v<T, int32_t>) {
            const float* f = std::get_if<float>(&value);
            if (f == nullptr) return false;
            from = Mathf::RoundToInt(*f);
        } else if constexpr (std::is_same_v<T, Vector3>) {
            // A scale's or a position's From(float) means that value on every axis.
            if (const float* f = std::get_if<float>(&value)) {
                from = Vector3(*f, *f, *f);
            } else if (const Vector2* v2 = std::get_if<Vector2>(&value)) {
                from = Vector3(*v2);
            } else if (const Vector3* v3 = std::get_if<Vector3>(&value)) {
                from = *v3;
            } else {
                return false;
            }
        } else {
            const T* v = std::get_if<T>(&value);
            if (v == nullptr) return false;
            from = *v;
        }
        start_ = relative ? access_.Get() + from : from;
        access_.Set(start_);
        return true;
    }
    void Apply(float eased, int loopIndex, bool incremental) override {
        if (incremental && loopIndex > 0) {
            // Each loop carries on from where the last one ended.
            T change = end_ - start_;
            T offset = Scale(change, loopIndex);
            access_.Set(ValueTraits<T>::Lerp(start_ + offset, end_ + offset, eased));
        } else {
            access_.Set(ValueTraits<T>::Lerp(start_, end_, eased));
        }
    }
    float Distance() const override { return ValueTraits<T>::Distance(start_, end_); }
    float EstimateDistance(bool relative) const override {
        return relative ? ValueTraits<T>::Distance(T{}, end_) : ValueTraits<T>::Distance(access_.Get(), end_);
    }

private:
    static T Scale(const T& v, int times) {
        if constexpr (std::is_same_v<T, int32_t>) {
            return static_cast<int32_t>(static_cast<int64_t>(v) * times);
        } else {
            return v * static_cast<float>(times);
        }
    }

    Access access_;
    T start_{};
    T end_{};
};

// Makes a playing tween around a plugin. `life`, when given, is the target's life token: the
// tween stops silently once it has expired.
Handle CreateTween(std::unique_ptr<TweenPlugin> plugin, float duration, const void* target,
                   const std::shared_ptr<void>* life);

template <TweenValue T>
Tween MakeValueTween(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration,
                     const void* target = nullptr, const std::shared_ptr<void>* life = nullptr) {
    auto plugin = std::make_unique<ValuePlugin<T>>(std::move(getter), std::move(setter), end);
    return Tween(CreateTween(std::move(plugin), duration, target, life));
}

}  // namespace engine::tween::detail
