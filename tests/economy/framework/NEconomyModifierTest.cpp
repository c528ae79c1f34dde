/*
 * Checks how time ranges, price changes and saved-variable conditions are evaluated, and how long
 * a time answer may be reused. Each test builds its own modifiers, adds ranges or conditions, then
 * evaluates them at fixed local dates, so no result hangs on the real clock. Order matters within
 * the caching checks: every Evaluate can leave an answer behind that the next call on the same
 * object reuses, and FinishDate or RetryDate describe the latest one.
 */
#include "economy/framework/NEconomyModifier.h"

#include <gtest/gtest.h>

#include "tests/economy/framework/FrameworkFixture.h"

namespace {

using namespace framework_test;
using engine::DateTime;

class NEconomyModifierTest : public FrameworkTest {};

DateTime At(int y, int mo, int d, int h, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, engine::DateTimeKind::Local);
}

// 2026-06-19 is a Friday, 2026-06-21 a Sunday, 2026-06-17 a Wednesday.
TEST_F(NEconomyModifierTest, RangesAndTheirDistances) {
    struct Case {
        const char* name;
        Modifier kind;
        int32_t from, to;
        DateTime date;
        bool inside;
        // Inside a range this counts units to its end, as 2030 - 2025 = 5. Outside it counts units
        // to its start, as 2027 - 2025 = 2.
        int32_t distance;
    };
    // For 22-2, 23:00 gives 2 + 24 - 23 = 3, and 03:00 counts as hour 27, giving 22 - 27 = -5.
    // Days wrap by 7 with Sunday as 0, so Wednesday gives 5 - (3 + 7) = -5.
    const Case cases[] = {
        {"22-2 at 23:00", Modifier::hour, 22, 2, At(2026, 6, 19, 23), true, 3},
        {"22-2 at 01:00", Modifier::hour, 22, 2, At(2026, 6, 19, 1), true, 1},
        {"22-2 at 03:00", Modifier::hour, 22, 2, At(2026, 6, 19, 3), false, -5},
        {"22-2 at 12:00", Modifier::hour, 22, 2, At(2026, 6, 19, 12), false, -14},
        {"Fri-Mon on Sunday", Modifier::day, 5, 1, At(2026, 6, 21, 9), true, 1},
        {"Fri-Mon on Wednesday", Modifier::day, 5, 1, At(2026, 6, 17, 9), false, -5},
        {"350-10 on 31 December", Modifier::date, 350, 10, At(2025, 12, 31, 9), true, 9},
        {"350-10 on 1 January", Modifier::date, 350, 10, At(2026, 1, 1, 9), true, 9},
        {"1 March is 61 in a common year", Modifier::date, 61, 61, At(2026, 3, 1, 9), true, 0},
        {"1 March is 61 in a leap year", Modifier::date, 61, 61, At(2028, 3, 1, 9), true, 0},
        {"2020-2030 in 2025", Modifier::year, 2020, 2030, At(2025, 5, 5, 9), true, 5},
        {"2027-2030 in 2025", Modifier::year, 2027, 2030, At(2025, 5, 5, 9), false, 2},
        {"no kind", Modifier::none, 0, 23, At(2025, 5, 5, 9), false, 0},
    };
    // Outside a wrapping range the distance is taken after the wrap, so it can be negative.
    for (const auto& c : cases) {
        // The -99 matches no expected distance, so a call that leaves the output unwritten fails,
        // even for the kind none, which must write 0.
        int32_t distance = -99;
        EXPECT_EQ(NewGenericTimeInfo(c.kind, c.from, c.to).Evaluate(c.date, distance), c.inside) << c.name;
        EXPECT_EQ(distance, c.distance) << c.name;
    }
}

