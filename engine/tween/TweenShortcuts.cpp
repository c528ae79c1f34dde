/*
 * Builds the tweens that move, turn, scale, punch, shake and path a Transform, plus a few that
 * drive a caller's own getter and setter. A transform shortcut first checks its pointer, then
 * wraps the property in a plugin that reads and writes it, and Make hands the plugin to
 * CreateTween along with the transform's life token. A plugin captures its start value in Startup,
 * or in one of the MakeFrom hooks where it supports them, and Apply then turns an eased fraction
 * into a value for the setter. Apply therefore relies on one of those having run first. Bad
 * arguments such as a null target or an empty way point list throw in the shortcut itself, before
 * a tween exists.
 */
#include "engine/tween/TweenShortcuts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Exceptions.h"
#include "engine/base/Mathf.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Random.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Path.h"

namespace engine::tween {
namespace detail {

// The name of the shortcut in what leads the message, so the exception tells which call got the
// null. It has to run before Make, which dereferences the transform.
void RequireTarget(const void* target, const char* what) {
    if (target == nullptr) throw ArgumentNullException(std::string(what) + ": the target is null");
}

namespace {

using Vec3Get = std::function<Vector3()>;
using Vec3Set = std::function<void(const Vector3&)>;

// Euler angles, written as a rotation; the Fast mode turns each axis the short way.
class RotatePlugin final : public TweenPlugin {
public:
    RotatePlugin(Vec3Get getter, std::function<void(const Quaternion&)> setter, Vector3 end, RotateMode mode)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end), mode_(mode) {}

    // A relative end is added as given and skips Shortest, so a relative 270 turns the full 270
    // degrees even in Fast mode. end_ is overwritten with the absolute result, so a second
    // relative run would add the start twice.
    void Startup(bool relative) override {
        start_ = getter_();
        end_ = relative ? start_ + end_ : Shortest(start_, end_);
    }
    // end_ still holds the caller's angles here, and they become the start; SetFrom then makes the
    // current rotation the end.
    void MakeFrom(bool relative) override { SetFrom(relative ? getter_() + end_ : end_); }
    // The start comes from value while the end stays the one given at construction; relative
    // applies to the start only. Anything other than a Vector3 answers false and changes nothing.
    bool MakeFromValue(const FromValue& value, bool relative) override {
        const Vector3* v = std::get_if<Vector3>(&value);
        if (v == nullptr) return false;
        start_ = relative ? getter_() + *v : *v;
        end_ = Shortest(start_, end_);
        // Shows the start rotation at once instead of leaving the old one visible until the first
        // Apply.
        setter_(Quaternion::Euler(start_));
        return true;
    }
    // Incremental loops shift both ends by one whole span per finished loop: from 0 to 90 degrees,
    // loop 2 adds 180 and runs from 180 to 270. The lerp is unclamped so that an ease that
    // overshoots can swing past the end angles.
    void Apply(float eased, int loopIndex, bool incremental) override {
        Vector3 offset = incremental ? (end_ - start_) * static_cast<float>(loopIndex) : Vector3::zero;
        setter_(Quaternion::Euler(Vector3::LerpUnclamped(start_ + offset, end_ + offset, eased)));
    }
    // The length of the Euler difference in degrees, not the true angle between the rotations: 90
    // on two axes counts as about 127.
    float Distance() const override { return (end_ - start_).magnitude(); }
    // Gives the distance Startup would arrive at, without touching start_ or end_. For a relative
    // end the start cancels out, so the length of end_ is enough.
    float EstimateDistance(bool relative) const override {
        return relative ? end_.magnitude() : (Shortest(getter_(), end_) - getter_()).magnitude();
    }

private:
    // Rewrites the target as the start plus a signed turn, so a plain lerp takes the short way.
    // From 350 to 10 the turn is 20 and the result is 370; the answer may thus lie outside 0 to
    // 360 and must not be wrapped again. FastBeyond360 keeps the angles as given.
    Vector3 Shortest(Vector3 from, Vector3 to) const {
        if (mode_ != RotateMode::Fast) return to;
        return {from.x + Mathf::DeltaAngle(from.x, to.x), from.y + Mathf::DeltaAngle(from.y, to.y),
                from.z + Mathf::DeltaAngle(from.z, to.z)};
    }
    void SetFrom(Vector3 from) {
        // The current angles are read before the setter below overwrites them, since they are
        // where the tween has to finish. With 270 as the start and 0 as the current angle, Fast
        // mode ends at 360, a quarter turn onwards.
        Vector3 current = getter_();
        start_ = from;
        end_ = Shortest(from, current);
        setter_(Quaternion::Euler(start_));
    }

