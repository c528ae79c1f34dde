/*
 * Tests weighted drawing from a table of entries. A draw raises the pre-evaluation events, takes
 * the enabled always entries, fills the remaining picks by weight, raises hits along the way and
 * ends with the post-evaluation events, which see the finished result. Entries are held by shared
 * pointer and link back to their table, and a table can itself be an entry. Weighted picks read
 * the shared generator, so tests that need a known or repeatable draw seed it right before
 * drawing.
 */
#include "core/util/KXTTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/util/KXTObject.h"
#include "core/util/KXTRandom.h"
#include "core/util/KXTValue.h"
#include "engine/base/Exceptions.h"
#include "engine/base/SystemRandom.h"
#include "engine/testing/EngineTest.h"

using kxt::KXTEntry;
using kxt::KXTObject;
using kxt::KXTRandom;
using kxt::KXTResultList;
using kxt::KXTTable;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

// An entry with a name, so results and event logs read plainly.
struct Named : KXTObject {
    Named(std::string name, double weight, bool unique = false, bool always = false, bool enabled = true)
        : KXTObject(weight, unique, always, enabled), name(std::move(name)) {}
    std::string name;
};

struct Loot : kxt::KXTCreatableObject<Loot> {
    int serial = 0;
};

class KXTTableTest : public engine::testing::EngineTest {
protected:
    static std::shared_ptr<Named> Entry(std::string name, double weight, bool unique = false,
                                        bool always = false, bool enabled = true) {
        return std::make_shared<Named>(std::move(name), weight, unique, always, enabled);
    }
    static std::vector<std::string> Names(const KXTResultList& result) {
        std::vector<std::string> names;
        for (const auto& e : result) {
            auto* named = dynamic_cast<Named*>(e.get());
            names.push_back(named != nullptr ? named->name : "?");
        }
        return names;
    }
    // Replaces the generator shared by the tables, so a draw made between this call and the one
    // under test would shift the stream.
    static void Seed(int32_t seed) { KXTRandom::SetRandomizer(std::make_shared<engine::SystemRandom>(seed)); }
};

// The hit value is the generator's next double times the pool's sum; a sum of exactly 1 makes
// it the double itself, so weights can sit exactly on it or just past it.
TEST_F(KXTTableTest, PickIsTheFirstEntryWhoseRunningSumExceedsTheHitValueStrictly) {
    const double u = engine::SystemRandom(7).NextDouble();
    struct Case {
        double weightA;
        const char* expected;
    };
    // With A's weight equal to u the running sum merely reaches the hit value, so B is taken; one
    // representable step more and A wins. A weight of 0 gives a sum of 0, which does not exceed u.
    for (const Case c : {Case{u, "B"}, Case{std::nextafter(u, 1.0), "A"}, Case{0.0, "B"}}) {
        const double weightB = 1.0 - c.weightA;
        // Rounding in the subtraction could leave the sum just off 1, which would scale the hit
        // value away from u and spoil the exact comparison.
        ASSERT_EQ(c.weightA + weightB, 1.0);
        KXTTable table;
        table.AddEntry(Entry("A", c.weightA));
        table.AddEntry(Entry("B", weightB));
        Seed(7);
        EXPECT_THAT(Names(table.kxtResult()), ElementsAre(c.expected)) << "weight of A " << c.weightA;
    }
}

TEST_F(KXTTableTest, WeightsSetHowOftenEachEntryIsDrawn) {
    KXTTable table;
    table.AddEntry(Entry("A", 0.25));
    table.AddEntry(Entry("B", 0.75));
    table.AddEntry(Entry("off", 100.0, false, false, false));  // disabled: weight ignored
    Seed(11);
    std::map<std::string, int> counts;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) ++counts[Names(table.kxtResult()).at(0)];
    EXPECT_EQ(counts.count("off"), 0u);
    EXPECT_NEAR(counts["A"] / static_cast<double>(kDraws), 0.25, 0.015);
    EXPECT_NEAR(counts["B"] / static_cast<double>(kDraws), 0.75, 0.015);
}