TEST_F(NEconomyModifierTest, KindsCombineByAndRangesOfAKindByOr) {
    NTimeModifier both;
    both.AddHours(9, 17);
    both.AddDays(5, 5);
    EXPECT_TRUE(both.Evaluate(At(2026, 6, 19, 10)));
    // Evaluating a temporary copy leaves the original as it was, so neither of these two checks
    // can affect the other.
    EXPECT_FALSE(NTimeModifier(both).Evaluate(At(2026, 6, 17, 10))) << "a Wednesday";
    EXPECT_FALSE(NTimeModifier(both).Evaluate(At(2026, 6, 19, 20))) << "a Friday evening";

    NTimeModifier eitherHour;
    eitherHour.AddHours(1, 2);
    eitherHour.AddHours(9, 17);
    EXPECT_TRUE(eitherHour.Evaluate(At(2026, 6, 19, 10)));
    // The end hour counts in full: a range to 17 holds through 17:59:59.
    EXPECT_EQ(eitherHour.FinishDate(), At(2026, 6, 19, 17, 59, 59));
    // The other order: an excluding range after an including one does not undo it.
    NTimeModifier includingFirst;
    includingFirst.AddHours(9, 17);
    includingFirst.AddHours(1, 2);
    EXPECT_TRUE(includingFirst.Evaluate(At(2026, 6, 19, 10)));
    EXPECT_EQ(includingFirst.FinishDate(), At(2026, 6, 19, 17, 59, 59));

    // With no ranges added there is nothing to fail, so the modifier holds at whatever date is
    // asked.
    NEconomyModifier plain;
    EXPECT_TRUE(plain.Evaluate(At(2026, 6, 19, 10)));
    EXPECT_TRUE(plain.Evaluate(At(1990, 1, 1, 0)));
    // Only indexes 0 and 1 exist after two AddHours calls, so index 5 is refused.
    EXPECT_FALSE(eitherHour.ChangeHours(5, 0, 1));
    EXPECT_TRUE(eitherHour.ChangeDays(0, 1, 2));
}

// The cache: an answer is reused from the date it was computed for up to the moment it can
// change, and computed afresh before and after. Changing the ranges behind its back shows which.
TEST_F(NEconomyModifierTest, TheCacheHoldsFromItsDateToItsEnd) {
    NTimeModifier office;
    office.AddHours(9, 17);
    EXPECT_TRUE(office.Evaluate(At(2026, 6, 19, 10, 20)));
    EXPECT_EQ(office.FinishDate(), At(2026, 6, 19, 17, 59, 59));
    office.ChangeHours(0, 0, 1);  // now false at every hour but 0 and 1
    EXPECT_TRUE(office.Evaluate(At(2026, 6, 19, 17, 59, 59))) << "cached up to the end";
    EXPECT_FALSE(office.Evaluate(At(2026, 6, 19, 18, 0, 0))) << "past the end";
    // The retry comes at the next full hour, although the changed range next holds at midnight. An
    // early retry costs only another evaluation.
    EXPECT_EQ(office.RetryDate(), At(2026, 6, 19, 19, 0, 0));

    NTimeModifier evening;
    evening.AddHours(11, 12);
    // A false answer expires at RetryDate itself, while a true one still holds at FinishDate.
    // Treating both ends alike would break the check at 11:00:00.
    EXPECT_FALSE(evening.Evaluate(At(2026, 6, 19, 10, 59, 59)));
    EXPECT_EQ(evening.RetryDate(), At(2026, 6, 19, 11, 0, 0));
    EXPECT_TRUE(evening.Evaluate(At(2026, 6, 19, 11, 0, 0))) << "the range starts at the retry time itself";

    // Friday nights: hours 20 to 3 on Fridays, asked at 21:00, hold only to the end of Friday.
    NTimeModifier fridayNight;
    fridayNight.AddHours(20, 3);
    fridayNight.AddDays(5, 5);
    EXPECT_TRUE(fridayNight.Evaluate(At(2026, 6, 19, 21)));
    // The hours alone would last until 03:59:59 on Saturday; the earlier end among the kinds wins.
    EXPECT_EQ(fridayNight.FinishDate(), At(2026, 6, 19, 23, 59, 59));
    EXPECT_FALSE(fridayNight.Evaluate(At(2026, 6, 20, 1))) << "Saturday 01:00 is not a Friday";

    // The clock set back before the date of a cached answer: computed afresh.
    NTimeModifier setBack;
    setBack.AddHours(20, 3);
    EXPECT_TRUE(setBack.Evaluate(At(2026, 6, 19, 21)));
    // 19:00 also lies before the cached end of 03:59:59, so comparing with the end alone would
    // wrongly return true.
    EXPECT_FALSE(setBack.Evaluate(At(2026, 6, 19, 19)));

    // Years alone cache to the last second of the last year.
    NTimeModifier decade;
    decade.AddYears(2020, 2030);
    EXPECT_TRUE(decade.Evaluate(At(2025, 5, 5, 9)));
    EXPECT_EQ(decade.FinishDate(), At(2030, 12, 31, 23, 59, 59));
    EXPECT_EQ(decade.TicksToConclude(At(2030, 12, 31, 23, 59, 58)), engine::TimeSpan::FromSeconds(1));
}

