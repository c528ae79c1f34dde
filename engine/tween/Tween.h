#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/AnimationCurve.h"
#include "engine/base/Color.h"
#include "engine/base/Delegate.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/tween/Ease.h"

// Tweens and sequences. A tween is made by a shortcut (TweenShortcuts.h) or by To(getter,
// setter, end, duration) and is a small handle into the engine's tween pool; options chain:
//
//     engine::tween::DOMove(transform, target, 0.3f).SetEase(Ease::OutQuad).OnComplete(cb);
//     auto seq = engine::tween::NewSequence();
//     seq.Append(DOScale(icon, 1.1f, 0.5f)).Append(DOScale(icon, 1.0f, 0.5f)).SetLoops(-1);
//
// A tween plays as soon as it is made. Options may be set until its first update (after its
// delay); a tween's start value is read then, not when it is made, so tweens appended to a
// sequence start from wherever the earlier steps left the target. Tweens update once per
// frame after LateUpdate (TweenManager), on game time, or on unscaled time with SetUpdate(true).
//
// Callbacks: OnStart (the first time it plays, after its delay), OnUpdate (every update),
// OnStepComplete (each loop), OnComplete (the end of the last loop), OnKill (when it is killed,
// by itself at its end or by a Kill). A callback that throws is logged and the tween goes on.
// A tween whose target object (an engine::Object given to a shortcut or to SetTarget) has been
// destroyed stops at its next update without calling anything back.
//
// A handle whose tween was killed is inert: controls do nothing and queries answer "not
// active". A tween inside a sequence is driven only by it: its own controls do nothing.
namespace engine {
class Object;
}

namespace engine::tween {

enum class LoopType : uint8_t {
    Restart,      // each loop starts again from the start value
    Yoyo,         // every other loop runs backwards
    Incremental,  // each loop continues from where the last ended (sequences: as Restart)
};

using TweenCallback = Delegate<void()>;

// A tween's id: none, an integer or a text. 5 and "5" are different ids.
class TweenId {
public:
    TweenId() = default;
    TweenId(int32_t id) : value_(id) {}                   // NOLINT: implicit, so SetId(3) reads naturally
    TweenId(const char* id) : value_(std::string(id)) {}  // NOLINT
    TweenId(std::string id) : value_(std::move(id)) {}    // NOLINT
    TweenId(std::string_view id) : value_(std::string(id)) {}  // NOLINT

    bool empty() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsInt() const { return std::holds_alternative<int32_t>(value_); }
    bool IsText() const { return std::holds_alternative<std::string>(value_); }
    int32_t AsInt() const { return IsInt() ? std::get<int32_t>(value_) : 0; }
    const std::string& AsText() const;

    friend bool operator==(const TweenId&, const TweenId&) = default;

private:
    std::variant<std::monostate, int32_t, std::string> value_;
};

namespace detail {

// Where a tween lives in the pool; a slot is reused with a new generation, so a stale handle
// never reaches the tween that took its place.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no tween
    friend bool operator==(const Handle&, const Handle&) = default;
};

}  // namespace detail

// The controls and queries every tween and sequence has.
class TweenRef {
public:
    // Kills it now; complete = true first jumps to the end and calls OnComplete. OnKill follows.
    void Kill(bool complete = false) const;
    // Jumps to the end of the last loop (OnUpdate, OnComplete); ignored for endless loops.
    void Complete() const;
    void Pause() const;
    void Play() const;
    void TogglePause() const;
    // Back to the start (start values applied, delay again when includeDelay) and playing.
    void Restart(bool includeDelay = true) const;
    // Back to the start (start values applied) and paused.
    void Rewind() const;
    // Jumps to `to` seconds (loops included, delay excluded) and plays or pauses there.
    void Goto(float to, bool andPlay = false) const;

