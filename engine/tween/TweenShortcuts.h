#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Delegate.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPlugin.h"

// The tweens the game makes: moves, scales, rotations, punches and shakes of transforms, moves
// of interface rectangles, fades and colours, paths, and any value by getter and setter. Each
// answers a playing Tween whose target is the object it was made on (so Kill(transform) stops
// it) and which stops silently once that object is destroyed. A null object is an
// ArgumentNullException.
namespace engine {
class Transform;
}

namespace engine::tween {

enum class RotateMode : uint8_t {
    Fast,           // the shortest way to the end angles
    FastBeyond360,  // the angles as given, full turns included
};

enum class PathType : uint8_t { Linear, CatmullRom };

// ---- transforms ----
Tween DOMove(Transform* transform, Vector3 endValue, float duration);
Tween DOMoveX(Transform* transform, float endValue, float duration);
Tween DOMoveY(Transform* transform, float endValue, float duration);
Tween DOMoveZ(Transform* transform, float endValue, float duration);
Tween DOLocalMove(Transform* transform, Vector3 endValue, float duration);
Tween DOLocalMoveX(Transform* transform, float endValue, float duration);
Tween DOLocalMoveY(Transform* transform, float endValue, float duration);
Tween DOLocalMoveZ(Transform* transform, float endValue, float duration);
Tween DOScale(Transform* transform, Vector3 endValue, float duration);
Tween DOScale(Transform* transform, float endValue, float duration);  // every axis
Tween DORotate(Transform* transform, Vector3 endEulerAngles, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* transform, Vector3 endEulerAngles, float duration,
                    RotateMode mode = RotateMode::Fast);

// A punch swings from the current value towards value + punch and back, `vibrato` times,
// settling at the start value; elasticity (0..1) is how far each swing goes past the start.
Tween DOPunchScale(Transform* transform, Vector3 punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);
Tween DOPunchPosition(Transform* transform, Vector3 punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);  // local position
// A shake jumps between random offsets up to `strength` (vibrato per second, each turn within
// `randomness` degrees of reversing the last), settling at the start value; fadeOut shrinks
// the offsets towards the end. Drawn from engine::Random.
Tween DOShakePosition(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);  // local position
Tween DOShakePosition(Transform* transform, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeScale(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeScale(Transform* transform, float duration, float strength = 1.0f, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);

// Through way points from the current position (world or local): straight segments, or a
// Catmull-Rom curve sampled `resolution` times per segment. closePath returns to the start.
// Timing is even along the path's length, so SetSpeedBased moves at a constant speed. An empty
// list of way points is an ArgumentException.
Tween DOPath(Transform* transform, std::vector<Vector3> waypoints, float duration,
             PathType type = PathType::Linear, int resolution = 10, bool closePath = false);
Tween DOLocalPath(Transform* transform, std::vector<Vector3> waypoints, float duration,
                  PathType type = PathType::Linear, int resolution = 10, bool closePath = false);

// ---- any value ----
// To(getter, setter, end, duration) for float, int32_t, Vector2, Vector3 and Color; the value
// type is the getter's.
template <class Getter, class Setter>
requires detail::TweenValue<std::decay_t<std::invoke_result_t<Getter&>>> Tween
To(Getter getter, Setter setter, std::decay_t<std::invoke_result_t<Getter&>> endValue, float duration) {
    using T = std::decay_t<std::invoke_result_t<Getter&>>;
    return detail::MakeValueTween<T>(std::function<T()>(std::move(getter)),
                                     std::function<void(const T&)>(std::move(setter)), endValue, duration);
}
// The alpha of a colour read and written whole.
Tween ToAlpha(std::function<Color()> getter, std::function<void(const Color&)> setter, float endAlpha,
              float duration);
// A float from one value to another, handed to onUpdate at each update.
Tween VirtualFloat(float from, float to, float duration, std::function<void(float)> onUpdate);
// Calls back after `delay` seconds (unscaled unless ignoreTimeScale is false).
Tween DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale = true);

// ---- interface and render objects, by what they offer ----
namespace detail {
template <class T>
concept HasAlpha = requires(T* t, float a) {
    { t->alpha() } -> std::convertible_to<float>;
    t->SetAlpha(a);
};
template <class T>
concept HasColor = requires(T* t, Color c) {
    { t->color() } -> std::convertible_to<Color>;
    t->SetColor(c);
};
template <class T>
concept HasAnchoredPosition = requires(T* t, Vector2 v) {
    { t->anchoredPosition() } -> std::convertible_to<Vector2>;
    t->SetAnchoredPosition(v);
};
template <class T>
concept WatchedTarget = requires(const T* t) {
    { t->LifeToken() } -> std::convertible_to<std::shared_ptr<void>>;
};

template <class T>
const std::shared_ptr<void>* LifeOf(T* target) {
    if constexpr (WatchedTarget<T>) {
        return &target->LifeToken();
    } else {
        return nullptr;
    }
}
void RequireTarget(const void* target, const char* what);

template <class T, class V>
Tween TargetTween(T* target, std::function<V()> getter, std::function<void(const V&)> setter, V end,
                  float duration) {
    return MakeValueTween<V>(std::move(getter), std::move(setter), end, duration, target, LifeOf(target));
}
}  // namespace detail

// Canvas groups (alpha) and images, sprite renderers and texts (their colour's alpha).
template <class T>
requires detail::HasAlpha<T> || detail::HasColor<T> Tween DOFade(T* target, float endAlpha, float duration) {
    detail::RequireTarget(target, "DOFade");
    if constexpr (detail::HasAlpha<T>) {
        return detail::TargetTween<T, float>(
            target, [target] { return static_cast<float>(target->alpha()); },
            [target](const float& a) { target->SetAlpha(a); }, endAlpha, duration);
    } else {
        return detail::TargetTween<T, float>(
            target, [target] { return static_cast<Color>(target->color()).a; },
            [target](const float& a) {
                Color c = target->color();
                c.a = a;
                target->SetColor(c);
            },
            endAlpha, duration);
    }
}

template <class T>
requires detail::HasColor<T> Tween DOColor(T* target, Color endValue, float duration) {
    detail::RequireTarget(target, "DOColor");
    return detail::TargetTween<T, Color>(
        target, [target] { return static_cast<Color>(target->color()); },
        [target](const Color& c) { target->SetColor(c); }, endValue, duration);
}

template <class T>
requires detail::HasAnchoredPosition<T> Tween DOAnchorPos(T* target, Vector2 endValue, float duration) {
    detail::RequireTarget(target, "DOAnchorPos");
    return detail::TargetTween<T, Vector2>(
        target, [target] { return static_cast<Vector2>(target->anchoredPosition()); },
        [target](const Vector2& v) { target->SetAnchoredPosition(v); }, endValue, duration);
}

template <class T>
requires detail::HasAnchoredPosition<T> Tween DOAnchorPosX(T* target, float endValue, float duration) {
    detail::RequireTarget(target, "DOAnchorPosX");
    return detail::TargetTween<T, float>(
        target, [target] { return static_cast<Vector2>(target->anchoredPosition()).x; },
        [target](const float& x) {
            Vector2 v = target->anchoredPosition();
            v.x = x;
            target->SetAnchoredPosition(v);
        },
        endValue, duration);
}

template <class T>
requires detail::HasAnchoredPosition<T> Tween DOAnchorPosY(T* target, float endValue, float duration) {
    detail::RequireTarget(target, "DOAnchorPosY");
    return detail::TargetTween<T, float>(
        target, [target] { return static_cast<Vector2>(target->anchoredPosition()).y; },
        [target](const float& y) {
            Vector2 v = target->anchoredPosition();
            v.y = y;
            target->SetAnchoredPosition(v);
        },
        endValue, duration);
}

}  // namespace engine::tween