    Vec3Get getter_;
    std::function<void(const Quaternion&)> setter_;
    Vector3 start_;
    // The caller's angles until a start-up method resolves them; from then on absolute angles that
    // may go beyond 360.
    Vector3 end_;
    RotateMode mode_;
};

// Punches and shakes: an offset from the start value that settles back at it.
class OffsetPlugin : public TweenPlugin {
public:
    OffsetPlugin(Vec3Get getter, Vec3Set setter) : getter_(std::move(getter)), setter_(std::move(setter)) {}

    // Relative has no meaning for an offset and is ignored. Prepare runs on each start-up, so a
    // shake draws fresh random points every time it is started.
    void Startup(bool) override {
        start_ = getter_();
        Prepare();
    }
    // A punch or shake always returns to where it started; "from" means nothing for it.
    void MakeFrom(bool) override {}
    bool MakeFromValue(const FromValue&, bool) override { return false; }
    // Adds to the captured start, not to the current value, so offsets don't pile up from update
    // to update. It also overwrites whatever else changes the same property meanwhile. The loop
    // arguments are ignored: each loop plays around the same start.
    void Apply(float eased, int, bool) override { setter_(start_ + OffsetAt(eased)); }
    // Both subclasses measure by their strength alone, which is known before the start value is
    // read.
    float EstimateDistance(bool) const override { return Distance(); }

protected:
    virtual void Prepare() {}
    // Must answer zero at t = 0 and t = 1; that is what brings the property back exactly to its
    // start.
    virtual Vector3 OffsetAt(float t) const = 0;

    Vec3Get getter_;
    Vec3Set setter_;
    Vector3 start_;
};

class PunchPlugin final : public OffsetPlugin {
public:
    // A vibrato below 1 counts as 1 and elasticity is held to 0..1, so a swing back is never
    // larger than the punch.
    PunchPlugin(Vec3Get getter, Vec3Set setter, Vector3 punch, int vibrato, float elasticity)
        : OffsetPlugin(std::move(getter), std::move(setter)),
          punch_(punch),
          vibrato_(std::max(1, vibrato)),
          elasticity_(Mathf::Clamp01(elasticity)) {}

    float Distance() const override { return punch_.magnitude(); }

protected:
    // With vibrato 10 and elasticity 0.5, t = 0.05 is the first peak: sine 1 times 0.95 gives 0.95
    // of the punch. At t = 0.15 the sine is -1, halved to -0.5 and faded by 0.85, giving -0.425.
    Vector3 OffsetAt(float t) const override {
        // An overshooting ease can pass t outside 0..1, where the fade factor would turn negative
        // or grow above 1.
        if (t >= 1.0f || t <= 0.0f) return Vector3::zero;
        // vibrato half-swings, shrinking to nothing; the swings back past the start are scaled
        // by the elasticity.
        float swing = std::sin(t * static_cast<float>(vibrato_) * Mathf::PI);
        // An elasticity of 0 flattens these swings, so the value never crosses to the other side
        // of the start.
        if (swing < 0.0f) swing *= elasticity_;
        return punch_ * (swing * (1.0f - t));
    }

private:
    Vector3 punch_;
    int vibrato_;
    float elasticity_;
};

class ShakePlugin final : public OffsetPlugin {
public:
    // Randomness is limited to 180 degrees, which already allows a turn in any direction.
    ShakePlugin(Vec3Get getter, Vec3Set setter, float duration, Vector3 strength, int vibrato,
                float randomness, bool fadeOut)
        : OffsetPlugin(std::move(getter), std::move(setter)),
          duration_(duration),
          strength_(strength),
          vibrato_(std::max(1, vibrato)),
          randomness_(Mathf::Clamp(randomness, 0.0f, 180.0f)),
          fadeOut_(fadeOut) {}