    bool IsActive() const;   // made and not yet killed
    bool IsPlaying() const;  // active, not paused, not complete
    bool IsComplete() const;
    bool IsSequenced() const;  // inside a sequence
    // Seconds played (after the delay), over every loop or within the current one.
    float Elapsed(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;  // 0..1
    // One loop, or all of them (infinity for endless loops). A speed-based tween knows its
    // duration once it has started; before that this answers the speed it was given.
    float Duration(bool includeLoops = true) const;
    float Delay() const;
    int Loops() const;
    int CompletedLoops() const;
    TweenId id() const;
    const void* target() const;

    explicit operator bool() const { return IsActive(); }
    friend bool operator==(const TweenRef& a, const TweenRef& b) { return a.handle_ == b.handle_; }

    detail::Handle handle() const { return handle_; }

protected:
    TweenRef() = default;
    explicit TweenRef(detail::Handle handle) : handle_(handle) {}

    void DoSetEase(Ease ease, float overshootOrAmplitude, float period) const;
    void DoSetEaseDefaultParams(Ease ease) const;
    void DoSetEase(const AnimationCurve& curve) const;
    void DoSetDelay(float seconds) const;
    void DoSetLoops(int loops, LoopType type) const;
    void DoSetUpdate(bool unscaled) const;
    void DoSetId(TweenId id) const;
    void DoSetTarget(const Object* target) const;
    void DoSetRawTarget(const void* target) const;
    void DoSetRelative(bool relative) const;
    void DoSetSpeedBased(bool speedBased) const;
    void DoSetAutoKill(bool autoKill) const;
    void DoFrom(bool relative) const;
    void DoFromValue(float value, bool relative) const;
    void DoFromValue(Vector2 value, bool relative) const;
    void DoFromValue(Vector3 value, bool relative) const;
    void DoFromValue(Color value, bool relative) const;
    enum class CallbackKind : uint8_t { Start, Update, StepComplete, Complete, Kill };
    void DoSetCallback(CallbackKind kind, TweenCallback callback) const;

    detail::Handle handle_;
};

// The chainable options, answering the tween's own type so that chains on a sequence stay a
// sequence.
template <class Self>
class TweenOptions : public TweenRef {
public:
    Self& SetEase(Ease ease) {
        DoSetEaseDefaultParams(ease);
        return self();
    }
    // Back: overshoot (1.70158 by default). Elastic: amplitude (1 by default) and period.
    Self& SetEase(Ease ease, float overshootOrAmplitude) {
        DoSetEase(ease, overshootOrAmplitude, 0.0f);
        return self();
    }
    Self& SetEase(Ease ease, float amplitude, float period) {
        DoSetEase(ease, amplitude, period);
        return self();
    }
    // The curve is read over its own time span (first to last key) as the tween's 0..1.
    Self& SetEase(const AnimationCurve& curve) {
        DoSetEase(curve);
        return self();
    }
    Self& SetDelay(float seconds) {
        DoSetDelay(seconds);
        return self();
    }
    // -1 loops for ever. Inside a sequence an endless tween plays once.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        DoSetLoops(loops, type);
        return self();
    }
    // true: unscaled time, so it plays while Time's scale is zero (windows, transitions).
    Self& SetUpdate(bool isIndependentUpdate) {
        DoSetUpdate(isIndependentUpdate);
        return self();
    }
    Self& SetId(TweenId id) {
        DoSetId(std::move(id));
        return self();
    }
    // An engine object is watched: once destroyed, the tween stops silently.
    Self& SetTarget(const Object* target) {
        DoSetTarget(target);
        return self();
    }
    Self& SetTarget(const void* target) {
        DoSetRawTarget(target);
        return self();
    }
    // The end value is an offset from the start value.
    Self& SetRelative(bool relative = true) {
        DoSetRelative(relative);
        return self();
    }
    // The duration given is a speed: units (or degrees) per second.
    Self& SetSpeedBased(bool speedBased = true) {
        DoSetSpeedBased(speedBased);
        return self();
    }
    // false: the tween stays alive (paused) at its end, to be restarted.
    Self& SetAutoKill(bool autoKill = true) {
        DoSetAutoKill(autoKill);
        return self();
    }
    // From(): plays from the end value given (an offset from the current one when relative) to
    // the current value. From(value): plays from that value (an offset from the current one when
    // relative) to the end value given. Either way the target jumps to the start at once.
    Self& From(bool isRelative = false) {
        DoFrom(isRelative);
        return self();
    }
    Self& From(float fromValue, bool isRelative = false) {
        DoFromValue(fromValue, isRelative);
        return self();
    }
    Self& From(Vector2 fromValue, bool isRelative = false) {
        DoFromValue(fromValue, isRelative);
        return self();
    }
    Self& From(Vector3 fromValue, bool isRelative = false) {
        DoFromValue(fromValue, isRelative);
        return self();
    }
    Self& From(Color fromValue, bool isRelative = false) {
        DoFromValue(fromValue, isRelative);
        return self();
    }

    Self& OnStart(TweenCallback cb) {
        DoSetCallback(CallbackKind::Start, std::move(cb));
        return self();
    }
    Self& OnUpdate(TweenCallback cb) {
        DoSetCallback(CallbackKind::Update, std::move(cb));
        return self();
    }
    Self& OnStepComplete(TweenCallback cb) {
        DoSetCallback(CallbackKind::StepComplete, std::move(cb));
        return self();
    }
    Self& OnComplete(TweenCallback cb) {
        DoSetCallback(CallbackKind::Complete, std::move(cb));
        return self();
    }
    Self& OnKill(TweenCallback cb) {
        DoSetCallback(CallbackKind::Kill, std::move(cb));
        return self();
    }

protected:
    TweenOptions() = default;
    explicit TweenOptions(detail::Handle handle) : TweenRef(handle) {}

private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenOptions<Tween> {
public:
    Tween() = default;
    // Any tween or sequence as a plain tween (for Append and for keeping handles in one list).
    Tween(const TweenRef& other) : TweenOptions(other.handle()) {}  // NOLINT
    explicit Tween(detail::Handle handle) : TweenOptions(handle) {}
};

// A timeline of tweens, intervals and callbacks, played as one tween. Build it before its first
// update; a sequence that has started takes no more steps (logged and ignored). A tween added to
// a sequence leaves the manager: only the sequence drives it.
class Sequence : public TweenOptions<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(detail::Handle handle) : TweenOptions(handle) {}

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start time of the last tween appended, inserted or prepended.
    Sequence& Join(const Tween& tween);
    // At a time of the timeline; the timeline grows when the tween ends beyond it.
    Sequence& Insert(float atPosition, const Tween& tween);
    // At the start, moving everything else later by the tween's length.
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float atPosition, TweenCallback callback);
    Sequence& PrependCallback(TweenCallback callback);
};

// A new, empty sequence, playing (an empty sequence completes on its first update).
Sequence NewSequence();

}  // namespace engine::tween
