#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/TypeName.h"
#include "engine/runtime/Guard.h"
#include "engine/runtime/Routine.h"

// Runs frames. One frame, in order:
//   advance time, MainThread::Drain                       [EarlyUpdate]
//   input                                                  [Input]
//   pointer events                                         [PointerEvents]
//   fixed steps (0.02 s each): FixedUpdate                 [FixedUpdate: physics step]
//                              then WaitForFixedUpdate routines
//   pending Starts, Update                                 [Update]
//   routines waiting for a frame, seconds or a condition
//   delayed Invokes
//   LateUpdate                                             [LateUpdate]
//   [Tweens] [Animators] [Feedback] [Audio]
//   drawing                                                [Render]
//   end-of-frame routines                                  [EndOfFrame runs just before them]
//   destruction of destroyed objects
//   scene loads and activations                            [PostFrame]
// Other modules put their per-frame work in a stage with AddFrameStage, so the Engine does not
// depend on them. Everything called from a frame is guarded: an exception is logged as an
// error and the frame goes on.
namespace engine {

enum class FrameStage {
    EarlyUpdate,
    Input,
    PointerEvents,
    FixedUpdate,  // once per fixed step, after the behaviours' FixedUpdate
    Update,       // after the behaviours' Update
    LateUpdate,   // after the behaviours' LateUpdate
    Tweens,
    Animators,
    Feedback,
    Audio,
    Render,
    EndOfFrame,
    PostFrame,
};

class Engine {
public:
    static constexpr float kDefaultFrameTime = 1.0f / 60.0f;

    // One frame of `unscaledDelta` seconds (ArgumentException when negative or not finite;
    // InvalidOperationException when called from inside a frame).
    static void Step(float unscaledDelta);
    static void Step() { Step(frameTime()); }
    // Frames of the fixed frame time; they stop early once the game has quit.
    static void RunFrames(int frames);
    static void RunFor(float seconds);
    // Steps until the predicate holds (checked before every frame); false after maxSeconds.
    static bool RunUntil(const std::function<bool()>& predicate, float maxSeconds);
    // The interactive loop: frames timed by a monotonic clock until the game quits.
    static void Run();

    static void SetFrameTime(float seconds);
    static float frameTime();
    static bool InFrame();
    // True once the game has quit (Application::Quit, after its frame).
    static bool HasQuit();

    // Registers per-frame work under a name; the same name again replaces it. Within a stage
    // callbacks run by `order`, then by registration. Registrations survive Reset.
    static void AddFrameStage(FrameStage stage, std::string name, std::function<void()> callback,
                              int order = 0);
    static void RemoveFrameStage(const std::string& name);
    static std::vector<std::string> FrameStageNames();

    // A routine that belongs to no behaviour (it ends when stopped, finished, or at Reset).
    static RoutineHandle StartRoutine(Routine routine);
    static void StopRoutine(const RoutineHandle& handle);

    // A fresh engine: destroys every object (OnDisable/OnDestroy run) and every scene, stops
    // routines and invokes, forgets scene registrations, resets Time and Application.
    static void Reset();

private:
    static void RunStage(FrameStage stage);
};

}  // namespace engine