    float Distance() const override { return strength_.magnitude(); }

protected:
    void Prepare() override {
        // Vibrato is per second: 10 over 0.5 seconds gives 5 segments and so 6 points. The minimum
        // of 2 leaves at least one point between the two fixed ends, even for a very short
        // duration.
        const int count =
            std::max(2, static_cast<int>(std::lround(static_cast<double>(vibrato_) * duration_)));
        points_.assign(static_cast<size_t>(count) + 1, Vector3::zero);
        // Only the first direction is fully random; later ones follow from it. A randomness of 90
        // turns each by 90 to 270 degrees, while 0 shakes back and forth along one line. The angle
        // steers x and y, and z is drawn on its own.
        float angle = Random::Range(0.0f, 360.0f);
        // Points 1..count-1 are offsets; 0 and count are the start value itself.
        for (int i = 1; i < count; ++i) {
            // With 5 segments the fade runs 0.8, 0.6, 0.4, 0.2 for points 1 to 4, leading evenly
            // into the zero at point 5.
            float scale = fadeOut_ ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
            float rad = angle * Mathf::Deg2Rad;
            points_[static_cast<size_t>(i)] =
                Vector3(std::cos(rad) * strength_.x, std::sin(rad) * strength_.y,
                        Random::Range(-1.0f, 1.0f) * strength_.z) *
                scale;
            // Roughly back the other way each time, within the randomness.
            angle += 180.0f + Random::Range(-randomness_, randomness_);
        }
    }
    Vector3 OffsetAt(float t) const override {
        // The size check also covers a call before Prepare, when points_ is empty and size() - 1
        // would wrap around.
        if (points_.size() < 2 || t <= 0.0f || t >= 1.0f) return Vector3::zero;
        // Maps t onto the segments: with 6 points, t = 0.5 gives p = 2.5, halfway between points 2
        // and 3.
        float p = t * static_cast<float>(points_.size() - 1);
        auto i = static_cast<size_t>(p);
        // Keeps points_[i + 1] below in range.
        if (i + 1 >= points_.size()) return Vector3::zero;
        return Vector3::LerpUnclamped(points_[i], points_[i + 1], p - static_cast<float>(i));
    }

private:
    // In seconds, used only to work out the number of points; the tween gets its own copy through
    // Make.
    float duration_;
    Vector3 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    std::vector<Vector3> points_;
};

// Along a path from the start position through the way points, by distance along it.
class PathPlugin final : public TweenPlugin {
public:
    PathPlugin(Vec3Get getter, Vec3Set setter, std::vector<Vector3> waypoints, PathType type, int resolution,
               bool closed)
        : getter_(std::move(getter)),
          setter_(std::move(setter)),
          waypoints_(std::move(waypoints)),
          type_(type),
          resolution_(resolution),
          closed_(closed) {}

    void Startup(bool relative) override { Build(getter_(), relative); }
    // "From" a path is the path backwards; not something the game asks for.
    void MakeFrom(bool) override {}
    bool MakeFromValue(const FromValue&, bool) override { return false; }
    void Apply(float eased, int loopIndex, bool incremental) override {
        Vector3 p = path_.PointAtPercentage(eased);
        // Incremental loops carry on from where the last one ended: if the path leads from its
        // first point to one 3 units away, loop 2 is shifted by 6 units in that direction.
        if (incremental && loopIndex > 0) {
            p += (path_.points().back() - path_.points().front()) * static_cast<float>(loopIndex);
        }
        setter_(p);
    }
    float Distance() const override { return path_.Length(); }
    // The length is only known once the path is built, and Build replaces path_, so a const method
    // has to do it on a copy.
    float EstimateDistance(bool relative) const override {
        PathPlugin copy(*this);
        copy.Build(getter_(), relative);
        return copy.path_.Length();
    }

private:
    // Private, since EstimateDistance is the only place that needs a copy.
    PathPlugin(const PathPlugin&) = default;

