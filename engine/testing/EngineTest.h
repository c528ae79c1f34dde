#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Modules.h"
#include "engine/base/DateTime.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/base/SystemClock.h"
#include "engine/base/TimeSpan.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/ThreadTimer.h"
#include "engine/runtime/Time.h"
#include "engine/testing/TempDataFolder.h"

// The fixture of every test that runs the engine: a fresh engine (no objects, no scenes, Time
// at zero, every registered static reset) before and after each test, a player data folder of
// its own, the device clock fixed at 2026-06-15 12:00:00 local time (UTC offset +0 unless the
// test sets one), a fixed frame time of 1/60 s, and the log captured for ExpectLog.
namespace engine::testing {

class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    // Frame stages a test adds are named with this prefix; they are removed after the test.
    static constexpr std::string_view kTestStagePrefix = "test:";

    void SetUp() override {
        dataFolder_.emplace();
        if (!dataFolder_->ok()) FAIL() << "could not make a temporary player data folder";
        dataDir_ = dataFolder_->path().string();

        // Before the first reset, so what the modules register stays through the resets. The
        // game's test programs have registered the game's modules (and so these) in their main.
        RegisterModules();
        Engine::Reset();
        ResetRegistry::ResetAll();
        Engine::SetFrameTime(kFrameTime);
        SetDeviceClock(DateTime(2026, 6, 15, 12, 0, 0, DateTimeKind::Local), TimeSpan::Zero);
        Debug::BeginCapture();
    }

    void TearDown() override {
        // Stages a test added ("test:" names) would call into its dead locals in the next test;
        // the engine modules' own stages stay registered.
        for (auto& name : Engine::FrameStageNames())
            if (name.rfind(kTestStagePrefix, 0) == 0) Engine::RemoveFrameStage(name);
        Engine::Reset();
        ResetRegistry::ResetAll();
        SystemClock::ClearFake();
        dataFolder_.reset();
    }

    // ---- frames ----
    void Step(float dt = kFrameTime) { Engine::Step(dt); }
    void RunFrames(int frames) { Engine::RunFrames(frames); }
    void RunFor(float seconds) { Engine::RunFor(seconds); }
    bool RunUntil(const std::function<bool()>& predicate, float maxSeconds = 10.0f) {
        return Engine::RunUntil(predicate, maxSeconds);
    }

    // ---- device clock ----
    // The fake device clock reads `local` with this UTC offset.
    void SetDeviceClock(DateTime local, TimeSpan utcOffset) {
        SystemClock::SetFake(DateTime::SpecifyKind(local, DateTimeKind::Local), utcOffset);
    }
    // Keeps the local time where it is and changes the offset.
    void SetUtcOffset(TimeSpan utcOffset) { SetDeviceClock(SystemClock::Now(), utcOffset); }

    // ---- worker-thread timers ----
    // From now on ThreadTimer expiries follow the frames instead of the wall clock: each frame
    // moves the timers' clock by its unscaled time, and the expiries due have fired before the
    // frame goes past its early stage. Until the next reset of the statics.
    void UseTimerTestClock() {
        ThreadTimer::UseTestClock(true);
        Engine::AddFrameStage(
            FrameStage::EarlyUpdate, std::string(kTestStagePrefix) + "thread-timers",
            [] { ThreadTimer::AdvanceTestClock(static_cast<double>(Time::unscaledDeltaTime()) * 1000.0); },
            -1000000);
    }

    // ---- player data ----
    const std::string& dataDir() const { return dataDir_; }

    // As if the game were closed and started again on the same player data folder: a fresh
    // engine and every static reset (preferences and assets are read again from disk), the
    // device clock where it was, and a new log capture. Nothing is saved on the way out: write
    // what the test needs on disk first.
    void SimulateRestart() {
        const DateTime now = SystemClock::Now();
        const TimeSpan offset = SystemClock::UtcOffset();
        Engine::Reset();
        ResetRegistry::ResetAll();
        Engine::SetFrameTime(kFrameTime);
        SetDeviceClock(now, offset);
        Debug::BeginCapture();
    }

    // ---- log ----
    std::vector<LogLine> LogLines() const { return Debug::CapturedLines(); }
    void ClearLog() { Debug::ClearCaptured(); }
    bool HasLog(std::string_view text) const {
        auto lines = Debug::CapturedLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
    }
    int CountLog(std::string_view text) const {
        auto lines = Debug::CapturedLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) {
            return l.text.find(text) != std::string::npos;
        }));
    }
    // Fails the test unless a captured line contains `text`.
    void ExpectLog(std::string_view text) const {
        if (!HasLog(text)) ADD_FAILURE() << "no log line contains \"" << text << "\"\n" << Dump();
    }
    void ExpectLog(std::string_view text, LogType type) const {
        auto lines = Debug::CapturedLines();
        bool found = std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) {
            return l.type == type && l.text.find(text) != std::string::npos;
        });
        if (!found) ADD_FAILURE() << "no log line of that level contains \"" << text << "\"\n" << Dump();
    }
    void ExpectNoLog(std::string_view text) const {
        if (HasLog(text)) ADD_FAILURE() << "a log line contains \"" << text << "\"\n" << Dump();
    }
    // Fails the test when an error or exception was logged.
    void ExpectNoErrors() const {
        for (const auto& l : Debug::CapturedLines()) {
            if (l.type == LogType::Error || l.type == LogType::Exception) {
                ADD_FAILURE() << "an error was logged: " << l.text;
            }
        }
    }

private:
    static std::string Dump() {
        std::string out = "captured lines:\n";
        for (const auto& l : Debug::CapturedLines()) out += "  " + l.text + "\n";
        return out;
    }

    std::optional<TempDataFolder> dataFolder_;
    std::string dataDir_;
};

}  // namespace engine::testing