TEST_F(KXTTableTest, AlwaysEntriesComeFirstAndUseUpPicks) {
    KXTTable table;
    table.kxtCount(3);
    table.AddEntry(Entry("A", 1));
    // X sits between A and B, so finding it first shows that always entries go ahead of the pool
    // whatever their position. It takes one of the three picks and leaves two for A and B.
    table.AddEntry(Entry("X", 1, false, true));
    table.AddEntry(Entry("B", 1));
    const auto names = Names(table.kxtResult());
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "X");
    EXPECT_NE(names[1], "X");
    EXPECT_NE(names[2], "X");

    // More always entries than the count: all of them, and no weighted pick at all (the shared
    // generator is not touched).
    KXTTable allAlways;
    allAlways.AddEntry(Entry("X", 1, false, true));
    allAlways.AddEntry(Entry("Y", 0, false, true));
    allAlways.AddEntry(Entry("A", 1));
    allAlways.AddEntry(Entry("Z", 1, false, true, false));  // disabled: neither always nor pool
    Seed(3);
    EXPECT_THAT(Names(allAlways.kxtResult()), ElementsAre("X", "Y"));
    // Had the draw read the generator, its next double would be the second of seed 3, not the
    // first.
    EXPECT_EQ(KXTRandom::rnd().NextDouble(), engine::SystemRandom(3).NextDouble());
}

TEST_F(KXTTableTest, UniqueEntriesAreDrawnOnceAndLeaveTheTable) {
    auto a = Entry("A", 1, true);
    auto b = Entry("B", 1, true);
    KXTTable table;
    table.AddEntry(a);
    table.AddEntry(b);
    const auto first = Names(table.kxtResult());
    ASSERT_EQ(first.size(), 1u);
    const std::string other = first[0] == "A" ? "B" : "A";
    EXPECT_THAT(Names(table.kxtResult()), ElementsAre(other));
    EXPECT_TRUE(table.kxtResult().empty());
    EXPECT_TRUE(table.kxtContents().empty());
    // Drawn unique entries keep their link to the table.
    EXPECT_EQ(a->kxtTable(), &table);

    // kxtCount beyond what the table holds: each unique entry once, the spare picks add nothing.
    KXTTable small;
    small.kxtCount(5);
    for (const char* n : {"C", "D", "E"}) small.AddEntry(Entry(n, 1, true));
    EXPECT_THAT(Names(small.kxtResult()), UnorderedElementsAre("C", "D", "E"));
    EXPECT_TRUE(small.kxtContents().empty());
}

TEST_F(KXTTableTest, PoolsWithoutWeightGiveOnlyTheAlwaysEntries) {
    KXTTable table;
    table.kxtCount(3);
    // X comes through despite its weight of 0; A and B give a pool sum of 0, so the two picks left
    // yield nothing.
    table.AddEntry(Entry("X", 0, false, true));
    table.AddEntry(Entry("A", 0));
    table.AddEntry(Entry("B", 0));
    EXPECT_THAT(Names(table.kxtResult()), ElementsAre("X"));

    KXTTable empty;
    empty.kxtCount(2);
    EXPECT_TRUE(empty.kxtResult().empty());
}

TEST_F(KXTTableTest, NestedTableAddsItsOwnDrawInsteadOfItself) {
    auto inner = std::make_shared<KXTTable>();
    inner->kxtCount(2);
    // Always and unique: once per draw of the inner table, and each nested draw starts a fresh
    // list of unique drops, so it comes back with every draw of the inner table.
    inner->AddEntry(Entry("U", 1, true, true));
    inner->AddEntry(Entry("C", 1));
    int innerHits = 0;
    inner->kxtHit() += [&](kxt::IKXTObject*, const kxt::EventArgs&) { ++innerHits; };

    KXTTable outer;
    outer.kxtCount(2);
    outer.AddEntry(inner, 1);
    // An inner draw spends one pick on U and the other on C, the sole entry left in its pool, so
    // the order is fixed. Two outer picks append two such pairs: four results from a count of 2.
    EXPECT_THAT(Names(outer.kxtResult()), ElementsAre("U", "C", "U", "C"));
    // The inner table's own hit event stays silent when it is picked, since its contents stand in
    // for it.
    EXPECT_EQ(innerHits, 0);
    EXPECT_EQ(inner->kxtTable(), &outer);
}

