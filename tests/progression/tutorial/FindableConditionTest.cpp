/*
 * Checks that a condition can be reached by a string id instead of a pointer. A FindableCondition
 * enters itself in a dictionary shared by the class, and a FinderCondition looks its target up
 * there when it starts, then mirrors it. Updates travel from the inner node through the named node
 * to the finder, and completion travels the other way. The target must therefore be registered
 * before the finder starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Exceptions.h"
#include "engine/runtime/GameObject.h"
#include "progression/tutorial/FindableCondition.h"
#include "progression/tutorial/FinderCondition.h"
#include "tests/progression/tutorial/TutorialFixture.h"

namespace tutorial_test {
namespace {

class FindableConditionTest : public TutorialTest {
protected:
    // The id is the dictionary key, while objectName names only the game object and turns up in
    // log messages. An empty id is accepted here so that the refusal can be tested.
    FindableCondition* Named(const std::string& id, TesseraFramework::Tutorial::Conditional* inner,
                             const std::string& objectName = "Named") {
        return Make<FindableCondition>(objectName, [&](FindableCondition& f) {
            f.Id = id;
            f.condition = inner;
        });
    }
    // The finder is given only the id. Whether that id leads anywhere is not settled until the
    // node starts.
    FinderCondition* Finder(const std::string& targetId) {
        return Make<FinderCondition>("Finder", [&](FinderCondition& f) { f.targetId = targetId; });
    }
};

// Registered as soon as the object wakes up, before any node starts.
TEST_F(FindableConditionTest, RegistersWhenCreated) {
    auto* named = Named("CanGrowFirstCrop", Flag("Inner", true));
    EXPECT_EQ(FindableCondition::GetFindableCondition("CanGrowFirstCrop"), named);
    EXPECT_FALSE(named->Initialized());
    EXPECT_THROW(FindableCondition::GetFindableCondition("NeverRegistered"), engine::KeyNotFoundException);
}

TEST_F(FindableConditionTest, RegistrationErrorsKeepTheFirstEntry) {
    auto* first = Named("OpenMailbox", Flag("Inner", true), "First");
    Named("OpenMailbox", Flag("Other", false), "Second");
    // The clash is logged and not thrown at the caller, so the second object still exists but
    // cannot be reached by the id.
    ExpectLog("An item with the same key has already been added. Key: OpenMailbox");
    EXPECT_EQ(FindableCondition::GetFindableCondition("OpenMailbox"), first);

    Named("", Flag("Inner", true), "Nameless");
    ExpectLog("FindableCondition on Nameless has no Id");
    // Neither the duplicate nor the nameless node may add an entry, which leaves one out of three.
    EXPECT_EQ(FindableCondition::FindableConditionsDictionary().size(), 1u);
}

// The entry of a destroyed node reads null, never a dangling node; a new node of the same id
// (the tutorial objects built again in one run) takes its place.
TEST_F(FindableConditionTest, DestroyedEntryIsAMissAndCanBeTakenOver) {
    auto* named = Named("TutorialFinished", Flag("Inner", true));
    engine::Object::DestroyImmediate(named->gameObject());
    // A destroyed target gives null, whereas an id that was never registered throws, so callers
    // have to handle the two cases differently.
    EXPECT_EQ(FindableCondition::GetFindableCondition("TutorialFinished"), nullptr);

    auto* again = Named("TutorialFinished", Flag("Inner", false));
    EXPECT_EQ(FindableCondition::GetFindableCondition("TutorialFinished"), again);
    ExpectNoErrors();
}

TEST_F(FindableConditionTest, NamedAndFinderNodesMirrorTheirTarget) {
    auto* inner = Flag("Inner", false);
    auto* named = Named("MoveFurniture(1).Tutorial", inner);
    auto* finder = Finder("MoveFurniture(1).Tutorial");
    // The frame lets the finder look up its target and subscribe, so the changes below arrive
    // without another frame.
    RunFrames(1);
    auto namedRaises = CountRaises(named);
    auto finderRaises = CountRaises(finder);
    ASSERT_TRUE(finder->Initialized());
    EXPECT_FALSE(finder->LastResult());

    inner->Set(true);
    EXPECT_TRUE(named->LastResult());
    EXPECT_TRUE(finder->LastResult());
    EXPECT_EQ(*namedRaises, 1);
    EXPECT_EQ(*finderRaises, 1);

    // The finder passes completion to the named node, which passes it to the inner one. With the
    // raise from the change above, both outer nodes then stand at 1 + 1 = 2.
    finder->CompleteAction();
    EXPECT_EQ(inner->completions, 1) << "completion travels down to the inner node";
    // Each completion raises once; the inner node's unchanged result echoes nothing upward.
    EXPECT_EQ(*namedRaises, 2);
    EXPECT_EQ(*finderRaises, 2);
}

TEST_F(FindableConditionTest, FinderThatCannotFindItsTargetNeverStarts) {
    struct Case {
        const char* name;
        std::string targetId;
        const char* log;
        engine::LogType type;
    };
    // Registering a node and destroying it leaves the id in the dictionary with a null entry, as
    // the last case needs.
    Named("Gone", Flag("GoneInner", true));
    engine::Object::DestroyImmediate(FindableCondition::GetFindableCondition("Gone")->gameObject());
    auto* live = Flag("LiveInner", false);
    Named("Live", live);
    const Case cases[] = {
        {"empty target", "",
         "Cant find conditional if targetID is null or empty, check: Finder for more info",
         engine::LogType::Warning},
        // Not caught by the node: the engine reports it at the start boundary.
        {"never registered", "Nobody", "The given key 'Nobody' was not present in the dictionary.",
         engine::LogType::Exception},
        {"destroyed target", "Gone", "Not found condition for target: Gone", engine::LogType::Error},
    };
    for (const auto& c : cases) {
        // The log is emptied for each case, so the expected message can come only from that case's
        // own finder.
        ClearLog();
        auto* finder = Finder(c.targetId);
        auto raises = CountRaises(finder);
        RunFrames(1);
        ExpectLog(c.log, c.type);
        EXPECT_FALSE(finder->Initialized()) << c.name;
        // Flipping the flag makes a real change on a registered node every time. A finder that had
        // hooked on to the wrong target would raise here.
        live->Set(!live->value);
        EXPECT_EQ(*raises, 0) << c.name;
    }
}

}  // namespace
}  // namespace tutorial_test
