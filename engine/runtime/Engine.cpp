/*
 * Drives the game frame by frame. Step runs one frame in a fixed order: time, fixed steps, starts
 * and updates, routines, late updates, the later stages, destroys, scene operations and last the
 * quit check. Run feeds it real elapsed time, while RunFrames, RunFor and RunUntil feed it the set
 * frame time. Callbacks join a frame through named stages, whose lists are replaced rather than
 * edited. Frames do not nest, and Reset is refused inside one.
 */
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/InvokeScheduler.h"
#include "engine/runtime/MainThread.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

// PostFrame has to stay the last value of FrameStage, or a later stage would index past the array.
constexpr size_t kStageCount = static_cast<size_t>(FrameStage::PostFrame) + 1;

// Within a stage the lower order runs first, and equal orders run as they were added, by sequence.
struct StageEntry {
    std::string name;
    std::function<void()> callback;
    int order;
    long sequence;
};
using StageList = std::vector<StageEntry>;

struct State {
    float frameTime = Engine::kDefaultFrameTime;
    bool inFrame = false;
    bool hasQuit = false;
    // Copy on write, so a callback may add or remove stages while its stage runs.
    std::array<std::shared_ptr<const StageList>, kStageCount> stages;
    long nextSequence = 0;
};

State& S() {
    static State s;
    return s;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::Engine>(), [] { Engine::Reset(); }};

// Clears the flag in its destructor, so a frame left by an exception does not block the next Step.
struct FrameScope {
    FrameScope() { S().inFrame = true; }
    ~FrameScope() { S().inFrame = false; }
};

}  // namespace

void Engine::RunStage(FrameStage stage) {
    // Holding the shared pointer keeps this list alive while a callback replaces the slot. Changes
    // made meanwhile count from the stage's next run, so an entry removed by an earlier callback
    // still runs this time.
    auto list = S().stages[static_cast<size_t>(stage)];
    if (!list) return;
    for (const auto& entry : *list) Guard(entry.callback);
}

void Engine::Step(float unscaledDelta) {
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.0f) {
        throw ArgumentException("A frame's time must be a finite value of zero or more");
    }
    // Must come before the scope is made: a nested scope would clear the flag on its way out while
    // the outer frame is still running.
    if (S().inFrame) throw InvalidOperationException("Engine::Step was called from inside a frame");
    FrameScope scope;

    Time::BeginFrame(unscaledDelta);
    Guard([] { MainThread::Drain(); });
    RunStage(FrameStage::EarlyUpdate);
    RunStage(FrameStage::Input);
    RunStage(FrameStage::PointerEvents);

    // The number of steps is taken once, before the first, so a frame runs this block as many
    // times as were due then, possibly not at all.
    for (int steps = Time::FixedStepsDue(); steps > 0; --steps) {
        Time::BeginFixedStep();
        World::RunFixedUpdates();
        RunStage(FrameStage::FixedUpdate);
        RoutineScheduler::ResumeFixedWaits();
        Time::EndFixedStep();
    }

    World::RunStarts();
    World::RunUpdates();
    RunStage(FrameStage::Update);
    RoutineScheduler::ResumeFrameWaits();
    InvokeScheduler::Run();
    World::RunLateUpdates();
    RunStage(FrameStage::LateUpdate);

    RunStage(FrameStage::Tweens);
    RunStage(FrameStage::Animators);
    RunStage(FrameStage::Feedback);
    RunStage(FrameStage::Audio);
    RunStage(FrameStage::Render);
    RunStage(FrameStage::EndOfFrame);
    RoutineScheduler::ResumeEndOfFrameWaits();

    // Comes after Render, EndOfFrame and the end-of-frame routines; PostFrame callbacks run once
    // destroys and scene operations are done.
    World::ProcessDestroys();
    Guard([] { SceneManager::ProcessOperations(); });
    RunStage(FrameStage::PostFrame);

    // Checked only here, so a Quit during the frame lets the rest of it run. If SimulateQuit
    // already ran the hooks, RunQuit returns early and the loop still stops.
    if (Application::quitRequested()) {
        Application::RunQuit();
        S().hasQuit = true;
    }
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames && !S().hasQuit; ++i) Step(S().frameTime);
}

