#pragma once

#include <coroutine>
#include <functional>
#include <memory>

#include "engine/runtime/Routine.h"

// Runs the routines: starts them, keeps the waiting ones in one list per frame stage and
// resumes them when what they wait for has happened. Internal to the runtime.
namespace engine {

class MonoBehaviour;

namespace detail {
struct RoutineState {
    Routine::Handle top;             // owned; destroyed when the routine ends
    std::coroutine_handle<> resume;  // the innermost suspended coroutine
    MonoBehaviour* owner = nullptr;
    WaitKind kind = WaitKind::NextFrame;
    double until = 0;
    int frame = 0;
    std::function<bool()> ready;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
    ~RoutineState();
};
}  // namespace detail

class RoutineScheduler {
public:
    static RoutineHandle Start(MonoBehaviour* owner, Routine routine);
    static void Stop(const RoutineHandle& handle);
    static void StopAll(MonoBehaviour* owner);
    static void ResumeFixedWaits();
    static void ResumeFrameWaits();
    static void ResumeEndOfFrameWaits();
    static int waitingCount();
    static void Reset();

private:
    static void Stop(detail::RoutineState* state);
    static void Resume(const std::shared_ptr<detail::RoutineState>& state);
    static void Finish(detail::RoutineState* state);
    static void RemoveFromOwner(detail::RoutineState* state);
    static void Enqueue(std::shared_ptr<detail::RoutineState> state);
};

}  // namespace engine