TEST_F(KXTTableTest, EventsRunPreThenHitsThenPostWithTheWholeResult) {
    std::vector<std::string> log;
    auto x = Entry("X", 1, false, true);
    auto a = Entry("A", 1);
    // Weight 0 keeps this entry from being picked, so the one weighted pick must fall on A.
    auto nothing = std::make_shared<kxt::KXTNullValue>(0);
    for (auto& e : std::vector<KXTEntry>{x, a, nothing}) {
        const std::string name = e == x ? "X" : e == a ? "A" : "N";
        e->kxtPreResultEvaluation() +=
            [&log, name](kxt::IKXTObject*, const kxt::EventArgs&) { log.push_back("pre " + name); };
        e->kxtHit() +=
            [&log, name](kxt::IKXTObject*, const kxt::EventArgs&) { log.push_back("hit " + name); };
        e->kxtPostResultEvaluation() += [&log, name](kxt::IKXTObject* sender, const kxt::ResultEventArgs& r) {
            log.push_back("post " + name + " of " + std::to_string(r.Result.size()));
            EXPECT_NE(sender, nullptr);
        };
    }
    KXTTable table;
    table.kxtCount(2);
    table.AddEntry(x);
    table.AddEntry(a);
    table.AddEntry(nothing);
    table.kxtResult();
    // The pre event reaches N although it is not drawn, while hit and post go to drawn entries.
    // Both posts report size 2, so the result is complete before the first of them.
    EXPECT_THAT(log, ElementsAre("pre X", "pre A", "pre N", "hit X", "hit A", "post X of 2", "post A of 2"));
}

TEST_F(KXTTableTest, NullValueUsesUpItsPickAndCreatableEntriesYieldNewObjects) {
    auto nothing = std::make_shared<kxt::KXTNullValue>(1);
    int nothingHits = 0;
    nothing->kxtHit() += [&](kxt::IKXTObject* sender, const kxt::EventArgs&) {
        EXPECT_EQ(sender, nothing.get());
        ++nothingHits;
    };
    KXTTable table;
    table.kxtCount(3);
    table.AddEntry(nothing);
    EXPECT_TRUE(table.kxtResult().empty());
    // With a weight of 1 and no rival, the null entry takes all three picks; the hits are raised,
    // yet nothing reaches the result.
    EXPECT_EQ(nothingHits, 3);

    auto loot = std::make_shared<Loot>();
    loot->serial = 42;
    kxt::IKXTObject* hitSender = nullptr;
    loot->kxtHit() += [&](kxt::IKXTObject* sender, const kxt::EventArgs&) { hitSender = sender; };
    KXTTable creator;
    creator.AddEntry(loot, 1);
    const auto result = creator.kxtResult();
    ASSERT_EQ(result.size(), 1u);
    auto* made = dynamic_cast<Loot*>(result[0].get());
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, loot.get());
    // 0 rather than 42 shows that the new object is built by default, not copied from the entry.
    EXPECT_EQ(made->serial, 0);
    // The hit is raised on the entry in the table, so handlers attached there keep working though
    // the result holds another object.
    EXPECT_EQ(hitSender, loot.get());
}

