/*
 * Tests the static tutorial queries of SunnyAcreTutorial, the first-time flags it keeps in the
 * save data, and the count reported when tutorial dirt is removed. The query tests wrap a settable
 * leaf in a FindableCondition and then ask the facade, which finds the node by its id. The flag
 * test writes through the facade, saves, restarts and reads back. The dirt test listens to a
 * static event while it removes objects one by one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/SaveManager.h"
#include "engine/base/Exceptions.h"
#include "engine/runtime/GameObject.h"
#include "progression/tutorial/FindableCondition.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "progression/tutorial/TutorialDirtController.h"
#include "tests/progression/tutorial/TutorialFixture.h"

namespace tutorial_test {
namespace {

class SunnyAcreTutorialTest : public TutorialTest {
protected:
    // Make runs this wiring while the object is still inactive, so Id and condition are in place
    // before the node wakes. The inner leaf has to exist first.
    FindableCondition* Named(const std::string& id, TesseraFramework::Tutorial::Conditional* inner) {
        return Make<FindableCondition>(id, [&](FindableCondition& f) {
            f.Id = id;
            f.condition = inner;
        });
    }
};

// Each query reads its own id: with only one named node true at a time, exactly that query
// answers true.
TEST_F(SunnyAcreTutorialTest, QueriesReadTheirNamedNodes) {
    struct Query {
        const char* id;
        bool (*read)();
    };
    const Query queries[] = {
        {"TutorialFinished", &SunnyAcreTutorial::IsTutorialFinished},
        {"IsCompletedFirstMailboxDialog", &SunnyAcreTutorial::IsCompletedFirstMailboxDialog},
        {"OpenSeed_Inventory", &SunnyAcreTutorial::OpenSeedInventoryStep},
        {"OpenDeco_Inventory", &SunnyAcreTutorial::OpenDecoInventoryStep},
        {"OpenMailbox", &SunnyAcreTutorial::OpenMailboxStep},
    };
    for (const auto& on : queries) {
        std::vector<FindableCondition*> nodes;
        // The ids are compared as pointers. That works because q and on both walk the same array,
        // so the pointers match just for the same entry.
        for (const auto& q : queries) nodes.push_back(Named(q.id, Flag("Inner", q.id == on.id)));
        for (const auto& q : queries)
            EXPECT_EQ(q.read(), q.id == on.id) << "only " << on.id << " true, asked " << q.id;
        // The next round builds nodes with the same five ids, so this round's nodes must be gone
        // before it starts.
        for (auto* node : nodes) engine::Object::DestroyImmediate(node->gameObject());
    }
    // This id has no query of its own and goes through the general lookup by string, with its
    // parentheses and dot taken as they are.
    Named("MoveFurniture(2).Tutorial", Flag("Inner", true));
    EXPECT_TRUE(SunnyAcreTutorial::IsConditionalFullfilled("MoveFurniture(2).Tutorial"));
}

// Asked before the node has started, the facade computes and caches the result without a
// raise; later answers come from the cache.
TEST_F(SunnyAcreTutorialTest, QueryBeforeStartComputesOnTheSpot) {
    auto* inner = Flag("Inner", true);
    auto* named = Named("TutorialFinished", inner);
    // Both counters subscribe before the first query, so a raise caused by that query would be
    // counted.
    auto raises = CountRaises(named);
    auto innerRaises = CountRaises(inner);

    EXPECT_TRUE(SunnyAcreTutorial::IsTutorialFinished());
    EXPECT_TRUE(named->Initialized());
    // Assigned directly because Set() would also play the watched event, and the point here is a
    // changed value that nobody announced.
    inner->value = false;
    EXPECT_TRUE(SunnyAcreTutorial::IsTutorialFinished()) << "answered from the cache";
    EXPECT_EQ(inner->evaluations, 1);
    EXPECT_EQ(*raises, 0);
    EXPECT_EQ(*innerRaises, 0);
}

// The two misses differ: an id that was never registered throws KeyNotFoundException, while an id
// whose node has been destroyed throws NullReferenceException.
TEST_F(SunnyAcreTutorialTest, QueryMisses) {
    EXPECT_THROW(SunnyAcreTutorial::IsTutorialFinished(), engine::KeyNotFoundException);
    auto* named = Named("OpenMailbox", Flag("Inner", true));
    engine::Object::DestroyImmediate(named->gameObject());
    EXPECT_THROW(SunnyAcreTutorial::OpenMailboxStep(), engine::NullReferenceException);
}

TEST_F(SunnyAcreTutorialTest, FirstTimeFlagsAreSavedInTheTutorialCollection) {
    // Inside this test the local struct hides the fixture's Flag() helper.
    struct Flag {
        const char* name;
        bool (*read)();
        void (*write)(bool);
    };
    const Flag flags[] = {
        {"HasBoughtFirstSeed", &SunnyAcreTutorial::HasBoughtFirstSeed,
         &SunnyAcreTutorial::SetHasBoughtFirstSeed},
        {"HasBoughtFirstFurni", &SunnyAcreTutorial::HasBoughtFirstFurni,
         &SunnyAcreTutorial::SetHasBoughtFirstFurni},
        {"FirstTimeCustomization", &SunnyAcreTutorial::FirstTimeCustomization,
         &SunnyAcreTutorial::SetFirstTimeCustomization},
    };
    for (const auto& f : flags) {
        EXPECT_NE(DuvorOvudoreva::SaveManager::GetPersistentVariableBase("Tutorial", f.name), nullptr)
            << f.name;
        EXPECT_FALSE(f.read()) << f.name << " on a new save";
    }
    // The mailbox's flag lives in the same collection.
    EXPECT_NE(DuvorOvudoreva::SaveManager::GetPersistentVariableBase("Tutorial", "MailboxUnlocked"), nullptr);

    // The middle flag stays unwritten, so a setter or getter wired to its neighbour's flag would
    // show up after the restart.
    flags[0].write(true);
    flags[2].write(true);
    SaveAndRestart();
    EXPECT_TRUE(flags[0].read());
    EXPECT_FALSE(flags[1].read()) << "never written";
    EXPECT_TRUE(flags[2].read());
}

TEST_F(SunnyAcreTutorialTest, EachDirtRemovalReportsTheRunningCount) {
    auto* controller = engine::GameObject::Create("TutorialDirt")->AddComponent<TutorialDirtController>();
    std::vector<int32_t> reported;
    // The event is static, so the handler is added on the class and not on the controller. It must
    // be in place before the first removal to see the count 1.
    TutorialDirtController::OnDirtCleaned += [&](int32_t count) { reported.push_back(count); };
    std::vector<engine::GameObject*> dirt;
    for (int i = 0; i < 3; ++i) dirt.push_back(engine::GameObject::Create("Dirt" + std::to_string(i)));

    for (auto* d : dirt) controller->RemoveDirt(d);
    EXPECT_EQ(reported, (std::vector<int32_t>{1, 2, 3}));
    for (auto* d : dirt) EXPECT_FALSE(d->activeSelf()) << d->name();

    // A null argument throws before anything changes: the count stays at 3 and no fourth report
    // arrives.
    EXPECT_THROW(controller->RemoveDirt(nullptr), engine::ArgumentNullException);
    EXPECT_EQ(controller->dirtElementsRemoved, 3);
    EXPECT_EQ(reported.size(), 3u);
}

}  // namespace
}  // namespace tutorial_test
