/*
 * Tests a base class for enumerations whose members are static objects with an id and a name. Each
 * sample class lists its members through a macro that defines its StaticType, and the lookups
 * search that list in the order given. Equality and hashing depend on the class and the id, while
 * ordering uses the id alone. The samples overlap in ids and leave a name empty so that these
 * rules can be told apart.
 */
#include "core/util/Enumeration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

using QTR_Framework::Enumeration;

namespace {

// Shows the pattern that a concrete enumeration follows: static members, a Type override that
// returns the class's own StaticType, and the macro after the member definitions to supply that
// function.
class Fruit : public Enumeration {
public:
    using Enumeration::Enumeration;
    static const Fruit Apple;
    static const Fruit Pear;
    static const Fruit Plum;
    const QTR_Framework::EnumerationType& Type() const override { return StaticType(); }
    static const QTR_Framework::EnumerationType& StaticType();
};
const Fruit Fruit::Apple{0, "Apple"};
const Fruit Fruit::Pear{1, "Pear"};
const Fruit Fruit::Plum{2, "Plum"};
// The order of these pointers is the order that GetMerbersOf returns and that decides between
// members with the same id.
QTR_ENUMERATION_TYPE(Fruit, &Apple, &Pear, &Plum)

// Shares ids with Fruit on purpose.
class Tool : public Enumeration {
public:
    using Enumeration::Enumeration;
    static const Tool Hoe;
    static const Tool Rake;
    const QTR_Framework::EnumerationType& Type() const override { return StaticType(); }
    static const QTR_Framework::EnumerationType& StaticType();
};
const Tool Tool::Hoe{0, "Hoe"};
const Tool Tool::Rake{1, "Rake"};
QTR_ENUMERATION_TYPE(Tool, &Hoe, &Rake)

// A declared member without a name, and two members with one id.
class Oddity : public Enumeration {
public:
    using Enumeration::Enumeration;
    static const Oddity First;
    static const Oddity Nameless;
    static const Oddity Twin;
    const QTR_Framework::EnumerationType& Type() const override { return StaticType(); }
    static const QTR_Framework::EnumerationType& StaticType();
};
const Oddity Oddity::First{5, "First"};
const Oddity Oddity::Nameless{7, ""};
const Oddity Oddity::Twin{5, "Twin"};
QTR_ENUMERATION_TYPE(Oddity, &First, &Nameless, &Twin)

TEST(EnumerationTest, FindsMembersByIdAndByNameInDeclarationOrder) {
    EXPECT_EQ(Enumeration::GetMerbersOf<Fruit>(),
              (std::vector<const Fruit*>{&Fruit::Apple, &Fruit::Pear, &Fruit::Plum}));
    EXPECT_EQ(Enumeration::GetMemberByID<Fruit>(1), &Fruit::Pear);
    EXPECT_EQ(Enumeration::GetMemberByID(Tool::StaticType(), 1), &Tool::Rake);
    // The ids end at 2, so 3 has no member; a failed lookup gives null and does not throw.
    EXPECT_EQ(Enumeration::GetMemberByID<Fruit>(3), nullptr);
    EXPECT_EQ(Enumeration::GetMemberByName<Fruit>("Plum"), &Fruit::Plum);
    EXPECT_EQ(Enumeration::GetMemberByName<Fruit>("plum"), nullptr);
    // "Pear" is a Fruit, and a lookup sees only the members of the type it is given.
    EXPECT_EQ(Enumeration::GetMemberByName(Tool::StaticType(), "Pear"), nullptr);
    // With two members of one id, the first declared wins.
    EXPECT_EQ(Enumeration::GetMemberByID<Oddity>(5), &Oddity::First);
    EXPECT_EQ(Enumeration::GetMemberByName<Oddity>("Twin"), &Oddity::Twin);
}

TEST(EnumerationTest, EqualityIsSameClassAndSameId) {
    // An undeclared object with Apple's id but another name, used to show that the name plays no
    // part in equality.
    const Fruit renamed{0, "Crab apple"};
    EXPECT_TRUE(renamed == Fruit::Apple);
    // Equal objects must hash alike, or hashed containers would treat them as different keys.
    EXPECT_EQ(renamed.GetHashCode(), Fruit::Apple.GetHashCode());
    EXPECT_FALSE(Fruit::Apple == Tool::Hoe);
    EXPECT_TRUE(Fruit::Apple != Tool::Hoe);
    EXPECT_FALSE(Fruit::Apple == Fruit::Pear);
    EXPECT_FALSE(Fruit::Apple.Equals(nullptr));

    EXPECT_TRUE(Enumeration::Equals(nullptr, nullptr));
    EXPECT_FALSE(Enumeration::Equals(&Fruit::Apple, nullptr));
    EXPECT_FALSE(Enumeration::Equals(nullptr, &Fruit::Apple));
    EXPECT_TRUE(Enumeration::Equals(&renamed, &Fruit::Apple));

    std::unordered_set<std::size_t> hashes{Fruit::Apple.GetHashCode(), Tool::Hoe.GetHashCode()};
    EXPECT_EQ(hashes.size(), 2u) << "same id in two classes should not hash alike";
}

TEST(EnumerationTest, NamelessMemberTakesTheDeclaredName) {
    // The name is left empty on purpose: Name() then looks for a declared Fruit with id 2 and
    // answers with "Plum".
    const Fruit fromId{2, ""};
    EXPECT_EQ(fromId.Name(), "Plum");
    EXPECT_EQ(fromId.ToString(), "Fruit, ID: 2, Name: Plum");
    EXPECT_EQ(Tool::Rake.ToString(), "Tool, ID: 1, Name: Rake");
}

TEST(EnumerationTest, NamelessMemberWithoutDeclaredNameAnswersEmpty) {
    // No Fruit is declared with id 9, so there is no name to borrow and the result stays empty.
    EXPECT_EQ(Fruit(9, "").Name(), "");
    EXPECT_EQ(Fruit(9, "").ToString(), "Fruit, ID: 9, Name: ");
    // The only declared match is the member itself, or another nameless one.
    EXPECT_EQ(Oddity::Nameless.Name(), "");
    EXPECT_EQ(Oddity(7, "").Name(), "");
    // The declared nameless member is still found by its (empty) name.
    EXPECT_EQ(Enumeration::GetMemberByName<Oddity>(""), &Oddity::Nameless);
}

TEST(EnumerationTest, OrdersById) {
    std::vector<Fruit> fruits{Fruit::Plum, Fruit::Apple, Fruit::Pear};
    std::sort(fruits.begin(), fruits.end());
    // The vectors hold copies, so this compares by class and id and not by address.
    EXPECT_EQ(fruits, (std::vector<Fruit>{Fruit::Apple, Fruit::Pear, Fruit::Plum}));

    EXPECT_LT(Fruit::Apple.CompareTo(Fruit::Plum), 0);
    EXPECT_GT(Fruit::Plum.CompareTo(Fruit::Apple), 0);
    // Apple and Hoe compare as 0 here although == says they differ, so a zero from CompareTo does
    // not mean equality across classes.
    EXPECT_EQ(Fruit::Apple.CompareTo(Tool::Hoe), 0) << "ordering looks at the id alone";
}

TEST(EnumerationTest, ListsEveryEnumerationClass) {
    const auto all = Enumeration::GetAllDefinitions();
    for (const auto* type : {&Fruit::StaticType(), &Tool::StaticType(), &Oddity::StaticType()}) {
        // Counts each sample type instead of checking the size of the list, so other enumerations
        // linked into the same program do not disturb the test.
        EXPECT_EQ(std::count(all.begin(), all.end(), type), 1) << type->Name();
    }
    // Both routes must give the same object, not just an equal one, since the addresses are
    // compared.
    EXPECT_EQ(&Fruit::Pear.Type(), &Fruit::StaticType());
    EXPECT_EQ(Fruit::StaticType().Name(), "Fruit");
}

}  // namespace
