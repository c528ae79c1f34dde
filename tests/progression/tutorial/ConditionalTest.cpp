/*
 * Checks the rules shared by all condition nodes, using FlagCondition leaves whose value the tests
 * set by hand. A node caches its last result, settles silently the first time and afterwards
 * raises one update for each change. And, Or and Not nodes read their children's cached results,
 * listen for their updates and pass completion down to them. The tests go from a single node to
 * composites and end with the subscriptions left after nodes are destroyed. Where updates are
 * expected to travel, a frame must run first so that the nodes have subscribed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "progression/tutorial/AndCondition.h"
#include "progression/tutorial/NotCondition.h"
#include "progression/tutorial/OrCondition.h"
#include "progression/tutorial/TrueCondition.h"
#include "progression/tutorial/TutorialStep_Condition.h"
#include "tests/progression/tutorial/TutorialFixture.h"

namespace tutorial_test {
namespace {

using TesseraFramework::Tutorial::AndCondition;
using TesseraFramework::Tutorial::Conditional;
using TesseraFramework::Tutorial::NotCondition;
using TesseraFramework::Tutorial::OrCondition;
using TesseraFramework::Tutorial::TutorialStep_Condition;

class ConditionalTest : public TutorialTest {};

// Each row brings a node into its starting state, changes the value, performs one operation and
// then compares the raises, the cached result, the initialized flag and the number of completions.
TEST_F(ConditionalTest, NodeContract) {
    enum class Op { Watch, Complete, Init };
    struct Case {
        const char* name;
        std::optional<bool> before;  // none: never evaluated
        bool now;
        Op op;
        int raises;
        bool last;
        bool initialized;
    };
    // A first evaluation is silent whichever way it goes, while false to true and true to false
    // raise once each. Completing always raises once but computes nothing: with no earlier
    // evaluation and a value of true, the cached result stays false and the node stays
    // uninitialized.
    const Case cases[] = {
        {"first watch, true", std::nullopt, true, Op::Watch, 0, true, true},
        {"first watch, false", std::nullopt, false, Op::Watch, 0, false, true},
        {"unchanged true", true, true, Op::Watch, 0, true, true},
        {"unchanged false", false, false, Op::Watch, 0, false, true},
        {"rise", false, true, Op::Watch, 1, true, true},
        {"fall", true, false, Op::Watch, 1, false, true},
        {"complete, result unchanged", true, true, Op::Complete, 1, true, true},
        {"complete, never evaluated", std::nullopt, true, Op::Complete, 1, false, false},
        {"initialize computes once and stays silent", std::nullopt, true, Op::Init, 0, true, true},
        {"initialize does not recompute a settled node", false, true, Op::Init, 0, false, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        auto* node = Flag("Node" + std::to_string(index++), false);
        // Initialize caches the starting value. Without a starting value the node is left
        // untouched, which is what the never evaluated rows need.
        if (c.before) {
            node->value = *c.before;
            node->Initialize();
        }
        // Counting begins after the starting state is settled, so only the operation under test
        // can add to it.
        auto raises = CountRaises(node);
        // The value is written directly and not through Set, so the node learns of it only if the
        // operation below makes it look.
        node->value = c.now;
        switch (c.op) {
            case Op::Watch:
                node->HandleWatchedEvent();
                break;
            case Op::Complete:
                node->CompleteAction();
                break;
            case Op::Init:
                node->Initialize();
                break;
        }
        EXPECT_EQ(*raises, c.raises) << c.name;
        EXPECT_EQ(node->LastResult(), c.last) << c.name;
        EXPECT_EQ(node->Initialized(), c.initialized) << c.name;
        // Watching and initializing must never count as a completion.
        EXPECT_EQ(node->completions, c.op == Op::Complete ? 1 : 0) << c.name;
    }
}

// The composites read their children's caches, initialising each one on demand.
TEST_F(ConditionalTest, CompositesInitialiseEveryChildOnTheirFirstRead) {
    enum class Kind { And, Or, Not };
    struct Case {
        const char* name;
        Kind kind;
        std::vector<bool> children;
        bool expected;
    };
    // Two rows have children placed after the one that already decides the result: {true, false,
    // true} for And and {true, false, false} for Or. A composite that stopped reading early would
    // leave those children uninitialized and fail below.
    const Case cases[] = {
        {"and, one false", Kind::And, {true, false, true}, false},
        {"and, all true", Kind::And, {true, true}, true},
        {"or, all false", Kind::Or, {false, false, false}, false},
        {"or, first true (no early exit)", Kind::Or, {true, false, false}, true},
        {"not over false", Kind::Not, {false}, true},
        {"not over true", Kind::Not, {true}, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        std::vector<FlagCondition*> children;
        for (bool v : c.children) children.push_back(Flag("Child" + std::to_string(index++), v));
        Conditional* composite = nullptr;
        // Not holds a single condition, so its rows list exactly one child; And and Or take the
        // whole list.
        if (c.kind == Kind::Not) {
            composite = Make<NotCondition>("Not", [&](NotCondition& n) { n.condition = children[0]; });
        } else if (c.kind == Kind::And) {
            composite = Make<AndCondition>("And", [&](AndCondition& n) {
                for (auto* child : children) n.conditions.emplace_back(child);
            });
        } else {
            composite = Make<OrCondition>("Or", [&](OrCondition& n) {
                for (auto* child : children) n.conditions.emplace_back(child);
            });
        }
        // The counters are kept in the same order as the children, so one index serves both. They
        // are attached before the composite is initialized, in order to catch a child that raises
        // while it is being read.
        std::vector<std::shared_ptr<int>> childRaises;
        for (auto* child : children) childRaises.push_back(CountRaises(child));

        // No frame has run, so this call is the only thing that can have initialized the children.
        composite->Initialize();
        EXPECT_EQ(composite->LastResult(), c.expected) << c.name;
        for (size_t i = 0; i < children.size(); ++i) {
            EXPECT_TRUE(children[i]->Initialized()) << c.name << ", child " << i;
            EXPECT_EQ(*childRaises[i], 0) << c.name << ", child " << i;
        }
    }
}

// The two flags go through false/false, true/false, true/true, false/true and false/false. The Or
// result is therefore false, true, true, true, false, which makes two changes and two raises.
TEST_F(ConditionalTest, OrRaisesOnlyWhenItsOwnResultChanges) {
    auto* first = Flag("First", false);
    auto* second = Flag("Second", false);
    auto* any = Make<OrCondition>("Any", [&](OrCondition& n) { n.conditions = {first, second}; });
    // One frame lets the Or node settle on false and subscribe to both flags. After that, each Set
    // reaches it within the call, with no further frame.
    RunFrames(1);
    auto raises = CountRaises(any);
    ASSERT_FALSE(any->LastResult());

    first->Set(true);
    EXPECT_EQ(*raises, 1);
    EXPECT_TRUE(any->LastResult());
    second->Set(true);
    EXPECT_EQ(*raises, 1) << "already true";
    first->Set(false);
    EXPECT_EQ(*raises, 1) << "still true through the second child";
    second->Set(false);
    EXPECT_EQ(*raises, 2);
    EXPECT_FALSE(any->LastResult());
}

TEST_F(ConditionalTest, CompletingACompositeCompletesEveryChildInOrder) {
    enum class Kind { And, Or, Not };
    for (Kind kind : {Kind::And, Kind::Or, Kind::Not}) {
        std::vector<std::string> journal;
        std::vector<FlagCondition*> children;
        const int count = kind == Kind::Not ? 1 : 3;
        for (int i = 0; i < count; ++i) {
            children.push_back(Make<FlagCondition>("C" + std::to_string(i), [&](FlagCondition& f) {
                // Only the middle child is true, so the children's results differ and completion
                // has to reach them whatever they answer.
                f.value = i == 1;
                // All children write to one journal, so it records the order of completion as well
                // as the fact.
                f.journal = &journal;
            }));
        }
        Conditional* composite = nullptr;
        if (kind == Kind::Not) {
            composite = Make<NotCondition>("Not", [&](NotCondition& n) { n.condition = children[0]; });
        } else if (kind == Kind::And) {
            composite = Make<AndCondition>("And", [&](AndCondition& n) {
                n.conditions = {children[0], children[1], children[2]};
            });
        } else {
            composite = Make<OrCondition>("Or", [&](OrCondition& n) {
                n.conditions = {children[0], children[1], children[2]};
            });
        }
        // The composite must raise once for its own completion, not once for each of its three
        // children.
        auto raises = CountRaises(composite);
        composite->CompleteAction();
        const std::vector<std::string> expected =
            kind == Kind::Not ? std::vector<std::string>{"complete C0"}
                              : std::vector<std::string>{"complete C0", "complete C1", "complete C2"};
        EXPECT_EQ(journal, expected);
        EXPECT_EQ(*raises, 1);
    }
}

// Destroying a node drops what it subscribed to, except while the application quits, when the
// whole graph goes at once and nothing is touched; the handlers left behind are inert.
TEST_F(ConditionalTest, TeardownRemovesSubscriptionsUnlessQuitting) {
    // The quitting pass comes second, so the simulated quit cannot affect the normal pass.
    for (bool quitting : {false, true}) {
        SimulateRestart();
        auto* leaf = Flag("Leaf", false);
        auto* inner = Flag("Inner", false);
        // This step exists to be required by the next one, which gives its completion event a
        // subscriber to count.
        auto* before = Make<TutorialStep_Condition>("Before", [&](TutorialStep_Condition& s) {
            s.stepID = kRequiredStep;
            s.tutorialCondition = Flag("BeforeInner", false);
        });
        auto* all = Make<AndCondition>("All", [&](AndCondition& n) { n.conditions = {leaf}; });
        // This step listens in two places, to its inner condition and to the step it requires, and
        // teardown has to deal with both.
        auto* step = Make<TutorialStep_Condition>("Step", [&](TutorialStep_Condition& s) {
            s.stepID = kStepA;
            s.tutorialCondition = inner;
            s.requiredTutorialStep = before;
        });
        RunFrames(1);
        // Each event starts with exactly one handler, so a later count of 0 or 1 tells plainly
        // whether the destroyed node let go.
        ASSERT_EQ(leaf->OnConditionUpdate.HandlerCount(), 1);
        ASSERT_EQ(inner->OnConditionUpdate.HandlerCount(), 1);
        ASSERT_EQ(before->OnCompleteTutorialStep.HandlerCount(), 1);

        // The quit has to be announced before the nodes are destroyed, since their teardown
        // depends on it.
        if (quitting) engine::Application::SimulateQuit();
        engine::Object::DestroyImmediate(all->gameObject());
        engine::Object::DestroyImmediate(step->gameObject());

        const int kept = quitting ? 1 : 0;
        EXPECT_EQ(leaf->OnConditionUpdate.HandlerCount(), kept) << "quitting " << quitting;
        EXPECT_EQ(inner->OnConditionUpdate.HandlerCount(), kept) << "quitting " << quitting;
        EXPECT_EQ(before->OnCompleteTutorialStep.HandlerCount(), kept) << "quitting " << quitting;
        // In the quitting pass these calls still reach handlers of destroyed nodes. They must do
        // nothing that logs an error.
        leaf->Set(true);
        inner->Set(true);
        before->CompleteAction();
        ExpectNoErrors();
    }
}

}  // namespace
}  // namespace tutorial_test