void Engine::RunFor(float seconds) {
    // Written as a negation so that NaN is turned away too.
    if (!(seconds > 0.0f)) return;
    // A small tolerance so that 0.5 s at 1/60 s is 30 frames, not 31.
    const int frames = static_cast<int>(std::ceil(seconds / S().frameTime - 1e-4));
    RunFrames(frames);
}

bool Engine::RunUntil(const std::function<bool()>& predicate, float maxSeconds) {
    double elapsed = 0.0;
    // The margin absorbs rounding in the summed frame times, which could otherwise cost an extra
    // frame.
    const double limit = static_cast<double>(maxSeconds) - 1e-6;
    while (true) {
        // Tested before the first frame and again after each one. With 0.25 s frames and a limit
        // of 0.5 s that is three tests and two frames; with a limit of 0 it is one test and no
        // frame.
        if (predicate()) return true;
        if (elapsed >= limit || S().hasQuit) return false;
        Step(S().frameTime);
        elapsed += S().frameTime;
    }
}

void Engine::Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!S().hasQuit) {
        // The first frame gets a time near zero, since last was read just before.
        const auto frameStart = Clock::now();
        double dt = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        // A stall (a debugger, a suspended laptop) must not become one giant frame.
        dt = std::clamp(dt, 0.0, static_cast<double>(Time::maximumDeltaTime()));
        Step(static_cast<float>(dt));
        const int fps = Application::targetFrameRate();
        // The wait counts from the frame's start, so the work is included: at 60 frames a second,
        // 10 ms of work leaves about 6.7 ms of sleep. A frame that ran over does not wait.
        if (fps > 0) std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / fps));
    }
}

void Engine::SetFrameTime(float seconds) {
    // Zero is refused because RunFor divides by this value and RunUntil would never reach its
    // limit.
    if (!std::isfinite(seconds) || seconds <= 0.0f)
        throw ArgumentException("The frame time must be above zero");
    S().frameTime = seconds;
}

float Engine::frameTime() { return S().frameTime; }
bool Engine::InFrame() { return S().inFrame; }
bool Engine::HasQuit() { return S().hasQuit; }

void Engine::AddFrameStage(FrameStage stage, std::string name, std::function<void()> callback, int order) {
    if (!callback) throw ArgumentNullException("AddFrameStage: '" + name + "' has no callback");
    // A name is unique across all stages, so adding it again replaces or moves the old entry. This
    // must precede the copy below, which would otherwise carry the old entry along.
    RemoveFrameStage(name);
    auto& slot = S().stages[static_cast<size_t>(stage)];
    auto list = slot ? std::make_shared<StageList>(*slot) : std::make_shared<StageList>();
    list->push_back({std::move(name), std::move(callback), order, S().nextSequence++});
    std::stable_sort(list->begin(), list->end(), [](const StageEntry& a, const StageEntry& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    slot = std::move(list);
}

// Puts a changed copy in the slot, leaving the old list whole for a RunStage still walking it. An
// unknown name changes nothing.
void Engine::RemoveFrameStage(const std::string& name) {
    for (auto& slot : S().stages) {
        if (!slot) continue;
        auto it =
            std::find_if(slot->begin(), slot->end(), [&](const StageEntry& e) { return e.name == name; });
        if (it == slot->end()) continue;
        auto list = std::make_shared<StageList>(*slot);
        list->erase(list->begin() + (it - slot->begin()));
        slot = std::move(list);
    }
}

std::vector<std::string> Engine::FrameStageNames() {
    std::vector<std::string> out;
    for (auto& slot : S().stages)
        if (slot)
            for (auto& e : *slot) out.push_back(e.name);
    return out;
}

RoutineHandle Engine::StartRoutine(Routine routine) {
    return RoutineScheduler::Start(nullptr, std::move(routine));
}

void Engine::StopRoutine(const RoutineHandle& handle) { RoutineScheduler::Stop(handle); }

// Frame stages stay registered; only the quit flag and the frame time of this file's state go back
// to their defaults.
void Engine::Reset() {
    if (S().inFrame) throw InvalidOperationException("Engine::Reset was called from inside a frame");
    World::Reset();
    RoutineScheduler::Reset();
    InvokeScheduler::Reset();
    SceneManager::Reset();
    Time::Reset();
    Application::Reset();
    S().hasQuit = false;
    S().frameTime = kDefaultFrameTime;
}

}  // namespace engine
