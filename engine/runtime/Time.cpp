/*
 * Keeps the game, unscaled and fixed-step clocks in one shared state, as doubles, so that long
 * runs add up with little rounding; the float getters narrow only the result. BeginFrame moves the
 * frame clocks first, then FixedStepsDue compares game time with the fixed clock, and the caller
 * brackets each owed step with BeginFixedStep and EndFixedStep.
 */
#include "engine/runtime/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Exceptions.h"

namespace engine {
namespace {

struct State {
    double delta = 0;
    double unscaledDelta = 0;
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    double levelLoadTime = 0;
    double fixedTime = 0;
    double fixedDelta = 0.02;
    double maximumDelta = 1.0 / 3.0;
    double scale = 1;
    int frame = 0;
    bool inFixed = false;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

float Time::deltaTime() { return static_cast<float>(S().inFixed ? S().fixedDelta : S().delta); }
float Time::unscaledDeltaTime() { return static_cast<float>(S().unscaledDelta); }
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() { return S().inFixed ? S().fixedTime : S().time; }
float Time::unscaledTime() { return static_cast<float>(S().unscaledTime); }
double Time::unscaledTimeAsDouble() { return S().unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(S().realtime); }
double Time::realtimeSinceStartupAsDouble() { return S().realtime; }
// Uses the frame's game time even inside a fixed step, unlike time().
float Time::timeSinceLevelLoad() { return static_cast<float>(S().time - S().levelLoadTime); }
float Time::fixedDeltaTime() { return static_cast<float>(S().fixedDelta); }
float Time::fixedTime() { return static_cast<float>(S().fixedTime); }
int Time::frameCount() { return S().frame; }
bool Time::inFixedTimeStep() { return S().inFixed; }
float Time::maximumDeltaTime() { return static_cast<float>(S().maximumDelta); }
float Time::timeScale() { return static_cast<float>(S().scale); }

void Time::SetTimeScale(float scale) {
    // NaN compares false with zero, so the finite check is what refuses it.
    if (!std::isfinite(scale) || scale < 0.0f) {
        throw ArgumentException("Time scale must be a finite value of zero or more");
    }
    S().scale = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        throw ArgumentException("The fixed time step must be above zero");
    }
    S().fixedDelta = seconds;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        throw ArgumentException("The maximum frame time must be above zero");
    }
    S().maximumDelta = seconds;
}

void Time::Reset() { S() = State{}; }

// The scale is applied once here, so a later change affects delta from the next frame: 0.1 s at
// scale 0.5 adds 0.05 s. The maximum frame time bounds only the fixed steps, not delta.
void Time::BeginFrame(float unscaledDelta) {
    State& s = S();
    ++s.frame;
    s.unscaledDelta = unscaledDelta;
    s.delta = unscaledDelta * s.scale;
    s.unscaledTime += s.unscaledDelta;
    s.realtime += s.unscaledDelta;
    s.time += s.delta;
}

int Time::FixedStepsDue() {
    State& s = S();
    // The fixed clock follows game time; a long frame owes at most the maximum frame time's
    // worth of steps and the rest is dropped, so one slow frame cannot snowball.
    const double behind = s.time - s.fixedTime;
    // A small tolerance so that 0.02 s steps line up with frame times that sum to them.
    int steps = static_cast<int>(std::floor(behind / s.fixedDelta + 1e-6));
    // With the defaults, 16.67 rounds up to 17 steps.
    const int cap = std::max(1, static_cast<int>(std::ceil(s.maximumDelta / s.fixedDelta)));
    if (steps > cap) {
        // Leaves exactly cap steps before game time: 1 s behind with the defaults, 50 steps become
        // 17 and 0.66 s is skipped.
        s.fixedTime = s.time - cap * s.fixedDelta;
        steps = cap;
    }
    return std::max(0, steps);
}

// The clock advances before the step's code runs, so that code sees the time at the step's end.
void Time::BeginFixedStep() {
    S().fixedTime += S().fixedDelta;
    S().inFixed = true;
}

void Time::EndFixedStep() { S().inFixed = false; }

void Time::MarkLevelLoaded() { S().levelLoadTime = S().time; }

}  // namespace engine
