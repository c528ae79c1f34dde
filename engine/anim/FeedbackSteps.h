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

// Scales a transform (local scale) to `to`; from its scale at play time, or from `from`.
class ScaleFeedback : public Feedback {
public:
    Ref<Transform> target;
    bool useFrom = false;
    Vector3 from = Vector3::zero;
    Vector3 to = Vector3::one;
    FeedbackShape shape;

    void Initialization(GameObject* owner) override;
    void Play(Vector3 position, float intensity) override;
    void Progress(float normalizedTime) override;
    void Reset() override;

private:
    Vector3 start_ = Vector3::one;
    Vector3 initial_ = Vector3::one;
    bool captured_ = false;
};

// Moves a transform (world position, or local with `local`) to `to`, or by `to` when relative;
// from its position at play time, or from `from`.
class PositionFeedback : public Feedback {
public:
    Ref<Transform> target;
    bool local = false;
    bool relative = false;
    bool useFrom = false;
    Vector3 from = Vector3::zero;
    Vector3 to = Vector3::zero;
    FeedbackShape shape;

    void Initialization(GameObject* owner) override;
    void Play(Vector3 position, float intensity) override;
    void Progress(float normalizedTime) override;
    void Reset() override;

private:
    Vector3 Read() const;
    void Write(Vector3 v) const;
    Vector3 start_;
    Vector3 end_;
    Vector3 initial_;
    bool captured_ = false;
};

// Fades an alpha through a getter and a setter (a canvas group's, an image's, a sprite's colour),
// to `to`; from the alpha at play time, or from `from`. The object the alpha belongs to, when
// given, is watched: once it is destroyed the step does nothing.
class FadeFeedback : public Feedback {
public:
    void Bind(std::function<float()> getAlpha, std::function<void(float)> setAlpha,
              const Object* owner = nullptr);

    bool useFrom = false;
    float from = 1.0f;
    float to = 0.0f;
    FeedbackShape shape;

    void Initialization(GameObject* owner) override;
    void Play(Vector3 position, float intensity) override;
    void Progress(float normalizedTime) override;
    void Reset() override;

private:
    bool Usable() const;
    std::function<float()> get_;
    std::function<void(float)> set_;
    std::weak_ptr<void> owner_;
    bool watched_ = false;
    float start_ = 1.0f;
    float initial_ = 1.0f;
    bool captured_ = false;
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
