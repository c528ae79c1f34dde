/*
 * Checks the process-wide current culture: its invariant starting state, how a replacement changes
 * default DateTime formatting, and how ResetRegistry::ResetAll restores it. The fixture resets
 * before and after each test, because a culture left by SetCurrent would change the text other
 * tests expect. Current() hands out a copy, so SetCurrent is the way to change shared state.
 */
#include "engine/base/Culture.h"

#include <gtest/gtest.h>

#include "engine/base/DateTime.h"
#include "engine/base/ResetRegistry.h"

namespace engine {
namespace {

class CultureTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetRegistry::ResetAll(); }
    void TearDown() override { engine::ResetRegistry::ResetAll(); }
};

TEST_F(CultureTest, StartsInvariantAndTheResetReturnsToIt) {
    const Culture& inv = Culture::Invariant();
    EXPECT_EQ(Culture::Current(), inv);
    EXPECT_EQ(inv.shortDatePattern, "MM/dd/yyyy");
    EXPECT_EQ(inv.longTimePattern, "HH:mm:ss");
    EXPECT_EQ(inv.fullDateTimePattern, "dddd, dd MMMM yyyy HH:mm:ss");
    EXPECT_EQ(inv.GeneralPattern(), "MM/dd/yyyy HH:mm:ss");
    EXPECT_EQ(inv.dateSeparator, "/");
    EXPECT_EQ(inv.timeSeparator, ":");

    Culture save = inv;
    save.shortDatePattern = "yyyy-MM-dd";
    save.longTimePattern = "HH:mm:ss.fffffff";
    save.fullDateTimePattern = "yyyy-MM-ddTHH:mm:ss.fffffff";
    Culture::SetCurrent(save);
    // GeneralPattern joins the short date and long time patterns with one space, so replacing both
    // changes what ToString() prints.
    EXPECT_EQ(Culture::Current().GeneralPattern(), "yyyy-MM-dd HH:mm:ss.fffffff");
    EXPECT_EQ(DateTime(2024, 3, 5).ToString(), "2024-03-05 00:00:00.0000000");

    engine::ResetRegistry::ResetAll();
    EXPECT_EQ(Culture::Current(), inv);
    EXPECT_EQ(DateTime(2024, 3, 5).ToString(), "03/05/2024 00:00:00");
}

TEST_F(CultureTest, CurrentIsACopy) {
    Culture c = Culture::Current();
    c.shortDatePattern = "dd.MM.yyyy";
    EXPECT_EQ(Culture::Current().shortDatePattern, "MM/dd/yyyy");
}

}  // namespace
}  // namespace engine