    // Relative way points are all measured from the start, not from one another: start x = 1 with
    // way points 2 and 3 gives 3 and 4. waypoints_ itself stays as given, so Build can run again
    // from another start.
    void Build(Vector3 start, bool relative) {
        std::vector<Vector3> points;
        points.reserve(waypoints_.size() + 1);
        points.push_back(start);
        for (const Vector3& w : waypoints_) points.push_back(relative ? start + w : w);
        path_ = Path(std::move(points),
                     type_ == PathType::CatmullRom ? Path::Kind::CatmullRom : Path::Kind::Linear, resolution_,
                     closed_);
    }

    Vec3Get getter_;
    Vec3Set setter_;
    std::vector<Vector3> waypoints_;
    PathType type_;
    int resolution_;
    bool closed_;
    Path path_;
};

// t must not be null, because its life token is read here; callers run RequireTarget first. The
// token goes along with the raw pointer because the plugins don't own the transform.
Tween Make(Transform* t, std::unique_ptr<TweenPlugin> plugin, float duration) {
    return Tween(CreateTween(std::move(plugin), duration, t, &t->LifeToken()));
}

// A transform's own property through its member functions, with no function objects between.
template <Vector3 (Transform::*Getter)() const, void (Transform::*Setter)(Vector3)>
class TransformAccess {
public:
    explicit TransformAccess(Transform* t) : t_(t) {}
    Vector3 Get() const { return (t_->*Getter)(); }
    void Set(const Vector3& value) const { (t_->*Setter)(value); }

private:
    Transform* t_;
};
using WorldPosition = TransformAccess<&Transform::position, &Transform::SetPosition>;
using LocalPosition = TransformAccess<&Transform::localPosition, &Transform::SetLocalPosition>;
using LocalScale = TransformAccess<&Transform::localScale, &Transform::SetLocalScale>;

// For whole-vector properties: Access fixes the getter and setter at compile time, where
// FloatTween goes through std::function.
template <class Access>
Tween Vec3Tween(Transform* t, Vector3 end, float duration) {
    return Make(t, std::make_unique<ValuePlugin<Vector3, Access>>(Access(t), end), duration);
}

Tween FloatTween(Transform* t, std::function<float()> get, std::function<void(const float&)> set, float end,
                 float duration) {
    return Make(t, std::make_unique<ValuePlugin<float>>(std::move(get), std::move(set), end), duration);
}

// These getters and setters capture the bare pointer and serve the plugins that take function
// objects. They are valid only as long as the transform lives.
Vec3Get WorldGetter(Transform* t) {
    return [t] { return t->position(); };
}
Vec3Set WorldSetter(Transform* t) {
    return [t](const Vector3& v) { t->SetPosition(v); };
}
Vec3Get LocalGetter(Transform* t) {
    return [t] { return t->localPosition(); };
}
Vec3Set LocalSetter(Transform* t) {
    return [t](const Vector3& v) { t->SetLocalPosition(v); };
}
Vec3Get ScaleGetter(Transform* t) {
    return [t] { return t->localScale(); };
}
Vec3Set ScaleSetter(Transform* t) {
    return [t](const Vector3& v) { t->SetLocalScale(v); };
}

// Axis is 0, 1 or 2 for x, y or z. The null check is made here, so the single-axis shortcuts pass
// their name along instead of checking themselves.
Tween AxisMove(Transform* t, int axis, bool world, float end, float duration, const char* what) {
    RequireTarget(t, what);
    return FloatTween(
        t, [t, axis, world] { return (world ? t->position() : t->localPosition())[axis]; },
        [t, axis, world](const float& value) {
            // Reads the position afresh on each write and replaces one component, so DOMoveX and
            // DOMoveY can run on the same transform together. DOMove, by contrast, writes all
            // three.
            Vector3 p = world ? t->position() : t->localPosition();
            p[axis] = value;
            if (world) {
                t->SetPosition(p);
            } else {
                t->SetLocalPosition(p);
            }
        },
        end, duration);
}

// Checks at the call, not when the tween starts, and passes the list through so it can be used
// inside an argument list.
std::vector<Vector3> RequireWaypoints(std::vector<Vector3> waypoints, const char* what) {
    if (waypoints.empty())
        throw ArgumentException(std::string(what) + ": a path needs at least one way point");
    return waypoints;
}

}  // namespace
}  // namespace detail

