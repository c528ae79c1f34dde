/*
 * Tests a static manager of named dates that keeps an ordered table in memory and mirrors it in
 * the player preferences. One numbered key per entry stores the name, and the name is the key of
 * the date text. The table is loaded on first use or by LoadData, and every tested update rewrites
 * the index from 0 and removes the indices beyond its end. Restart drops the memory side, so later
 * reads show what was really stored.
 */
#include "core/util/DatesManager.h"

#include <gtest/gtest.h>

#include <string>

#include "core/save/SaveFormats.h"
#include "engine/base/DateTime.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/EngineTest.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::PlayerPrefs;
using QTR_Framework::DatesManager;

namespace {

class DatesManagerTest : public engine::testing::EngineTest {
protected:
    // Quits as the phone would (the preferences are written), then starts the game again from
    // the same player folder with every static back at its start.
    static void Restart() {
        // Quitting has to come first, because it writes the preferences; the two resets after it
        // discard the running state.
        engine::Application::SimulateQuit();
        engine::Engine::Reset();
        engine::ResetRegistry::ResetAll();
    }

    // Writes only the index entry. The date belongs under the name itself, so a test can leave it
    // out or make it unreadable.
    static void Index(int i, const std::string& name) {
        PlayerPrefs::SetString("SavedDateKey_" + std::to_string(i), name);
    }

    const DateTime harvest{2026, 6, 15, 12, 30, 5, DateTimeKind::Local};
    const DateTime gift{2026, 7, 1, 8, 0, 0, DateTimeKind::Local};
};

TEST_F(DatesManagerTest, UpdateDateWritesTheIndexAndTheDates) {
    DatesManager::UpdateDate("Harvest", harvest);
    DatesManager::UpdateDate("Gift", gift);

    EXPECT_EQ(PlayerPrefs::GetString("SavedDateKey_0"), "Harvest");
    EXPECT_EQ(PlayerPrefs::GetString("SavedDateKey_1"), "Gift");
    // Two entries fill indices 0 and 1; a key at 2 would be read as a third entry on the next
    // load.
    EXPECT_FALSE(PlayerPrefs::HasKey("SavedDateKey_2"));
    EXPECT_EQ(PlayerPrefs::GetString("Harvest"), harvest.ToString());
    EXPECT_EQ(PlayerPrefs::GetString("Gift"), gift.ToString());

    EXPECT_EQ(DatesManager::GetDate("Gift"), gift);
    EXPECT_EQ(DatesManager::GetDate("Never"), DateTime::MinValue);

    // Setting a known name again keeps its index.
    DatesManager::UpdateDate("Harvest", gift);
    EXPECT_EQ(PlayerPrefs::GetString("SavedDateKey_0"), "Harvest");
    EXPECT_EQ(PlayerPrefs::GetString("Harvest"), gift.ToString());
    EXPECT_FALSE(PlayerPrefs::HasKey("SavedDateKey_2"));
}

TEST_F(DatesManagerTest, DatesSurviveARestart) {
    // The save store's culture keeps the full precision of the date text.
    SaveFormats::Install();
    // The extra ticks add a fraction of a second, so a stored text that is cut to whole seconds
    // would fail the comparison after the restart.
    const DateTime precise = DateTime(harvest.Ticks() + 1234567, DateTimeKind::Local);
    DatesManager::UpdateDate("Harvest", precise);
    DatesManager::UpdateDate("Gift", gift);

    Restart();
    // The restart has put the statics back, so the culture is installed again before the first
    // GetDate parses the stored text.
    SaveFormats::Install();
    // Shows that the dates below come from the preferences and not from a table that outlived the
    // restart.
    EXPECT_FALSE(DatesManager::dataLoaded());
    EXPECT_EQ(DatesManager::GetDate("Harvest"), precise);
    EXPECT_EQ(DatesManager::GetDate("Gift"), gift);
    EXPECT_EQ(DatesManager::GetDate("Harvest").Kind(), DateTimeKind::Local);
    ASSERT_EQ(DatesManager::dates().size(), 2u);
    // Loading follows the index, so the order of the table is the order in which the names were
    // first set.
    EXPECT_EQ(DatesManager::dates()[0].first, "Harvest");
}

TEST_F(DatesManagerTest, LoadingStopsAtTheFirstMissingIndexAndSkipsWhatCannotBeRead) {
    PlayerPrefs::SetString("A", harvest.ToString());
    PlayerPrefs::SetString("Broken", "not a date");
    PlayerPrefs::SetString("Late", gift.ToString());
    Index(0, "A");
    Index(1, "Ghost");  // names no preference
    Index(2, "A");      // a name listed twice counts once
    Index(3, "Broken");
    Index(5, "Late");  // after the gap at 4: never read

    DatesManager::LoadData();
    ASSERT_EQ(DatesManager::dates().size(), 1u);
    EXPECT_EQ(DatesManager::GetDate("A"), harvest);
    EXPECT_EQ(DatesManager::GetDate("Late"), DateTime::MinValue);
    ExpectLog("\"Broken\" is not a date");
}

TEST_F(DatesManagerTest, SavingDeletesStaleIndicesButNeverALiveDate) {
    // Left by an older, longer table: indices 2 and 3 repeat names the table still holds.
    PlayerPrefs::SetString("A", harvest.ToString());
    PlayerPrefs::SetString("B", gift.ToString());
    PlayerPrefs::SetString("Gone", "not a date");
    Index(0, "A");
    Index(1, "B");
    Index(2, "A");
    Index(3, "B");
    Index(4, "Gone");

    // The table is not loaded yet, so this call first reads the five indices, keeps A and B, and
    // then writes those two back as 0 and 1.
    DatesManager::UpdateDate("A", gift);

    EXPECT_EQ(PlayerPrefs::GetString("SavedDateKey_0"), "A");
    EXPECT_EQ(PlayerPrefs::GetString("SavedDateKey_1"), "B");
    for (int i = 2; i <= 4; ++i) EXPECT_FALSE(PlayerPrefs::HasKey("SavedDateKey_" + std::to_string(i))) << i;
    // Index 3 also named B. Clearing a stale index must not delete the date of a name that the
    // table still holds.
    EXPECT_EQ(PlayerPrefs::GetString("B"), gift.ToString());
    EXPECT_EQ(PlayerPrefs::GetString("A"), gift.ToString());
    // A stale index whose name is not in the table takes the preference of that name with it.
    EXPECT_FALSE(PlayerPrefs::HasKey("Gone"));

    // The second load proves that B is still complete in the stored preferences, not just in
    // memory.
    Restart();
    EXPECT_EQ(DatesManager::GetDate("B"), gift);
}

TEST_F(DatesManagerTest, AnIndexKeyIsRefusedAsAName) {
    DatesManager::UpdateDate("Harvest", harvest);
    EXPECT_THROW(DatesManager::UpdateDate("SavedDateKey_0", gift), engine::ArgumentException);
    // Had the name been accepted, the date text would have replaced "Harvest" in slot 0 and cut
    // its date off from the index.
    EXPECT_EQ(PlayerPrefs::GetString("SavedDateKey_0"), "Harvest");
    EXPECT_EQ(DatesManager::dates().size(), 1u);

    DatesManager::UpdateDate("SavedDateKey_", gift);  // not of the index form: an ordinary name
    EXPECT_EQ(DatesManager::GetDate("SavedDateKey_"), gift);
}

}  // namespace
