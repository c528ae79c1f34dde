#pragma once

// Frame time. Stepping frames moves it; the device clock (SystemClock) is separate. During the
// fixed steps deltaTime answers fixedDeltaTime and time answers the fixed-step time, as
// FixedUpdate code expects.
namespace engine {

class Time {
public:
    static float deltaTime();  // scaled seconds of this frame
    static float unscaledDeltaTime();
    static float time();  // scaled seconds since the start
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float realtimeSinceStartup();  // unscaled; headless runs advance it by the frame time
    static double realtimeSinceStartupAsDouble();
    static float timeSinceLevelLoad();  // scaled seconds since the last single scene load
    static float fixedDeltaTime();
    static float fixedTime();
    static int frameCount();
    static bool inFixedTimeStep();
    static float maximumDeltaTime();

    static float timeScale();
    // Zero pauses game time; negative or non-finite values are refused (ArgumentException).
    static void SetTimeScale(float scale);
    // Above zero, else ArgumentException.
    static void SetFixedDeltaTime(float seconds);
    static void SetMaximumDeltaTime(float seconds);

    // Back to the start: frame 0, all clocks 0, scale 1, fixed step 0.02 s.
    static void Reset();

private:
    friend class Engine;
    friend class SceneManager;
    static void BeginFrame(float unscaledDelta);
    // The number of fixed steps this frame owes (advances the fixed clock's accumulator).
    static int FixedStepsDue();
    static void BeginFixedStep();
    static void EndFixedStep();
    static void MarkLevelLoaded();
};

}  // namespace engine