using detail::RequireTarget;

Tween DOMove(Transform* transform, Vector3 endValue, float duration) {
    RequireTarget(transform, "DOMove");
    return detail::Vec3Tween<detail::WorldPosition>(transform, endValue, duration);
}
Tween DOMoveX(Transform* transform, float endValue, float duration) {
    return detail::AxisMove(transform, 0, true, endValue, duration, "DOMoveX");
}
Tween DOMoveY(Transform* transform, float endValue, float duration) {
    return detail::AxisMove(transform, 1, true, endValue, duration, "DOMoveY");
}
Tween DOMoveZ(Transform* transform, float endValue, float duration) {
    return detail::AxisMove(transform, 2, true, endValue, duration, "DOMoveZ");
}

Tween DOLocalMove(Transform* transform, Vector3 endValue, float duration) {
    RequireTarget(transform, "DOLocalMove");
    return detail::Vec3Tween<detail::LocalPosition>(transform, endValue, duration);
}
Tween DOLocalMoveX(Transform* transform, float endValue, float duration) {
    return detail::AxisMove(transform, 0, false, endValue, duration, "DOLocalMoveX");
}
Tween DOLocalMoveY(Transform* transform, float endValue, float duration) {
    return detail::AxisMove(transform, 1, false, endValue, duration, "DOLocalMoveY");
}
Tween DOLocalMoveZ(Transform* transform, float endValue, float duration) {
    return detail::AxisMove(transform, 2, false, endValue, duration, "DOLocalMoveZ");
}

Tween DOScale(Transform* transform, Vector3 endValue, float duration) {
    RequireTarget(transform, "DOScale");
    return detail::Vec3Tween<detail::LocalScale>(transform, endValue, duration);
}
Tween DOScale(Transform* transform, float endValue, float duration) {
    return DOScale(transform, Vector3(endValue, endValue, endValue), duration);
}

// Interpolates Euler angles and converts each result to a rotation, which is what lets
// FastBeyond360 make several turns: 0 to 720 on one axis spins twice. Blending two rotations
// directly would lose the full turns.
Tween DORotate(Transform* transform, Vector3 endEulerAngles, float duration, RotateMode mode) {
    RequireTarget(transform, "DORotate");
    return detail::Make(
        transform,
        std::make_unique<detail::RotatePlugin>(
            [transform] { return transform->eulerAngles(); },
            [transform](const Quaternion& q) { transform->SetRotation(q); }, endEulerAngles, mode),
        duration);
}
Tween DOLocalRotate(Transform* transform, Vector3 endEulerAngles, float duration, RotateMode mode) {
    RequireTarget(transform, "DOLocalRotate");
    return detail::Make(
        transform,
        std::make_unique<detail::RotatePlugin>(
            [transform] { return transform->localEulerAngles(); },
            [transform](const Quaternion& q) { transform->SetLocalRotation(q); }, endEulerAngles, mode),
        duration);
}

// The punch is added to the scale, not multiplied: at scale 1 with punch 0.2 and vibrato 10, the
// first peak is about 1.19.
Tween DOPunchScale(Transform* transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    RequireTarget(transform, "DOPunchScale");
    return detail::Make(
        transform,
        std::make_unique<detail::PunchPlugin>(detail::ScaleGetter(transform), detail::ScaleSetter(transform),
                                              punch, vibrato, elasticity),
        duration);
}
Tween DOPunchPosition(Transform* transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    RequireTarget(transform, "DOPunchPosition");
    return detail::Make(
        transform,
        std::make_unique<detail::PunchPlugin>(detail::LocalGetter(transform), detail::LocalSetter(transform),
                                              punch, vibrato, elasticity),
        duration);
}