TEST_F(KXTTableTest, HandlersThatChangeTheTableDuringADrawAreSafe) {
    KXTTable table;
    auto leaving = Entry("leaving", 1);
    auto staying = Entry("staying", 1);
    // The removal happens in the pre event, before any pick, so the draw must no longer consider
    // this entry.
    leaving->kxtPreResultEvaluation() +=
        [&](kxt::IKXTObject*, const kxt::EventArgs&) { table.RemoveEntry(leaving); };
    table.AddEntry(leaving);
    table.AddEntry(staying);
    EXPECT_THAT(Names(table.kxtResult()), ElementsAre("staying"));

    // Drawing the table from inside its own draw would never end.
    staying->kxtHit() += [&](kxt::IKXTObject*, const kxt::EventArgs&) { table.kxtResult(); };
    EXPECT_THROW(table.kxtResult(), engine::InvalidOperationException);
    staying->kxtHit().Clear();
    EXPECT_THAT(Names(table.kxtResult()), ElementsAre("staying"));  // not left locked

    auto self = std::make_shared<KXTTable>();
    self->AddEntry(self, 1);
    EXPECT_THROW(self->kxtResult(), engine::InvalidOperationException);
    self->ClearContents();  // breaks the ownership cycle
}

TEST_F(KXTTableTest, EntriesLinkToTheirTableWhileBothLive) {
    auto a = Entry("A", 1);
    auto b = Entry("B", 1);
    {
        KXTTable table;
        // This overload overwrites the entry's own settings: the weight goes from 1 to 0.5 and
        // enabled from true to false.
        table.AddEntry(a, 0.5, true, true, false);
        EXPECT_EQ(a->kxtProbability(), 0.5);
        EXPECT_TRUE(a->kxtUnique());
        EXPECT_TRUE(a->kxtAlways());
        EXPECT_FALSE(a->kxtEnabled());
        table.AddEntry(b);
        EXPECT_EQ(b->kxtTable(), &table);

        table.RemoveEntry(0);
        EXPECT_EQ(a->kxtTable(), nullptr);
        EXPECT_THAT(Names(table.kxtContents()), ElementsAre("B"));
        // B moved down to index 0 after the removal, so 1 is already past the end.
        EXPECT_THROW(table.RemoveEntry(1), engine::ArgumentOutOfRangeException);
        EXPECT_THROW(table.RemoveEntry(-1), engine::ArgumentOutOfRangeException);
        EXPECT_THROW(table.AddEntry(nullptr), engine::ArgumentNullException);
        EXPECT_THAT(Names(table.kxtContents()), ElementsAre("B"));
    }
    // The table is gone; the entry that outlived it no longer points at it.
    EXPECT_EQ(b->kxtTable(), nullptr);
}

TEST_F(KXTTableTest, TextFormsShowTypeWeightAndFlags) {
    // The three UAE digits are the unique, always and enabled flags: true, false, true gives 101.
    EXPECT_EQ(KXTObject(0.25, true, false, true).ToString(), "(KXTObject)KXTObject Prob:0.25,UAE:101");
    EXPECT_EQ(Named("n", 2).ToString(1), "    (KXTObject)Named Prob:2,UAE:001");
    EXPECT_EQ(kxt::KXTValue<int>(7, 1.5).ToString(), "(KXTValue)KXTValue<int> \"7\",Prob:1.5,UAE:001");
    EXPECT_EQ(kxt::KXTNullValue(1).ToString(), "(KXTValue)KXTNullValue \"(null)\",Prob:1,UAE:001");
    EXPECT_EQ(KXTTable().ToString(), "(KXTTable)KXTTable Entries:0,Prob:1,UAE:001");
    EXPECT_THROW(KXTObject().ToString(-1), engine::ArgumentOutOfRangeException);

    auto inner = std::make_shared<KXTTable>();
    inner->AddEntry(std::make_shared<KXTObject>(3));
    // The arguments after the contents are count 2, weight 0.5, then unique, always and enabled,
    // hence Prob:0.5 and UAE:011; the count does not appear in the text.
    KXTTable outer(KXTResultList{inner}, 2, 0.5, false, true, true);
    // Entry lines carry the table's indent before their own.
    EXPECT_EQ(outer.ToString(),
              "(KXTTable)KXTTable Entries:1,Prob:0.5,UAE:011\r\n"
              "    (KXTTable)KXTTable Entries:1,Prob:1,UAE:001\r\n"
              "            (KXTObject)KXTObject Prob:3,UAE:001\n"
              "\n");
}

}  // namespace
