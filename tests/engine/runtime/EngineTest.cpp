/*
 * Runs whole frames and checks the order of their stages, that a failure in one part does not stop
 * the rest, how game time, real time and fixed steps advance, and how a quit ends a run. The tests
 * hook in through frame stages, behaviours and events, then step the engine and read counters or
 * the shared hook log. The run helpers advance 1/60 s per frame, so expected counts follow from
 * seconds times 60.
 */
#include "engine/runtime/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MainThread.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/testing/EngineTest.h"
#include "tests/engine/runtime/Recorder.h"

using engine::Engine;
using engine::FrameStage;
using engine::GameObject;
using runtime_test::HookLog;

namespace {

class FrameTest : public engine::testing::EngineTest {};

// Fails in each Update and once more from a routine. The counter goes up before the throw, so it
// shows that a behaviour which failed is still updated in later frames.
class Thrower : public engine::MonoBehaviour {
public:
    int updates = 0;
    engine::Routine Broken() {
        // The wait moves the throw into a later resume by the frame loop, outside the StartRoutine
        // call.
        co_await engine::NextFrame{};
        throw std::runtime_error("routine broke");
    }

protected:
    void Update() override {
        ++updates;
        throw engine::KeyNotFoundException("update broke");
    }
};

class Counter : public engine::MonoBehaviour {
public:
    int updates = 0;
    int lateUpdates = 0;

protected:
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
};

TEST_F(FrameTest, ExceptionsFromUpdateRoutinesAndHandlersAreLoggedAndTheFrameGoesOn) {
    auto* thrower = GameObject::Create("Thrower")->AddComponent<Thrower>();
    auto* counter = GameObject::Create("Counter")->AddComponent<Counter>();
    thrower->StartRoutine(thrower->Broken());
    engine::SceneManager::Register("Level", 0, [] {});
    // The failing handler is added before the one that sets laterHandler, so the flag proves that
    // the event goes on past it.
    engine::SceneManager::sceneLoaded +=
        [](engine::Scene, engine::LoadSceneMode) { throw std::runtime_error("handler broke"); };
    bool laterHandler = false;
    engine::SceneManager::sceneLoaded += [&](engine::Scene, engine::LoadSceneMode) { laterHandler = true; };
    // Additive keeps the current scene; a Single load would destroy Thrower and Counter with it.
    engine::SceneManager::LoadScene("Level", engine::LoadSceneMode::Additive);
    int stageRuns = 0;
    Engine::AddFrameStage(FrameStage::Tweens, "test:broken stage",
                          [] { throw std::logic_error("stage broke"); });
    // Shares its stage with the broken one and is added after it, so three runs show that the
    // failure ends neither the stage nor the frame.
    Engine::AddFrameStage(FrameStage::Tweens, "test:counting stage", [&] { ++stageRuns; });

    RunFrames(3);
    EXPECT_EQ(thrower->updates, 3);
    EXPECT_EQ(counter->updates, 3);
    EXPECT_EQ(counter->lateUpdates, 3);
    EXPECT_EQ(stageRuns, 3);
    EXPECT_TRUE(laterHandler);
    ExpectLog("engine::KeyNotFoundException: update broke", engine::LogType::Exception);
    ExpectLog("routine broke", engine::LogType::Exception);
    ExpectLog("handler broke", engine::LogType::Exception);
    ExpectLog("stage broke", engine::LogType::Exception);
}

TEST_F(FrameTest, StagesRunInTheirPlaceOfTheFrame) {
    // The default step is about 0.02 s (50 a second, as the time scale test expects), longer than
    // one frame, so without this a single frame might run no fixed step.
    engine::Time::SetFixedDeltaTime(1.0f / 60.0f);  // one fixed step per frame
    std::vector<std::string>& log = HookLog();
    auto add = [&](FrameStage stage, const char* name) {
        Engine::AddFrameStage(stage, std::string("test:") + name, [&log, name] { log.push_back(name); });
    };
    // Registered out of order on purpose: the frame decides the order, not the registration.
    add(FrameStage::PostFrame, "PostFrame");
    add(FrameStage::Render, "Render");
    add(FrameStage::Audio, "Audio");
    add(FrameStage::Feedback, "Feedback");
    add(FrameStage::Animators, "Animators");
    add(FrameStage::Tweens, "Tweens");
    add(FrameStage::LateUpdate, "LateUpdateStage");
    add(FrameStage::Update, "UpdateStage");
    add(FrameStage::FixedUpdate, "FixedStage");
    add(FrameStage::PointerEvents, "PointerEvents");
    add(FrameStage::Input, "Input");
    add(FrameStage::EarlyUpdate, "EarlyUpdate");
    add(FrameStage::EndOfFrame, "EndOfFrame");
    // Added after the other Input stage, yet the lower order puts it in front.
    Engine::AddFrameStage(
        FrameStage::Input, "test:input first", [&log] { log.push_back("Input(order -1)"); }, -1);
    GameObject::Create("R")->AddComponent<runtime_test::Recorder>();
    engine::MainThread::Post([&log] { log.push_back("posted"); });
    HookLog().clear();
    Step();
    EXPECT_THAT(log, ::testing::ElementsAre(
                         "posted", "EarlyUpdate", "Input(order -1)", "Input", "PointerEvents", "FixedStage",
                         "R.Start", "R.Update", "UpdateStage", "R.LateUpdate", "LateUpdateStage", "Tweens",
                         "Animators", "Feedback", "Audio", "Render", "EndOfFrame", "PostFrame"));
}

TEST_F(FrameTest, RunHelpersCountFramesOfTheFixedFrameTime) {
    Engine::RunFor(0.5f);
    EXPECT_EQ(engine::Time::frameCount(), 30);
    int frames = 0;
    Engine::AddFrameStage(FrameStage::Update, "test:count", [&] { ++frames; });
    EXPECT_TRUE(Engine::RunUntil([&] { return frames == 10; }, 1.0f));
    EXPECT_EQ(frames, 10);
    // 0.25 s is 15 frames, so the count goes from 10 to 25 before the time runs out.
    EXPECT_FALSE(Engine::RunUntil([] { return false; }, 0.25f));
    EXPECT_EQ(frames, 25);
    EXPECT_THROW(Engine::Step(-1.0f), engine::ArgumentException);
    // The nested Step throws inside a stage, so the outer frame logs it like other stage failures
    // instead of passing it on.
    Engine::AddFrameStage(FrameStage::Update, "test:nested", [] { Engine::Step(0.1f); });
    Step();
    ExpectLog("inside a frame", engine::LogType::Exception);
}

TEST_F(FrameTest, TimeScaleZeroStopsGameTimeAndFixedStepsButNotRealTime) {
    engine::Time::SetTimeScale(0.0f);
    int fixedSteps = 0;
    Engine::AddFrameStage(FrameStage::FixedUpdate, "test:fixed", [&] { ++fixedSteps; });
    RunFrames(60);
    EXPECT_EQ(engine::Time::time(), 0.0f);
    EXPECT_EQ(engine::Time::deltaTime(), 0.0f);
    EXPECT_NEAR(engine::Time::unscaledTime(), 1.0f, 1e-4);
    EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 1.0f, 1e-4);
    EXPECT_EQ(fixedSteps, 0);
    engine::Time::SetTimeScale(1.0f);
    RunFor(1.0f);
    // One second holds 50 steps of 0.02 s; the margin of one allows for rounding.
    EXPECT_NEAR(fixedSteps, 50, 1);
    EXPECT_THROW(engine::Time::SetTimeScale(-1.0f), engine::ArgumentException);
    EXPECT_THROW(engine::Time::SetFixedDeltaTime(0.0f), engine::ArgumentException);
}

TEST_F(FrameTest, QuitEndsTheRunAfterItsFrameAndRaisesQuitOnce) {
    auto* r = GameObject::Create("R")->AddComponent<runtime_test::Recorder>();
    int quitting = 0;
    engine::Application::quitting += [&] { ++quitting; };
    r->onHook = [](runtime_test::Recorder&, const std::string& hook) {
        // Quit comes in the middle of frame 1, and the run stops after that frame although ten
        // were asked for.
        if (hook == "Update") engine::Application::Quit();
    };
    RunFrames(10);
    EXPECT_EQ(engine::Time::frameCount(), 1);
    EXPECT_TRUE(Engine::HasQuit());
    EXPECT_TRUE(engine::Application::isQuitting());
    // The application is already quitting, so this must raise neither the event nor the recorder's
    // Quit hook again.
    engine::Application::SimulateQuit();
    EXPECT_EQ(quitting, 1);
    EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "R.Quit"), 1);
}

}  // namespace