// The duration is passed twice, to the plugin for the number of shake points and to Make for the
// tween's length. The two must agree for vibrato to mean shakes per second.
Tween DOShakePosition(Transform* transform, float duration, Vector3 strength, int vibrato, float randomness,
                      bool fadeOut) {
    RequireTarget(transform, "DOShakePosition");
    return detail::Make(
        transform,
        std::make_unique<detail::ShakePlugin>(detail::LocalGetter(transform), detail::LocalSetter(transform),
                                              duration, strength, vibrato, randomness, fadeOut),
        duration);
}
Tween DOShakePosition(Transform* transform, float duration, float strength, int vibrato, float randomness,
                      bool fadeOut) {
    // A 2D game shakes in its plane.
    return DOShakePosition(transform, duration, Vector3(strength, strength, 0.0f), vibrato, randomness,
                           fadeOut);
}
Tween DOShakeScale(Transform* transform, float duration, Vector3 strength, int vibrato, float randomness,
                   bool fadeOut) {
    RequireTarget(transform, "DOShakeScale");
    return detail::Make(
        transform,
        std::make_unique<detail::ShakePlugin>(detail::ScaleGetter(transform), detail::ScaleSetter(transform),
                                              duration, strength, vibrato, randomness, fadeOut),
        duration);
}
// All three axes get the same strength but not the same offset, so the shape distorts as it shakes
// instead of scaling evenly.
Tween DOShakeScale(Transform* transform, float duration, float strength, int vibrato, float randomness,
                   bool fadeOut) {
    return DOShakeScale(transform, duration, Vector3(strength, strength, strength), vibrato, randomness,
                        fadeOut);
}

Tween DOPath(Transform* transform, std::vector<Vector3> waypoints, float duration, PathType type,
             int resolution, bool closePath) {
    // Comes before the way point check, so a null transform is reported first when both arguments
    // are bad.
    RequireTarget(transform, "DOPath");
    return detail::Make(
        transform,
        std::make_unique<detail::PathPlugin>(detail::WorldGetter(transform), detail::WorldSetter(transform),
                                             detail::RequireWaypoints(std::move(waypoints), "DOPath"), type,
                                             resolution, closePath),
        duration);
}
Tween DOLocalPath(Transform* transform, std::vector<Vector3> waypoints, float duration, PathType type,
                  int resolution, bool closePath) {
    RequireTarget(transform, "DOLocalPath");
    return detail::Make(
        transform,
        std::make_unique<detail::PathPlugin>(detail::LocalGetter(transform), detail::LocalSetter(transform),
                                             detail::RequireWaypoints(std::move(waypoints), "DOLocalPath"),
                                             type, resolution, closePath),
        duration);
}

// No target or life token is passed on, so whatever the two functions capture has to outlive the
// tween. The getter is copied into both lambdas; any state kept inside it by value would exist
// twice.
Tween ToAlpha(std::function<Color()> getter, std::function<void(const Color&)> setter, float endAlpha,
              float duration) {
    if (!getter || !setter) throw ArgumentNullException("ToAlpha needs a getter and a setter");
    return detail::MakeValueTween<float>([getter] { return getter().a; },
                                         [getter, setter](const float& a) {
                                             // The colour is read again on each write, so changes
                                             // made to red, green or blue during the fade are
                                             // kept.
                                             Color c = getter();
                                             c.a = a;
                                             setter(c);
                                         },
                                         endAlpha, duration);
}

Tween VirtualFloat(float from, float to, float duration, std::function<void(float)> onUpdate) {
    if (!onUpdate) throw ArgumentNullException("VirtualFloat needs an update callback");
    // Getter and setter are separate function objects that need the same float; sharing it keeps
    // it alive as long as either exists. It begins at from, which is what the getter answers
    // before the first update.
    auto value = std::make_shared<float>(from);
    return detail::MakeValueTween<float>([value] { return *value; },
                                         [value, onUpdate = std::move(onUpdate)](const float& v) {
                                             *value = v;
                                             onUpdate(v);
                                         },
                                         to, duration);
}

// A sequence holding nothing but an interval, with the callback run on its completion. A negative
// delay counts as 0.
Tween DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale) {
    auto seq = NewSequence();
    seq.AppendInterval(std::max(0.0f, delay)).SetUpdate(ignoreTimeScale).OnComplete(std::move(callback));
    return seq;
}

}  // namespace engine::tween