TEST_F(NEconomyModifierTest, PricesTruncateTowardZero) {
    NEconomyModifier discount;
    discount.costAdditive = true;
    discount.costAdditiveAmount = -12.5f;
    // The exact result is 87.5, which rounding would turn into 88.
    EXPECT_EQ(discount.GetPrice(100), 87);
    EXPECT_EQ(Factor(0.75f).GetPrice(100), 75);
    EXPECT_EQ(Factor(1.5f).GetPrice(99), 148);
    EXPECT_EQ(Factor(1e10f).GetPrice(1000), 2147483647) << "beyond the int range stays at its edge";
    int32_t price = 0;
    EXPECT_TRUE(discount.Evaluate(At(2026, 6, 19, 9), 100, price));
    EXPECT_EQ(price, 87);
}

TEST_F(NEconomyModifierTest, SavedVariableConditionsCompareTextsAndNumbers) {
    SetOwned(2, 1);
    const engine::Guid owned = Item(2).SaveManagerId();
    // The saved value is the text "1". Equal and different compare characters, so "1.0" differs
    // from it, while the ordering operations compare numbers, so 1 >= 1.0 holds. Text that is no
    // number, such as "many", makes the condition false.
    const struct {
        operation op;
        const char* value;
        bool holds;
    } cases[] = {
        {operation::equal, "1", true},       {operation::equal, "1.0", false},
        {operation::different, "1.0", true}, {operation::greater, "0.5", true},
        {operation::less, "1.0", false},     {operation::greaterEqual, "1.0", true},
        {operation::lessEqual, "0", false},  {operation::greater, "many", false},
    };
    for (const auto& c : cases) {
        NVarModifier condition;
        condition.AddVariable(owned, c.op, std::string(c.value));
        EXPECT_EQ(condition.Evaluate(), c.holds) << static_cast<int>(c.op) << " " << c.value;
    }
    NVarModifier twoVariables;
    SetOwned(3, 1);
    // Passing a Guid instead of a string compares with another variable's saved value; both are 1
    // here.
    twoVariables.AddVariable(owned, operation::equal, Item(3).SaveManagerId());
    EXPECT_TRUE(twoVariables.Evaluate());
    NewGenericVarInfo broken;
    broken.variable = "not a guid";
    EXPECT_FALSE(broken.Evaluate());
    NVarModifier undefined;
    // A variable that was never saved fails the condition and is not read as 0.
    undefined.AddVariable(engine::Guid::NewGuid(), operation::equal, std::string("0"));
    EXPECT_FALSE(undefined.Evaluate());
    EXPECT_TRUE(NVarModifier{}.Evaluate());
}

}  // namespace
