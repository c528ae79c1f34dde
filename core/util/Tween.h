#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"

// One float interpolated from a start to an end value over a duration through an easing
// function. The framework's TweenManager steps it once per frame; it is unrelated to the
// engine's own tween layer, which the game's animations use.
namespace QTR_Framework {

class Tween {
public:
    enum class State : int32_t { Running = 0, Paused = 1, Stopped = 2 };

    enum class StopAction : int32_t {
        CompleteInterpolationAndCallFinish = 0,
        CallFinish = 1,
        DoNothing = 2,
    };

    // What to tween and under which key the manager keeps it.
    class Config {
    public:
        // Keyed by the object's instance id followed directly by `id`, so the same id on two
        // objects makes two tweens. A null owner throws engine::ArgumentNullException.
        Config(engine::GameObject* ownerObject, std::string id, float startValue, float endValue,
               float duration, bool useUnscaledTime = false);
        // No owner: the id is the key.
        Config(std::string uniqueId, float startValue, float endValue, float duration,
               bool useUnscaledTime = false);

        // Null when the tween has no owner or the owner is gone.
        engine::GameObject* OwnerObject() const { return ownerObject.get(); }
        bool HasOwner() const { return hasOwner; }
        const std::string& Id() const { return id; }
        const std::string& UniqueId() const { return uniqueId; }
        float StartValue() const { return startValue; }
        float EndValue() const { return endValue; }
        float Length() const { return length; }  // |end - start|
        float Duration() const { return duration; }
        bool UseUnscaledTime() const { return useUnscaledTime; }

    private:
        engine::Ref<engine::GameObject> ownerObject;
        bool hasOwner = false;
        std::string id;
        std::string uniqueId;
        float startValue = 0.0f;
        float endValue = 0.0f;
        float length = 0.0f;
        float duration = 0.0f;
        bool useUnscaledTime = false;
    };

    using Callback = engine::Delegate<void(Tween&)>;
    using EaseFunc = engine::Delegate<float(float)>;

    // An empty ease function throws engine::ArgumentNullException; either callback may be empty.
    Tween(Config config, EaseFunc easeFunction, Callback updateCallback, Callback finishCallback);

    const Config& CurrentConfig() const { return config; }
    State CurrentState() const { return state; }
    float Time() const { return time; }
    float Progress() const { return progress; }
    float DeltaProgress() const { return deltaProgress; }
    // Starts at the start value, so the first step's DeltaValue is the change it made.
    float Value() const { return value; }
    float DeltaValue() const { return deltaValue; }
    const Callback& UpdateCallback() const { return updateCallback; }
    const Callback& FinishCallback() const { return finishCallback; }
    const EaseFunc& EaseFunction() const { return easeFunction; }

    // Moves a running tween on by `elapsedTime` seconds, finishing it at its duration.
    void Advance(float elapsedTime);
    // Does nothing on a tween already stopped.
    void Stop(StopAction stopAction);
    // Recomputes progress and value from Time and calls the update callback.
    void UpdateInterpolation();
    void Pause();
    void Resume();

private:
    Config config;
    State state = State::Running;
    float time = 0.0f;
    float progress = 0.0f;
    float deltaProgress = 0.0f;
    float value = 0.0f;
    float deltaValue = 0.0f;
    Callback updateCallback;
    Callback finishCallback;
    EaseFunc easeFunction;
};

}  // namespace QTR_Framework
