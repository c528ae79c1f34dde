/*
 * Runs condition-driven tutorial components frame by frame against Flag nodes that the tests flip
 * by hand. Action() builds a component and gives it its node, FinishLoading() ends the loading
 * that the first check waits for, and three more frames bring that check about. After it, a flip
 * reaches the component inside the Set() call itself, with no frame in between. Outcomes are read
 * from recorded calls, mirrored objects, saved flags and the analytics log. The table tests
 * simulate a restart for each row, so that loading, flags and objects do not carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/startup/GameController.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/ui/Button.h"
#include "presentation/windows/UIButton.h"
#include "progression/tutorial/ActionByCondition.h"
#include "progression/tutorial/ActivateByCondition.h"
#include "progression/tutorial/AddCustomerByCondition.h"
#include "progression/tutorial/CompleteTutorialByCondition.h"
#include "progression/tutorial/SendEventByButtonClick.h"
#include "progression/tutorial/SendEventByCondition.h"
#include "progression/tutorial/SendEventByTutorialStep.h"
#include "progression/tutorial/TestConditional.h"
#include "progression/tutorial/TrueCondition.h"
#include "progression/tutorial/TutorialStep_Condition.h"
#include "selling/customers/CustomersManager.h"
#include "tests/progression/tutorial/TutorialFixture.h"

namespace tutorial_test {
namespace {

using TesseraFramework::Tutorial::ActionByCondition;
using TesseraFramework::Tutorial::ActivateByCondition;
using TesseraFramework::Tutorial::Conditional;
using TesseraFramework::Tutorial::TrueCondition;
using TesseraFramework::Tutorial::TutorialStep_Condition;

// Records each handling: the frame and what the node read.
class RecordingAction : public ActionByCondition {
public:
    // Filled together with `frames`, so the same index in both describes one handling.
    std::vector<bool> seen;
    std::vector<int> frames;

protected:
    void _handleWatchedEvent() override {
        seen.push_back(ReadCondition());
        frames.push_back(engine::Time::frameCount());
    }
};

// Does nothing of its own on a click, so whatever is logged comes from the sender attached to it.
class PlainButton : public TesseraFramework::UIButton {
protected:
    void HandleButtonClick() override {}
};

class ActionByConditionTest : public TutorialTest {
protected:
    static void FinishLoading() { GameController::Instance()->Initialize(); }

    // The node is assigned before `wire` runs, so the wiring may build on it or replace it.
    template <class A>
    A* Action(Conditional* node, const std::function<void(A&)>& wire = {}) {
        return Make<A>("Action", [&](A& a) {
            a.conditional = node;
            if (wire) wire(a);
        });
    }

    static std::vector<std::string> Sent() { return engine::services::AnalyticsLog::EventNames("engine"); }

    // The id is also the flag under which completion is saved: Saved(id) reads it, and setting it
    // beforehand makes the step count as completed in an earlier run.
    TutorialStep_Condition* Step(const char* id, Conditional* inner) {
        return Make<TutorialStep_Condition>(std::string("Step ") + id, [&](TutorialStep_Condition& s) {
            s.stepID = id;
            s.tutorialCondition = inner;
        });
    }
};

// Loading done or not, then enable, disable and enable again: one first check three frames
// after the start (loading's end or the enable), changes before it unseen, the subscription
// added once whatever the toggling; the tutorial customer, toggled alongside, comes in once.
TEST_F(ActionByConditionTest, LifeCycle) {
    struct Case {
        const char* name;
        // Whether loading ends before the components are created or only after they have been
        // waiting for it.
        bool loadedFirst;
        bool toggleBeforeCheck;  // disable and enable again one frame after the start
        bool disabledAtLoading;  // disabled while loading finishes, enabled a frame later
    };
    const Case cases[] = {
        {"loaded, enabled", true, false, false},
        {"loaded, toggled before the check", true, true, false},
        {"not loaded, enabled", false, false, false},
        {"not loaded, toggled while waiting", false, true, false},
        {"not loaded, off when loading ends", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts loading back to unfinished; without it the rows that start unloaded would find it
        // done by the row before.
        SimulateRestart();
        if (c.loadedFirst) FinishLoading();
        auto* customers = engine::GameObject::Create("Customers")->AddComponent<CustomersManager>();
        customers->SetEnabled(false);  // only the tutorial's call is watched, not the shop's loading
        int spawned = 0;
        customers->OnSpawnedCustomerTutorial += [&] { ++spawned; };
        auto* node = Flag("Node", false);
        auto* action = Action<RecordingAction>(node);
        auto* customer =
            Action<AddCustomerByCondition>(node, [](AddCustomerByCondition& a) { a.delay = 0.0f; });
        auto enable = [&](bool on) {
            action->SetEnabled(on);
            customer->SetEnabled(on);
        };
        // In the loaded case the second enable falls on the frame taken as `start`. A wait left
        // over from the first enable would then fire at start + 2, one frame early, and fail the
        // empty check below.
        if (c.toggleBeforeCheck) {
            RunFrames(1);
            enable(false);
            enable(true);
        }
        if (c.disabledAtLoading) enable(false);
        node->Set(true);  // before the first check: no subscription yet, not seen as a change
        if (!c.loadedFirst) {
            // Five frames are more than the three a check takes, so silence here shows that
            // loading holds the check back and not the frame count.
            RunFrames(5);
            EXPECT_TRUE(action->seen.empty());
            FinishLoading();
        }
        if (c.disabledAtLoading) {
            // Loading is over now, but a disabled component must not start its wait; it counts
            // from the enable that follows.
            RunFrames(5);
            EXPECT_TRUE(action->seen.empty());
            enable(true);
        }
        EXPECT_EQ(spawned, 0);
        const int start = engine::Time::frameCount();
        RunFrames(2);
        EXPECT_TRUE(action->seen.empty());
        RunFrames(1);
        // The flip to true went unnoticed as a change, yet the check reads the node's present
        // value. Hence a single entry, and it is true.
        ASSERT_EQ(action->seen, std::vector<bool>{true});
        EXPECT_EQ(action->frames[0], start + 3);
        // Handled at once, without running a frame. A second subscription would add false twice.
        node->Set(false);
        EXPECT_EQ(action->seen, (std::vector<bool>{true, false}));  // one subscription only

        enable(false);
        // Changes made while the component is disabled are not recorded; the check three frames
        // after the next enable picks up the value instead.
        node->Set(true);
        RunFrames(5);
        EXPECT_EQ(action->seen.size(), 2u);
        enable(true);
        RunFrames(3);
        EXPECT_EQ(action->seen, (std::vector<bool>{true, false, true}));
        // Two flips bring the three entries to five. Had enabling again added a second
        // subscription, there would be seven.
        node->Set(false);
        node->Set(true);
        RunFrames(3);
        EXPECT_EQ(action->seen.size(), 5u);
        EXPECT_EQ(spawned, 1) << "the tutorial customer comes in once per lifetime";
        // The node outlives the component, so the flip after the destroy would call into a dead
        // object if the subscription were left behind.
        engine::Object::Destroy(action->gameObject());
        RunFrames(1);
        node->Set(true);
        EXPECT_EQ(engine::FindObjectOfType<RecordingAction>(), nullptr);
    }
}

TEST_F(ActionByConditionTest, MirrorsFollowTheNodeBothWays) {
    FinishLoading();
    // setActive is the node value that switches the target on: with false, the target is on while
    // the node is false.
    for (bool setActive : {true, false}) {
        SCOPED_TRACE(setActive ? "setActive true" : "setActive false");
        auto* node = Flag("Node", false);
        auto* object = engine::GameObject::Create("Target");
        auto* button = engine::GameObject::Create("Button")->AddComponent<engine::ui::Button>();
        auto* component = engine::GameObject::Create("Component")->AddComponent<RecordingAction>();
        Action<ActivateByCondition>(node, [&](ActivateByCondition& a) {
            a.target = object;
            a.setActive = setActive;
        });
        Action<ActivateComponentByCondition>(node, [&](ActivateComponentByCondition& a) {
            a.componentTarget = component;
            a.setActive = setActive;
        });
        Action<ButtonByCondition>(node, [&](ButtonByCondition& a) {
            a.buttonTarget = button;
            a.setActive = setActive;
        });
        RunFrames(3);
        // The first value repeats what the node already holds, so the state left by the first
        // check is covered before the real changes.
        for (bool value : {false, true, false}) {
            node->Set(value);
            const bool on = value == setActive;
            EXPECT_EQ(object->activeSelf(), on);
            EXPECT_EQ(component->enabled(), on);
            EXPECT_EQ(button->interactable(), on);
        }
    }
}

TEST_F(ActionByConditionTest, CompleteTutorialCompletesAnOpenStepOnce) {
    FinishLoading();
    auto* inner = Make<TrueCondition>("Always");
    auto* step = Step(kStepA, inner);
    auto* watched = Flag("Watched", false);
    int completions = 0;
    step->OnCompleteTutorialStep += [&] { ++completions; };
    Action<CompleteTutorialByCondition>(watched,
                                        [&](CompleteTutorialByCondition& a) { a.tutorialToComplete = step; });
    // The watched node is false at the first check, so the step stays open although its own
    // condition is met.
    RunFrames(3);
    EXPECT_EQ(completions, 0);
    watched->Set(true);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Saved(kStepA));
    // Back to false first, so that the next line is a real change to true and not a repeat.
    watched->Set(false);
    watched->Set(true);
    EXPECT_EQ(completions, 1);  // already completed: left alone
}

TEST_F(ActionByConditionTest, TestConditionalLogsEachCheck) {
    FinishLoading();
    auto* node = Flag("Probe", true);
    auto* test = Action<TesseraFramework::Tutorial::TestConditional>(node);
    // The first check logs a line as well, before the node has changed at all.
    RunFrames(3);
    EXPECT_TRUE(test->lastResult);
    ExpectLog("TEST Condition(Probe) result: True");
    node->Set(false);
    ExpectLog("TEST Condition(Probe) result: False");
}

// The senders, named after their flag's variable name ("StepB" for "TutorialTest:StepB").
TEST_F(ActionByConditionTest, Senders) {
    // Step completes the step during the row; StepEarlierRun has the step's flag saved before the
    // step is built.
    enum class Kind { Condition, ConditionDelayed, Step, StepEarlierRun, Click };
    struct Case {
        const char* name;
        Kind kind;
        bool oneTime;
        bool flagBefore;
        int atStart;        // sent by the end of start-up (three frames)
        // A total that includes what went out at start-up: a step completed in an earlier run has
        // 1 and 1, as the triggers add nothing to it.
        int afterTriggers;  // after two triggers (each trigger a change to true, or a click)
    };
    const Case cases[] = {
        {"condition, one-time", Kind::Condition, true, false, 0, 1},
        {"condition, one-time, flag set", Kind::Condition, true, true, 0, 0},
        {"condition, every change", Kind::Condition, false, true, 0, 2},
        {"condition, 2 s delay, one-time", Kind::ConditionDelayed, true, false, 0, 1},
        {"condition, 2 s delay, every change", Kind::ConditionDelayed, false, false, 0, 2},
        {"step completes", Kind::Step, true, false, 0, 1},
        {"step completed in an earlier run", Kind::StepEarlierRun, true, false, 1, 1},
        {"step completed in an earlier run, flag set", Kind::StepEarlierRun, true, true, 0, 0},
        {"click, one-time", Kind::Click, true, false, 0, 1},
        {"click, every click", Kind::Click, false, false, 0, 2},
        {"click, one-time, flag set", Kind::Click, true, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulateRestart();
        engine::services::AnalyticsLog::Reset();
        FinishLoading();
        // Both flags are set before the components are made, so they are found already set at
        // start-up. kStepB belongs to the sender, kStepA to the step it watches.
        if (c.flagBefore) DuvorOvudoreva::SaveManager::SetPersistentVariable(kStepB, true);
        if (c.kind == Kind::StepEarlierRun) DuvorOvudoreva::SaveManager::SetPersistentVariable(kStepA, true);
        std::function<void()> trigger;
        switch (c.kind) {
            case Kind::Condition:
            case Kind::ConditionDelayed: {
                auto* node = Flag("Node", false);
                Action<TesseraFramework::SendEventByCondition>(
                    node, [&](TesseraFramework::SendEventByCondition& a) {
                        a.eventName = kStepB;
                        // The saved flag holds a sender back only when this is set: the row for
                        // every change starts with the flag set and still sends twice.
                        a.OneTimeEvent = c.oneTime;
                        a.eventDelay = c.kind == Kind::ConditionDelayed ? 2.0f : 0.0f;
                    });
                trigger = [this, node, delayed = c.kind == Kind::ConditionDelayed] {
                    node->Set(true);
                    if (delayed) {
                        EXPECT_TRUE(Sent().size() < 3);
                    }
                    // Makes the next trigger a change to true again. A send that is already
                    // waiting goes out all the same.
                    node->Set(false);
                };
                break;
            }
            case Kind::Step:
            case Kind::StepEarlierRun: {
                auto* step = Step(kStepA, Make<TrueCondition>("Always"));
                Make<TesseraFramework::SendEventByTutorialStep>(
                    "Sender", [&](TesseraFramework::SendEventByTutorialStep& s) {
                        s.eventName = kStepB;
                        s.OneTimeEvent = c.oneTime;
                        s.tutorialStep = step;
                    });
                // Called twice by the test, but the expected total stays at one event.
                trigger = [step] { step->CompleteAction(); };
                break;
            }
            case Kind::Click: {
                auto* button = engine::GameObject::Create("Button")->AddComponent<PlainButton>();
                Make<SendEventByButtonClick>("Sender", [&](SendEventByButtonClick& s) {
                    s.eventName = kStepB;
                    s.OneTimeEvent = c.oneTime;
                    s.targetButton = button;
                });
                trigger = [button] { button->OnButtonClick(); };
                break;
            }
        }
        RunFrames(3);
        EXPECT_EQ(Sent().size(), static_cast<size_t>(c.atStart));
        trigger();
        if (c.kind == Kind::ConditionDelayed) {
            // Half of the 2 second delay: nothing may be sent or saved yet. The second trigger
            // therefore comes while the one-time flag is still unset, and still only one event may
            // go out.
            RunFor(1.0f);
            EXPECT_EQ(Sent().size(), 0u);
            EXPECT_EQ(Saved(kStepB), false);  // the flag waits for the event
        }
        trigger();
        // The first delayed send is due 2 s after its trigger and the second at 3 s; this runs to
        // 3.5 s, past both.
        RunFor(2.5f);
        EXPECT_EQ(Sent(), std::vector<std::string>(c.afterTriggers + (c.kind == Kind::StepEarlierRun ? 0 : 0),
                                                   "StepB"));
        // The flag is saved after a send even for senders that are not one-time.
        EXPECT_EQ(Saved(kStepB), c.flagBefore || c.afterTriggers > 0);
    }
}

// A one-time send whose object is switched off inside the delay never went out: the flag stays
// unset, and the next trigger once the object is back sends it.
TEST_F(ActionByConditionTest, ADelayedSendStoppedWithItsObjectSendsAtTheNextTrigger) {
    FinishLoading();
    auto* node = Flag("Node", false);
    auto* sender =
        Action<TesseraFramework::SendEventByCondition>(node, [](TesseraFramework::SendEventByCondition& a) {
            a.eventName = kStepB;
            a.eventDelay = 2.0f;
        });
    RunFrames(3);
    node->Set(true);
    RunFor(1.0f);
    // One second into the two second delay. The next two seconds pass the moment at which the send
    // was due.
    sender->gameObject()->SetActive(false);
    RunFor(2.0f);
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(Saved(kStepB));
    // Lowered while the object is off, so the check after it returns finds false and sends nothing
    // by itself.
    node->Set(false);
    sender->gameObject()->SetActive(true);
    // The sender needs its three frames again before it listens; a change made earlier would not
    // be seen as one.
    RunFrames(3);
    node->Set(true);
    RunFor(2.5f);
    EXPECT_EQ(Sent(), std::vector<std::string>{"StepB"});
    EXPECT_TRUE(Saved(kStepB));
}

TEST_F(ActionByConditionTest, ASenderWithoutAFlagLogsAnErrorAndSendsNothing) {
    FinishLoading();
    // True from the start, so the condition is already met at the first check and no flip is
    // needed.
    auto* node = Flag("Node", true);
    Action<TesseraFramework::SendEventByCondition>(
        node, [](TesseraFramework::SendEventByCondition& a) { a.eventName = "TutorialTest:Missing"; });
    RunFrames(3);
    EXPECT_TRUE(Sent().empty());
    // The message quotes the full event name, collection included, not just the part that would be
    // logged as the event.
    ExpectLog("No saved flag \"TutorialTest:Missing\"", engine::LogType::Error);
}

}  // namespace
}  // namespace tutorial_test
