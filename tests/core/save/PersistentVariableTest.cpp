/*
 * Drives typed handles, each bound to one saved variable by GUID text or by collection and name. A
 * test builds handles, changes them through SetValue and compares what they give back, in some
 * cases with the store's own view through SaveManager or Var. Every write lands in the store the
 * fixture set up, so a handle and a direct SaveManager read must agree.
 */
#include "core/save/PersistentVariable.h"

#include <gtest/gtest.h>

#include "engine/base/Exceptions.h"
#include "tests/core/save/SaveStoreFixture.h"

namespace save_test {
namespace {

using engine::Guid;

class PersistentVariableTest : public SaveStoreTest {};

TEST_F(PersistentVariableTest, ManagerPatternOnARecord) {
    PersistentVariable<FarmRecord> saved{kFarm, "Farm", "FarmDataEntity"};
    EXPECT_EQ(saved.Value(), std::nullopt);
    saved.SetValue(FarmRecord{1, {"plot"}, ""});

    // Each read is a record of its own; a change counts once it is written back.
    auto first = saved.Value();
    auto second = saved.Value();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
    first->count = 2;
    EXPECT_EQ(saved.Value()->count, 1);
    saved.SetValue(*first);
    EXPECT_EQ(saved.Value()->count, 2);
    EXPECT_EQ(saved.ToString(), R"({"count":2,"ids":["plot"],"note":""})");
    EXPECT_EQ(saved.Body(), Var(kFarm));
}

TEST_F(PersistentVariableTest, ByNameHandleFindsTheVariable) {
    PersistentVariable<int32_t> coins{"Currency", "Coins"};
    // No default was passed to this handle, so 100 comes from the variable's definition.
    EXPECT_EQ(coins.Value(), 100);
    coins.SetValue(12);
    EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>(Guid(kCoins), 0), 12);
    EXPECT_EQ(coins.IdVariable(), Guid(kCoins));
}

TEST_F(PersistentVariableTest, UndefinedVariableReadsTheHandleDefault) {
    PersistentVariable<int32_t> ghost{kUnknown, "Nowhere", "Ghost", 7};
    PersistentVariable<FarmRecord> ghostRecord{"Nowhere", "GhostRecord"};
    ghost.SetValue(8);
    ghostRecord.SetValue(FarmRecord{});
    // The write of 8 above was dropped, because no definition stands behind the handle; it falls
    // back on its own default, 7.
    EXPECT_EQ(ghost.Value(), 7);
    EXPECT_EQ(ghostRecord.Value(), std::nullopt);
    EXPECT_EQ(ghost.Body(), nullptr);
    EXPECT_EQ(ghost.ToString(), "");
    EXPECT_TRUE(SaveManager::SaveScritableFile()->UserValuesCollection.empty());
}

TEST_F(PersistentVariableTest, ToStringOfANeverWrittenIntIsItsDefaultText) {
    PersistentVariable<int32_t> fertile{kFertile, "Farm", "FertileSoil"};
    EXPECT_EQ(fertile.ToString(), "0");
}

TEST_F(PersistentVariableTest, MalformedTokenIsAnError) {
    // The extra parentheses keep the commas of the brace list from splitting the macro's
    // arguments.
    EXPECT_THROW((PersistentVariable<int32_t>{"not-a-guid", "Currency", "Coins"}), engine::FormatException);
}

TEST_F(PersistentVariableTest, EqualsComparesValues) {
    PersistentVariable<int32_t> coins{kCoins, "Currency", "Coins"};
    PersistentVariable<int32_t> fertile{kFertile, "Farm", "FertileSoil"};
    coins.SetValue(3);
    fertile.SetValue(3);
    EXPECT_TRUE(coins.Equals(fertile));
    // Handles that compare equal must hash alike, even when they address different variables.
    EXPECT_EQ(coins.GetHashCode(), fertile.GetHashCode());
    fertile.SetValue(4);
    EXPECT_FALSE(coins.Equals(fertile));
    // Equals also accepts a bare value.
    EXPECT_TRUE(coins.Equals(3));
}

}  // namespace
}  // namespace save_test
