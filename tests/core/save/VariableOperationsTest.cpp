/*
 * Checks how the store changes variables through operations and how it finds them by name. Single
 * operations run from a table of cases, with separate tests for listeners, the dirty flag and
 * exceptions; batches, given as a list or as JSON, build on the same operations. The lookup tests
 * at the end only read. Expected numbers and orders come from the fixture's definition, so
 * changing a default or the order there changes results here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/base/Exceptions.h"
#include "tests/core/save/SaveStoreFixture.h"

namespace save_test {
namespace {

using engine::Guid;
using ::testing::ElementsAre;
using Op = SaveManager::VarOperations;

class VariableOperationsTest : public SaveStoreTest {
protected:
    // The operand comes last here, unlike in the struct, so that operations such as Negate can
    // leave it out.
    static SaveManager::OperationOnVariable Operation(const char* id, Op op, std::string operand = {}) {
        return {id, std::move(operand), op};
    }
};

// Int arithmetic keeps the fraction until the end and then cuts toward zero: 3 + 2.5 = 5.5 is
// stored as 5, and -3 - 2.5 = -5.5 as -5, not -6. The remainder takes the sign of the left side,
// so -7 by 3 gives -1. A result with no finite value is refused for Int, while Double stores it as
// "Infinity".
TEST_F(VariableOperationsTest, ApplyOperationByTypeAndResult) {
    struct Case {
        const char* name;
        const char* id;
        const char* current;
        Op op;
        const char* operand;
        bool applied;
        const char* stored;  // what the variable holds afterwards
        const char* log;
    };
    // Default brings back the definition's "100". Assign checks that the text fits the type but
    // stores it as given, so " 17" keeps its space. In double precision 0.1 + 0.2 would read
    // 0.30000000000000004; as a Float it reads 0.3. At the Int bounds, -5 times 1e12 ends at
    // -2147483648, and negating -2147483648 gives 2147483648, one too many, so 2147483647 is
    // stored.
    const Case cases[] = {
        {"add fraction to Int", kCoins, "3", Op::Add, "2.5", true, "5", "Add Int 3"},
        {"subtract from negative Int", kCoins, "-3", Op::Subtract, "2.5", true, "-5", "Subtract Int -3"},
        {"multiply Float", kRatio, "1.5", Op::Multiply, "3", true, "4.5", "Multiply Float 1.5"},
        {"divide Double by zero", kPrecise, "3", Op::Divide, "0", true, "Infinity", "Divide Double 3"},
        {"module keeps the sign", kCoins, "-7", Op::Module, "3", true, "-1", "Module Int -7"},
        {"Float rounds to float", kRatio, "0.1", Op::Add, "0.2", true, "0.3", "Add Float"},
        {"negate Bool", kMusic, "False", Op::Negate, "", true, "True", "Negate Bool False"},
        {"negate Int", kCoins, "5", Op::Negate, "", true, "-5", "Negate Int 5"},
        {"default", kCoins, "5", Op::Default, "", true, "100", "Default Int 5"},
        {"assign Int", kCoins, "5", Op::Assign, " 17", true, " 17", "Assign Int 5"},
        {"assign String", kName, "a", Op::Assign, "anything", true, "anything", "Assign String a"},
        {"assign record", kFarm, "", Op::Assign, R"({"count":4})", true, R"({"count":4})", "Assign Null"},
        // A finite result beyond the Int range becomes the nearest bound.
        {"Int overflow", kCoins, "2147483647", Op::Add, "1", true, "2147483647", "Add Int 2147483647"},
        {"Int underflow", kCoins, "-5", Op::Multiply, "1e12", true, "-2147483648", "Multiply Int -5"},
        {"negate Int minimum", kCoins, "-2147483648", Op::Negate, "", true, "2147483647",
         "Negate Int -2147483648"},
        // Refused, nothing changes.
        {"divide Int by zero", kCoins, "3", Op::Divide, "0", false, "3", "does not fit the Int"},
        {"zero by zero Int", kCoins, "0", Op::Divide, "0", false, "0", "does not fit the Int"},
        {"assign text to Int", kCoins, "3", Op::Assign, "lots", false, "3", "is not a Int value"},
        {"assign fraction to Int", kCoins, "3", Op::Assign, "1.5", false, "3", "is not a Int value"},
        {"assign non-object to record", kFarm, "{}", Op::Assign, "[1]", false, "{}", "is not a Null value"},
        {"negate String", kName, "a", Op::Negate, "", false, "a", "Invalid operation for variable type"},
        {"add to DateTime", kLastVisit, "2024-03-05 14:07:09.1234567", Op::Add, "1", false,
         "2024-03-05 14:07:09.1234567", "Invalid operation for variable type"},
        {"negative unknown operation", kCoins, "3", static_cast<Op>(-5), "", false, "3",
         "Invalid operation for variable type"},
    };
    for (const auto& c : cases) {
        VariableBase* variable = Var(c.id);
        // Several rows share a variable, so each sets its own starting text and does not depend on
        // the row before. The log is cleared after this, leaving only what the operation itself
        // writes.
        variable->SetValueText(c.current);
        ClearLog();
        EXPECT_EQ(SaveManager::ApplyOperation(*variable, Operation(c.id, c.op, c.operand)), c.applied)
            << c.name;
        // Checked for refused rows too, where it shows that the old text is still there.
        EXPECT_EQ(variable->Value(), c.stored) << c.name;
        ExpectLog(c.log);
    }
}

// An operation the store does not know writes the value back unchanged: a real write, with the
// table marked for saving and the variable's listeners told.
TEST_F(VariableOperationsTest, UnknownOperationRewritesTheValue) {
    VariableBase* ratio = Var(kRatio);
    ratio->SetValueText("1.5");
    int changes = 0;
    // Added after the starting value is set, so the count of 1 below belongs to the operation
    // alone.
    ratio->AddListener([&] { ++changes; });
    // The flag is static and setting up the value may have raised it, so it is lowered just before
    // the call under test.
    SaveController::dirty = false;
    // The operand "4" has no effect. The unnamed operation 9 passes and is logged by its number,
    // whereas the table above has -5 refused.
    EXPECT_TRUE(SaveManager::ApplyOperation(*ratio, Operation(kRatio, static_cast<Op>(9), "4")));
    EXPECT_EQ(ratio->Value(), "1.5");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(SaveController::dirty);
    ExpectLog("9 Float 1.5");
}

// Arithmetic with an unreadable operand throws, unlike Assign, which logs and returns false for
// text that does not fit. A direct caller must be ready for both. The value is still "3", so the
// operand is read before anything is written.
TEST_F(VariableOperationsTest, TextThatIsNoNumberIsAnError) {
    Var(kCoins)->SetValueText("3");
    EXPECT_THROW(SaveManager::ApplyOperation(*Var(kCoins), Operation(kCoins, Op::Add, "x")),
                 engine::FormatException);
    EXPECT_EQ(Var(kCoins)->Value(), "3");
}

// Starts from the definition's values: Coins 100 + 5 = 105, and Music turns from True to False.
// Music is read with true as the second argument, so that argument cannot be what makes the check
// pass.
TEST_F(VariableOperationsTest, AssimilationIsTrueOnlyWhenEveryOperationApplied) {
    EXPECT_TRUE(
        SaveManager::VariablesAssimilation({Operation(kCoins, Op::Add, "5"), Operation(kMusic, Op::Negate),
                                            Operation(kName, Op::Assign, "Bo")}));
    EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>(Guid(kCoins), 0), 105);
    EXPECT_FALSE(SaveManager::GetPersistentVariable<bool>(Guid(kMusic), true));

    // The others still run when one is skipped or fails.
    EXPECT_FALSE(SaveManager::VariablesAssimilation(
        {Operation("nope", Op::Add, "1"), Operation(kUnknown, Op::Add, "1"), Operation(kCoins, Op::Add, "x"),
         Operation(kName, Op::Negate), Operation(kCoins, Op::Add, "1")}));
    // The last add went through after four failures: 105 + 1 = 106. The operand "x", which throws
    // from a direct ApplyOperation, here only makes the batch return false.
    EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>(Guid(kCoins), 0), 106);

    // In JSON the operation is a number. Operation 4 multiplies, so Coins becomes 106 * 4 = 424;
    // operation -1 comes with an empty value and leaves Ratio at its default of 1.5.
    const std::string json = std::string(R"({"Variables":[{"idVariable":")") + kCoins +
                             R"(","value":"4","operation":4},{"idVariable":")" + kRatio +
                             R"(","value":"","operation":-1}]})";
    EXPECT_TRUE(SaveManager::JSONAssimilation(json));
    EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>(Guid(kCoins), 0), 424);
    EXPECT_EQ(SaveManager::GetPersistentVariable<float>(Guid(kRatio), 0), 1.5f);

    // Empty text, text that is not JSON, an object in place of the array and an operation given as
    // a word: each returns false rather than throwing.
    for (const char* bad : {"", "nope", R"({"Variables":{}})", R"({"Variables":[{"operation":"Add"}]})"}) {
        EXPECT_FALSE(SaveManager::JSONAssimilation(bad)) << bad;
    }
    EXPECT_EQ(SaveManager::GetPersistentVariable<int32_t>(Guid(kCoins), 0), 424);
}

// A single colon splits the key into collection and variable name, and case is ignored. The flag
// decides whether a name must begin with the key or may hold it anywhere: "farm:soil" finds
// FertileSoil only in the second case.
TEST_F(VariableOperationsTest, SearchByCollectionAndVariableName) {
    // An empty optional means no filter by type.
    const std::optional<std::type_index> any;
    const std::optional<std::type_index> text = std::type_index(typeid(std::string));
    struct Case {
        const char* key;
        bool atStart;
        std::optional<std::type_index> type;
        std::vector<std::string> found;
    };
    // The key "e" also matches the collection Currency, but the string filter leaves only Name
    // from it. FarmDataEntity passes that filter although its type is Null, so records count as
    // strings here. "cur" takes in all of Currency and the bool filter cuts it to Music.
    const Case cases[] = {
        {"farm:", true, any, {"Farm:FarmDataEntity", "Farm:FertileSoil"}},
        {"farm:FAR", true, any, {"Farm:FarmDataEntity"}},
        {"farm:soil", true, any, {}},
        {"farm:soil", false, any, {"Farm:FertileSoil"}},
        // Without a colon: names that contain the key, and whole collections whose name does.
        {"e", false, text, {"Currency:Name", "Farm:FarmDataEntity", "Editor:Label"}},
        {"tio", false, any, {"Currency:Ratio"}},
        {"tio", true, any, {}},
        {"RA", true, any, {"Currency:Ratio"}},
        {"cur", true, std::type_index(typeid(bool)), {"Currency:Music"}},
        // Two colons is a plain key: only names holding the colons would match.
        {"farm:fer:x", false, any, {}},
        {":coins", false, any, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaveManager::GetPersistentVariableMatchWith(c.key, c.atStart, c.type), c.found) << c.key;
    }
}

// Each pair holds "Collection:Name" and then the id, in definition order. Orphan is an Int as well
// but is absent, because its collection is not listed; that also makes the unfiltered count 10 out
// of 11.
TEST_F(VariableOperationsTest, AllVariablesKeysByType) {
    EXPECT_THAT(SaveManager::GetAllVariablesKeys(std::type_index(typeid(int32_t))),
                ElementsAre(std::pair<std::string, std::string>{"Currency:Coins", kCoins},
                            std::pair<std::string, std::string>{"Farm:FertileSoil", kFertile},
                            std::pair<std::string, std::string>{"ToDelete:Old", kOld}));
    EXPECT_EQ(SaveManager::GetAllVariablesKeys(std::nullopt).size(), 10u)
        << "all but the one in no collection";
}

}  // namespace
}  // namespace save_test
