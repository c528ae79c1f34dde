/*
 * Runs one value from start to end as time is fed in. Advance adds the time and either recomputes
 * the value or, at the duration, hands over to Stop, which makes the last update and calls finish.
 * The state guards this path: only a running tween advances, and a stopped one never runs again.
 */
#include "core/util/Tween.h"

#include <cmath>
#include <utility>

#include "engine/base/Exceptions.h"
#include "engine/base/Mathf.h"

namespace QTR_Framework {

Tween::Config::Config(engine::GameObject* ownerObject, std::string id, float startValue, float endValue,
                      float duration, bool useUnscaledTime)
    : ownerObject(ownerObject),
      hasOwner(true),
      id(std::move(id)),
      startValue(startValue),
      endValue(endValue),
      length(std::fabs(endValue - startValue)),
      duration(duration),
      useUnscaledTime(useUnscaledTime) {
    if (ownerObject == nullptr) throw engine::ArgumentNullException("ownerObject: a tween's owner is null");
    // Reads the member, because the parameter of the same name has been moved from. Instance 12
    // with id "fade" gives the key "12fade".
    uniqueId = std::to_string(ownerObject->GetInstanceID()) + this->id;
}

// Members are initialized in declaration order, id before uniqueId, so the copy is taken before
// the parameter is moved away.
Tween::Config::Config(std::string uniqueId, float startValue, float endValue, float duration,
                      bool useUnscaledTime)
    : id(uniqueId),
      uniqueId(std::move(uniqueId)),
      startValue(startValue),
      endValue(endValue),
      length(std::fabs(endValue - startValue)),
      duration(duration),
      useUnscaledTime(useUnscaledTime) {}

Tween::Tween(Config config, EaseFunc easeFunction, Callback updateCallback, Callback finishCallback)
    : config(std::move(config)),
      updateCallback(std::move(updateCallback)),
      finishCallback(std::move(finishCallback)),
      easeFunction(std::move(easeFunction)) {
    if (!this->easeFunction) throw engine::ArgumentNullException("easeFunction: a tween needs an ease");
    value = this->config.StartValue();
}

void Tween::Advance(float elapsedTime) {
    if (state != State::Running) return;
    time = engine::Mathf::Clamp(time + elapsedTime, 0.0f, config.Duration());
    if (time >= config.Duration()) {
        // Stop makes this step's update itself, so the last step calls the update callback once,
        // not twice.
        Stop(StopAction::CompleteInterpolationAndCallFinish);
    } else {
        UpdateInterpolation();
    }
}

void Tween::Stop(StopAction stopAction) {
    if (state == State::Stopped) return;
    // Set before the callbacks run, so a callback that calls Stop again returns at the check above
    // and finish is called only once.
    state = State::Stopped;
    switch (stopAction) {
        case StopAction::CompleteInterpolationAndCallFinish:
            time = config.Duration();
            // The last value still goes through the ease, so it equals the end value only if the
            // ease gives 1 at 1.
            UpdateInterpolation();
            if (finishCallback) finishCallback(*this);
            break;
        case StopAction::CallFinish:
            if (finishCallback) finishCallback(*this);
            break;
        case StopAction::DoNothing:
            break;
    }
}

void Tween::UpdateInterpolation() {
    // A tween with no length of time is over as soon as it is stepped: it reports its end
    // rather than 0 / 0.
    const float p = config.Duration() > 0.0f ? time / config.Duration() : 1.0f;
    // Both deltas are taken before the old figures are overwritten. From 10 to 20 with a linear
    // ease, going from progress 0.25 to 0.5 moves value from 12.5 to 15 and gives a deltaValue of
    // 2.5.
    deltaProgress = p - progress;
    progress = p;
    const float v = config.StartValue() + (config.EndValue() - config.StartValue()) * easeFunction(p);
    deltaValue = v - value;
    value = v;
    if (updateCallback) updateCallback(*this);
}

void Tween::Pause() {
    if (state == State::Running) state = State::Paused;
}

// Only a paused tween goes back to running, so Resume cannot revive a stopped one; time carries on
// from where it stood.
void Tween::Resume() {
    if (state == State::Paused) state = State::Running;
}

}  // namespace QTR_Framework
