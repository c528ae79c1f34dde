/*
 * Tests a set of free helper functions for text case, shallow copying and resetting transforms.
 * The text rows run one input through four case conversions, including accented letters and a byte
 * that is not valid UTF-8, while ToPascalCase has its own loop. The transform tests start from a
 * child whose parent is moved, turned and scaled, so that resetting world values and resetting
 * local values give different results.
 */
#include "core/util/ExtensionMethods.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/base/Exceptions.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"

namespace em = QTR_Framework::ExtensionMethods;

namespace {

// The rows are filled by position, so the order of these fields must match the columns of the
// table below.
struct CaseRow {
    std::string input;
    std::string splitByCapital;
    std::string titleCase;
    std::string camelCase;
    std::string titleLowerCase;
};

void PrintTo(const CaseRow& row, std::ostream* os) { *os << '"' << row.input << '"'; }

class ExtensionMethodsCaseTest : public ::testing::TestWithParam<CaseRow> {};

TEST_P(ExtensionMethodsCaseTest, TextCaseOperations) {
    const CaseRow& row = GetParam();
    // Puts a space before a capital that follows another character but leaves digits attached:
    // "ABC2" becomes "A B C2", with no space before the 2.
    EXPECT_EQ(em::SplitByCapital(row.input), row.splitByCapital);
    EXPECT_EQ(em::ToTitleCase(row.input), row.titleCase);
    EXPECT_EQ(em::ToCamelCase(row.input), row.camelCase);
    EXPECT_EQ(em::ToTitleLowerCase(row.input), row.titleLowerCase);
}

// Columns: input, SplitByCapital, ToTitleCase, ToCamelCase, ToTitleLowerCase.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExtensionMethodsCaseTest,
    ::testing::Values(CaseRow{"myValue2", "my Value2", "My Value 2", "myValue2", "my value  2"},
                      CaseRow{"MyValueTwo", "My Value Two", "My Value Two", "myValueTwo", "my value two"},
                      CaseRow{"level2Boss", "level2 Boss", "Level 2 Boss", "level2Boss", "level  2 boss"},
                      CaseRow{"ABC2", "A B C2", "ABC2", "aBC2", "abc 2"},
                      // The first character is not compared with the second.
                      CaseRow{"xValue", "x Value", "XValue", "xValue", "xvalue"},
                      CaseRow{"a", "a", "A", "a", "a"}, CaseRow{"", "", "", "", ""},
                      CaseRow{"ñandúÁrbol", "ñandú Árbol", "Ñandú Árbol", "ñandúÁrbol", "ñandú árbol"},
                      CaseRow{"Ñu", "Ñu", "Ñu", "ñu", "ñu"},
                      // A byte that is not UTF-8 is kept and is no letter.
                      CaseRow{"a\xff"
                              "Bc",
                              "a\xff"
                              " Bc",
                              "A\xff"
                              "Bc",
                              "a\xff"
                              "Bc",
                              "a\xff"
                              "bc"}));

TEST(ExtensionMethodsTest, ToPascalCase) {
    // Spaces only mark where a word starts, so repeated, leading and trailing ones vanish.
    // Capitals inside the text are kept, as in "already Pascal".
    for (const auto& [input, expected] :
         std::vector<std::pair<std::string, std::string>>{{"my value", "MyValue"},
                                                          {"hello  big world", "HelloBigWorld"},
                                                          {" lead and trail ", "LeadAndTrail"},
                                                          {"ñandú árbol", "ÑandúÁrbol"},
                                                          {"already Pascal", "AlreadyPascal"},
                                                          {"x", "X"}}) {
        EXPECT_EQ(em::ToPascalCase(input), expected) << input;
    }
    // An empty text is refused here, while the four conversions in the table return it unchanged.
    EXPECT_THROW(em::ToPascalCase(""), engine::ArgumentException);
}

TEST(ExtensionMethodsTest, CloneObjectIsShallow) {
    struct Plot {
        int size = 0;
        // A pointer member makes the depth of the copy visible: a shallow copy holds the same
        // address.
        const int* shared = nullptr;
    };
    const int crop = 5;
    const Plot plot{3, &crop};
    const auto copy = em::CloneObject(&plot);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), &plot);
    EXPECT_EQ(copy->size, 3);
    EXPECT_EQ(copy->shared, &crop);
    // The type is spelled out because it cannot be deduced from nullptr. A null source gives a
    // null result and no exception.
    EXPECT_EQ(em::CloneObject<Plot>(nullptr), nullptr);
}

class ExtensionMethodsTransformTest : public engine::testing::EngineTest {
protected:
    // A child under a moved, turned and scaled parent, itself moved, turned and scaled.
    void SetUp() override {
        // The base fixture is set up first, before any game objects are created.
        EngineTest::SetUp();
        parent = engine::GameObject::Create("Parent")->transform();
        parent->SetPosition({3, 4, 0});
        parent->SetRotation(engine::Quaternion::Euler(0, 0, 90));
        parent->SetLocalScale({2, 2, 2});
        child = engine::GameObject::Create("Child", parent)->transform();
        // In the world this is (1, 6, 0): scaled by 2 to (2, 2), turned by 90 degrees to (-2, 2),
        // then moved by (3, 4). No world value therefore equals its local one by chance.
        child->SetLocalPosition({1, 1, 0});
        child->SetLocalRotation(engine::Quaternion::Euler(0, 0, 30));
        child->SetLocalScale({5, 5, 5});
    }
    engine::Transform* parent = nullptr;
    engine::Transform* child = nullptr;
};

TEST_F(ExtensionMethodsTransformTest, GlobalResetClearsTheWorldValues) {
    em::GlobalReset(child);
    EXPECT_EQ(child->position(), engine::Vector3::zero);
    EXPECT_EQ(child->rotation(), engine::Quaternion::identity);
    // Only position and rotation are reset in world terms. The scale is set locally, so the
    // parent's factor of 2 still applies to the child.
    EXPECT_EQ(child->localScale(), engine::Vector3::one);
    // To stand at the world origin the child needs the local position (-2, 1.5, 0): (-3, -4)
    // turned back by 90 degrees is (-4, 3), then halved.
    EXPECT_NE(child->localPosition(), engine::Vector3::zero);  // the parent's offset is undone locally
    EXPECT_EQ(child->parent(), parent);
}

TEST_F(ExtensionMethodsTransformTest, LocalResetClearsTheLocalValues) {
    em::LocalReset(child);
    EXPECT_EQ(child->localPosition(), engine::Vector3::zero);
    EXPECT_EQ(child->localRotation(), engine::Quaternion::identity);
    EXPECT_EQ(child->localScale(), engine::Vector3::one);
    // With a zero local offset the child sits exactly on its parent, at (3, 4, 0), and not at the
    // world origin.
    EXPECT_EQ(child->position(), parent->position());
}

TEST(ExtensionMethodsTest, TransformResetsRefuseNull) {
    // Needs no engine fixture, as the null argument must be refused before any transform is
    // touched.
    EXPECT_THROW(em::GlobalReset(nullptr), engine::ArgumentNullException);
    EXPECT_THROW(em::LocalReset(nullptr), engine::ArgumentNullException);
}

}  // namespace
