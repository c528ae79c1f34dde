/*
 * Checks how many seconds count as spent outside the game, measured from the date that pausing
 * writes into the preferences. The component takes this measurement in its start step, so a test
 * first prepares the stored date and the device clock and then calls Make. The stored date
 * outlives a simulated restart, which is what lets a new component measure against it.
 */
#include "core/time/OfflineTimeManager.h"

#include <gtest/gtest.h>

#include "engine/base/SystemClock.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/EngineTest.h"

namespace {

class OfflineTimeManagerTest : public engine::testing::EngineTest {
protected:
    OfflineTimeManager* Make() {
        auto* m = engine::GameObject::Create("Offline")->AddComponent<OfflineTimeManager>();
        Step();  // Start measures the time outside
        return m;
    }
    void MoveDeviceClock(double seconds) {
        SetDeviceClock(engine::SystemClock::Now().AddSeconds(seconds), engine::SystemClock::UtcOffset());
    }
};

TEST_F(OfflineTimeManagerTest, MeasuresFromTheDateWrittenAtPause) {
    OfflineTimeManager* first = Make();
    EXPECT_EQ(OfflineTimeManager::instance(), first);
    EXPECT_EQ(first->totalOffline, 0);  // first run: nothing stored yet
    engine::Application::SimulatePause(true);
    ASSERT_TRUE(engine::PlayerPrefs::HasKey("Current_Date"));

    const struct {
        double outside;
        bool enough;
    } cases[] = {{59.5, false}, {60, true}, {-30, false}};
    for (const auto& c : cases) {
        SimulateRestart();
        MoveDeviceClock(c.outside);
        OfflineTimeManager* m = Make();
        EXPECT_DOUBLE_EQ(m->totalOffline, c.outside > 0 ? c.outside : 0) << c.outside;
        EXPECT_EQ(m->HasPassedEnoughTime(60), c.enough) << c.outside;
        // Undo the shift, since the cases share one stored date: otherwise the 60 case would start
        // 59.5 s ahead and measure 119.5.
        MoveDeviceClock(-c.outside);
    }
}

TEST_F(OfflineTimeManagerTest, UnreadableDateCountsNoTimeAndIsReported) {
    engine::PlayerPrefs::SetString("Current_Date", "yesterday");
    OfflineTimeManager* m = Make();
    EXPECT_EQ(m->totalOffline, 0);
    ExpectLog("Current_Date", engine::LogType::Warning);
}

}  // namespace
