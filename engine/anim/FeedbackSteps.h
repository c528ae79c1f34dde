#pragma once

#include <functional>
#include <memory>

#include "engine/anim/Feedback.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/AnimationCurve.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Ease.h"

// The feedback player's built-in steps. The moving ones (scale, position, fade) go from a start
// value to an end value over their duration, shaped by an ease or, when it has keys, a curve
// (read over 0..1); their Reset puts back the value found at initialisation. A target that has
// been destroyed is skipped without a word.
namespace engine::anim {

// The shape of a moving step: an ease, or a curve over 0..1 when it has keys.
struct FeedbackShape {
    tween::Ease ease = tween::Ease::Linear;
    AnimationCurve curve;
    float Evaluate(float t) const;
};

// The life the moving steps share (above), written once; a kind says how to read and write its
// value and whether its target is still there. A target first found at play is captured there.
template <class T>
class MovingFeedback : public Feedback {
public:
    bool useFrom = false;
    T from;
    T to;
    FeedbackShape shape;

    void Initialization(GameObject* owner) override {
        Feedback::Initialization(owner);
        if (Usable()) Capture();
    }
    void Play(Vector3, float) override {
        if (!Usable()) return;
        if (!captured_) Capture();
        start_ = useFrom ? from : Read();
    }
    void Progress(float normalizedTime) override {
        if (Usable()) Write(start_ + (Goal() - start_) * shape.Evaluate(normalizedTime));
    }
    void Reset() override {
        if (Usable() && captured_) Write(initial_);
    }

protected:
    MovingFeedback(T fromValue, T toValue) : from(fromValue), to(toValue) {}

    virtual bool Usable() const = 0;
    virtual T Read() const = 0;
    virtual void Write(T value) const = 0;
    // Where the run ends; `to` as it stands, unless the kind fixes it at play.
    virtual T Goal() const { return to; }
    T start() const { return start_; }
    // The value to put back on Reset is looked for again.
    void Forget() { captured_ = false; }

private:
    void Capture() {
        initial_ = Read();
        captured_ = true;
    }
    T start_{};
    T initial_{};
    bool captured_ = false;
};

// Scales a transform (local scale) to `to`; from its scale at play time, or from `from`.
class ScaleFeedback : public MovingFeedback<Vector3> {
public:
    Ref<Transform> target;

    ScaleFeedback() : MovingFeedback(Vector3::zero, Vector3::one) {}

protected:
    bool Usable() const override { return target.get() != nullptr; }
    Vector3 Read() const override;
    void Write(Vector3 value) const override;
};

// Moves a transform (world position, or local with `local`) to `to`, or by `to` when relative;
// from its position at play time, or from `from`.
class PositionFeedback : public MovingFeedback<Vector3> {
public:
    Ref<Transform> target;
    bool local = false;
    bool relative = false;

    PositionFeedback() : MovingFeedback(Vector3::zero, Vector3::zero) {}

    void Play(Vector3 position, float intensity) override;

protected:
    bool Usable() const override { return target.get() != nullptr; }
    Vector3 Read() const override;
    void Write(Vector3 value) const override;
    Vector3 Goal() const override { return end_; }

private:
    Vector3 end_;
};

// Fades an alpha through a getter and a setter (a canvas group's, an image's, a sprite's colour),
// to `to`; from the alpha at play time, or from `from`. The object the alpha belongs to, when
// given, is watched: once it is destroyed the step does nothing.
class FadeFeedback : public MovingFeedback<float> {
public:
    FadeFeedback() : MovingFeedback(1.0f, 0.0f) {}

    void Bind(std::function<float()> getAlpha, std::function<void(float)> setAlpha,
              const Object* owner = nullptr);

protected:
    bool Usable() const override;
    float Read() const override { return get_(); }
    void Write(float value) const override { set_(value); }

private:
    std::function<float()> get_;
    std::function<void(float)> set_;
    std::weak_ptr<void> owner_;
    bool watched_ = false;
};

// Turns an object on or off (or over) at play, and optionally at stop and reset.
class SetActiveFeedback : public Feedback {
public:
    enum class Change : uint8_t { Unchanged, Active, Inactive, Toggle };
    Ref<GameObject> target;
    Change onPlay = Change::Active;
    Change onStop = Change::Unchanged;
    Change onReset = Change::Unchanged;

    void Play(Vector3 position, float intensity) override;
    void Stop(Vector3 position, float intensity) override;
    void Reset() override;

private:
    void Apply(Change change) const;
};

// Does nothing for its duration: a pause between other steps.
class WaitFeedback : public Feedback {
public:
    explicit WaitFeedback(float seconds = 0.0f) { duration = seconds; }
};

// Plays a clip once on a source, at volume × intensity; its duration is the clip's length unless
// one is set. With stopOnStop, stopping the player stops the source.
class SoundFeedback : public Feedback {
public:
    Ref<audio::AudioSource> source;
    std::shared_ptr<audio::AudioClip> clip;
    float volume = 1.0f;
    bool stopOnStop = true;

    float FeedbackDuration() const override;
    void Play(Vector3 position, float intensity) override;
    void Stop(Vector3 position, float intensity) override;
};

}  // namespace engine::anim
