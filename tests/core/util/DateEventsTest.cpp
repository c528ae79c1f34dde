/*
 * Tests a static table of named dates that is kept in the player preferences. Numbered index keys
 * hold the names, and each name is itself the key of its date text. Reading a date after a restart
 * loads the table by walking the index from 0 to the first gap, while updating a date writes the
 * index and the dates back. The tests check the table and the raw preferences side by side.
 */
#include "core/util/DateEvents.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/DateTime.h"
#include "engine/base/Exceptions.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/EngineTest.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::PlayerPrefs;

namespace {

class DateEventsTest : public engine::testing::EngineTest {
protected:
    // Saves before the simulated restart, so that the dates read afterwards can only come from
    // what was stored.
    void Restart() {
        PlayerPrefs::Save();
        SimulateRestart();
    }
    const DateTime gift{2026, 6, 20, 8, 30, 15, DateTimeKind::Local};
    const DateTime visit{2026, 7, 1, 18, 0, 0, DateTimeKind::Local};
};

TEST_F(DateEventsTest, StoredDatesSurviveARestart) {
    EXPECT_EQ(DateEvents::GetDate("never"), DateTime::MinValue);
    DateEvents::UpdateDatePair("gift", gift);
    DateEvents::UpdateDatePair("visit", visit);
    // A second update of a known name replaces the date but keeps its slot, which is why "visit"
    // is still expected at index 1.
    DateEvents::UpdateDatePair("gift", gift.AddDays(1));
    EXPECT_EQ(DateEvents::GetDate("gift"), gift.AddDays(1));
    EXPECT_EQ(PlayerPrefs::GetString("SavedTime_Key_0"), "gift");
    EXPECT_EQ(PlayerPrefs::GetString("SavedTime_Key_1"), "visit");
    EXPECT_EQ(PlayerPrefs::GetString("visit"), "2026-07-01 18:00:00.0000000");

    Restart();
    // Must be checked before the first GetDate, since that call loads the table and makes the
    // pointer non-null.
    EXPECT_EQ(DateEvents::dates(), nullptr);
    EXPECT_EQ(DateEvents::GetDate("gift"), gift.AddDays(1));
    EXPECT_EQ(DateEvents::GetDate("visit"), visit);
    // The stored text carries no zone mark, so the local kind has to be put back on loading.
    EXPECT_EQ(DateEvents::GetDate("visit").Kind(), DateTimeKind::Local);
}

TEST_F(DateEventsTest, LoadSkipsBrokenEntriesWithoutLosingThem) {
    PlayerPrefs::SetString("SavedTime_Key_0", "gift");
    PlayerPrefs::SetString("gift", DateEvents::DateToString(gift));
    PlayerPrefs::SetString("SavedTime_Key_1", "missing");  // its date preference is gone
    PlayerPrefs::SetString("SavedTime_Key_2", "gift");     // a repeated name
    PlayerPrefs::SetString("SavedTime_Key_3", "garbled");
    PlayerPrefs::SetString("garbled", "not a date");
    PlayerPrefs::SetString("SavedTime_Key_5", "beyond");  // past the first gap: never read
    PlayerPrefs::SetString("beyond", DateEvents::DateToString(visit));

    DateEvents::LoadDateData();
    ASSERT_NE(DateEvents::dates(), nullptr);
    // Of the indices 0 to 3 only 0 gives an entry: 1 has no date, 2 repeats a name and 3 cannot be
    // parsed. The missing index 4 ends the walk before 5.
    ASSERT_EQ(DateEvents::dates()->size(), 1u);
    EXPECT_EQ(DateEvents::GetDate("gift"), gift);
    EXPECT_EQ(DateEvents::GetDate("beyond"), DateTime::MinValue);
    ExpectLog("\"garbled\" is not a date");

    // Rewriting drops the stale index keys but none of the preferences they named.
    DateEvents::UpdateDatePair("visit", visit);
    // The table now holds "gift" and "visit", so "visit" takes slot 1, where "missing" stood
    // before.
    EXPECT_EQ(PlayerPrefs::GetString("SavedTime_Key_1"), "visit");
    EXPECT_FALSE(PlayerPrefs::HasKey("SavedTime_Key_2"));
    EXPECT_FALSE(PlayerPrefs::HasKey("SavedTime_Key_3"));
    EXPECT_EQ(PlayerPrefs::GetString("garbled"), "not a date");
}

TEST_F(DateEventsTest, AddDatePairKeepsTheFirstDateAndRefusesBadInput) {
    DateEvents::AddDatePair("gift", DateEvents::DateToString(gift));
    // Adding a known name is silently ignored, unlike UpdateDatePair, which would replace the
    // date.
    DateEvents::AddDatePair("gift", DateEvents::DateToString(visit));
    EXPECT_EQ(DateEvents::GetDate("gift"), gift);
    EXPECT_FALSE(PlayerPrefs::HasKey("SavedTime_Key_0"));  // added, not written

    EXPECT_THROW(DateEvents::AddDatePair("x", "soon"), engine::FormatException);
    // A name of the index form would overwrite the index itself.
    EXPECT_THROW(DateEvents::UpdateDatePair("SavedTime_Key_0", visit), engine::ArgumentException);
    // Still one entry: neither refused call may leave its name behind in the table.
    EXPECT_EQ(DateEvents::dates()->size(), 1u);
}

}  // namespace
