#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/KillChild.h"
#include "tests/core/save/SaveStoreFixture.h"

// A game that is killed without notice (a phone's usual end for it) keeps what the save store's
// schedule promises: a value written more than 11 s before the kill reads back (the 10 s
// longest wait of the hand-over, then the preferences' background write within 1 s), and after
// 3 s without writes every value written before them, 1 s later.
//
// The child (this program again, running SaveKillChild.Run) runs the engine on frames of 1/60 s
// with the worker timers on the frames' clock, as fast as it can, so seconds of game time pass
// in a fraction of a real second. Before each write it reports the value and the frame's time.
// The parent names the moment to kill at (random, in a steady stream of writes or in a quiet
// stretch); from there the child slows down and, half a second later, stops, so the kill lands
// in that window whatever the machine's load. After the kill the parent reads the child's
// remaining reports and checks the save against what was written.
namespace save_test {
namespace {

constexpr const char* kKillAtVar = "SUNNYACRE_SAVE_KILL_AT";
constexpr double kFrame = 1.0 / 60.0;
// Each cycle: writes every third frame for 14 s, then 6 s without writes.
constexpr double kCycle = 20.0;
constexpr double kWriting = 14.0;
constexpr double kKillWindow = 0.5;
// The hand-over reaches the main thread at the next frame: a few frames of slack.
constexpr double kSlack = 3 * kFrame;

// Values go round three variables; value n to variable n % 3.
const char* const kVars[3] = {kCoins, kFertile, kName};

TEST(SaveKillChild, Run) {
    const int fd = engine::testing::ChildReportPipe();
    const char* killAtText = std::getenv(kKillAtVar);
    if (fd < 0 || killAtText == nullptr) GTEST_SKIP() << "only runs as the child of a kill test";
    const double killAt = std::atof(killAtText);
    engine::Debug::SetEcho(false);
    engine::Engine::Reset();
    engine::ResetRegistry::ResetAll();
    engine::Engine::SetFrameTime(static_cast<float>(kFrame));
    engine::ThreadTimer::UseTestClock(true);
    engine::Engine::AddFrameStage(
        engine::FrameStage::EarlyUpdate, "thread-timers",
        [] {
            engine::ThreadTimer::AdvanceTestClock(static_cast<double>(engine::Time::unscaledDeltaTime()) *
                                                  1000.0);
        },
        -1000000);
    engine::GameObject::Create("TimeManager")->AddComponent<NTimeManager>();

    int64_t n = 0;
    for (int64_t frame = 0;; ++frame) {
        const double t = static_cast<double>(frame) * kFrame;
        if (t >= killAt + kKillWindow) {
            for (;;) ::pause();  // waits for the kill
        }
        const bool writes = std::fmod(t, kCycle) < kWriting && frame % 3 == 0;
        if (writes) ++n;
        engine::testing::ReportToParent(fd, writes ? n : 0, std::llround(t * 1e6));
        if (writes) {
            const engine::Guid id(kVars[n % 3]);
            if (n % 3 == 2) {
                SaveManager::SetPersistentVariable(id, std::to_string(n));
            } else {
                SaveManager::SetPersistentVariable(id, static_cast<int32_t>(n));
            }
        }
        engine::Engine::Step(static_cast<float>(kFrame));
        if (t >= killAt) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class SaveManagerKillTest : public SaveStoreTest {
protected:
    // The last value each variable got, as read back (0: never written).
    std::vector<int64_t> ReadBack() {
        SimulateRestart();
        engine::ThreadTimer::UseTestClock(true);  // nothing written back in the background
        std::vector<int64_t> values(3, 0);
        const int32_t coins = SaveManager::GetPersistentVariable<int32_t>(engine::Guid(kCoins), 100);
        const int32_t fertile = SaveManager::GetPersistentVariable<int32_t>(engine::Guid(kFertile), 0);
        const std::string name =
            SaveManager::GetPersistentVariable<std::string>(engine::Guid(kName), "Farmer");
        values[0] = coins == 100 ? 0 : coins;  // 100 is no multiple of 3: never a written value
        values[1] = fertile;
        values[2] = name == "Farmer" ? 0 : std::atoll(name.c_str());
        return values;
    }
};

TEST_F(SaveManagerKillTest, KilledAtAnyMomentKeepsWhatTheScheduleReached) {
    const char* assets = std::getenv("SUNNYACRE_ASSET_DIR");
    ASSERT_NE(assets, nullptr);
    const auto realStart = std::chrono::steady_clock::now();
    std::mt19937 random(4242);
    // Kill moments: in the second half of a stream of writes (more than 11 s of it in the first
    // cycle), and in a quiet stretch at least 4 s after the last write.
    std::uniform_real_distribution<double> streaming(11.2, kWriting - kKillWindow);
    std::uniform_real_distribution<double> quiet(kWriting + 4.1, kCycle - kKillWindow);
    struct Figures {
        int kills = 0, quietKills = 0, streamKills = 0;
        double worstLag = 0;  // game seconds: the oldest value missing at a kill
    } figures;

    for (int kill = 0; kill < 8; ++kill) {
        const double cycleStart = kill % 4 < 2 ? 0.0 : kCycle;
        const double killAt = cycleStart + (kill % 2 == 0 ? streaming(random) : quiet(random));
        SCOPED_TRACE("kill " + std::to_string(kill) + " at " + std::to_string(killAt) + " s");
        std::vector<engine::testing::ChildReport> reports;
        {
            engine::testing::KilledChild child(
                "SaveKillChild.Run",
                {std::string(kKillAtVar) + "=" + std::to_string(killAt), "SUNNYACRE_DATA_DIR=" + dataDir(),
                 std::string("SUNNYACRE_ASSET_DIR=") + assets});
            ASSERT_TRUE(child.started());
            engine::testing::ChildReport r;
            while (true) {
                ASSERT_TRUE(child.Next(r)) << "the child ended early";
                reports.push_back(r);
                if (static_cast<double>(r.micros) >= killAt * 1e6) break;
            }
            ASSERT_TRUE(child.Kill());
            while (child.Next(r)) reports.push_back(r);  // what it did before the kill landed
        }
        // The kill came after the last report.
        const double killedAt = static_cast<double>(reports.back().micros) / 1e6;
        ASSERT_GE(killedAt, killAt);
        ASSERT_LT(killedAt, killAt + kKillWindow + kFrame);

        const std::vector<int64_t> onDisk = ReadBack();
        ExpectNoErrors();
        EXPECT_TRUE(DamagedCopies().empty());

        int64_t lastWritten[3] = {0, 0, 0};  // the last value each variable got
        int64_t mustHave[3] = {0, 0, 0};     // the last value old enough to be kept
        double lastWriteAt = 0;
        for (const auto& r : reports) {
            if (r.step == 0) continue;
            const double at = static_cast<double>(r.micros) / 1e6;
            lastWritten[r.step % 3] = r.step;
            lastWriteAt = at;
            if (at < killedAt - 11.0 - kSlack) mustHave[r.step % 3] = r.step;
        }
        const bool quietLongEnough = killedAt - lastWriteAt >= 4.0 + kSlack;
        figures.kills++;
        (quietLongEnough ? figures.quietKills : figures.streamKills)++;
        for (int v = 0; v < 3; ++v) {
            SCOPED_TRACE("variable " + std::to_string(v));
            // Only values really written, never one from after the kill.
            EXPECT_TRUE(onDisk[v] == 0 || onDisk[v] % 3 == v) << onDisk[v];
            EXPECT_LE(onDisk[v], lastWritten[v]);
            EXPECT_GE(onDisk[v], mustHave[v]);
            if (quietLongEnough) {
                EXPECT_EQ(onDisk[v], lastWritten[v]);
            }
        }
        // The oldest value that did not read back: how long before the kill it was written.
        for (const auto& r : reports) {
            if (r.step == 0) continue;
            const int v = static_cast<int>(r.step % 3);
            if (r.step > onDisk[v]) {
                figures.worstLag = std::max(figures.worstLag, killedAt - static_cast<double>(r.micros) / 1e6);
                break;
            }
        }

        // The next child starts without a save (the fixture's assets stay).
        for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
            if (entry.path().filename() != "assets") std::filesystem::remove_all(entry.path());
        SimulateRestart();
    }
    // Both regimes are covered whatever the timing: the kill moments are chosen in game time.
    EXPECT_EQ(figures.quietKills, 4);
    EXPECT_EQ(figures.streamKills, 4);
    RecordProperty("worstLagMs", static_cast<int>(figures.worstLag * 1000));
    RecordProperty("realMs", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  std::chrono::steady_clock::now() - realStart)
                                                  .count()));
}

}  // namespace
}  // namespace save_test
