/*
 * Checks the animator: how it moves between the states of a controller, when it runs state
 * behaviours and how it sends animation events to components. Most tests build a small controller
 * in code, hand it to the fixture's animator and advance time in known steps, so that state names
 * and normalized times can be worked out by hand. State hooks write to a journal shared by all
 * tests, which SetUp empties, and event receivers count or record their calls. The last two tests
 * load controllers from JSON, one valid and a row of broken ones.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/storage/Resources.h"
#include "engine/testing/AssetFolderTest.h"

using engine::GameObject;
using engine::anim::AnimationEvent;
using engine::anim::AnimationEvents;
using engine::anim::Animator;
using engine::anim::AnimatorConditionMode;
using engine::anim::AnimatorController;
using engine::anim::AnimatorControllerParameterType;
using engine::anim::AnimatorStateInfo;
using engine::anim::AnimatorUpdateMode;
using engine::anim::StateMachineBehaviour;
using ::testing::ElementsAre;

namespace {

std::vector<std::string>& Journal() {
    // Static, so the lines outlive a test; SetUp clears them.
    static std::vector<std::string> lines;
    return lines;
}

// Writes its state's enter and exit down, as the popup stack's open and close links listen.
class StateLink : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int) override {
        Journal().push_back("enter " + info.name);
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& info, int) override {
        // to_string writes six decimals and substr keeps the first four characters, so 0.25
        // becomes "0.250000" and then "0.25". The rest is cut off, not rounded.
        Journal().push_back("exit " + info.name + " at " + std::to_string(info.normalizedTime).substr(0, 4));
    }
};

// Records the events it receives. It can also destroy its own object from inside a handler, to
// test that an animator survives this in the middle of a step.
class Receiver : public engine::MonoBehaviour {
public:
    void OnFrame(int32_t frame) { frames.push_back(frame); }
    void OnFinish() {
        ++finished;
        // This destroys the receiver too, so it has to stay the last statement that touches a
        // member.
        if (destroyOnFinish) engine::Object::DestroyImmediate(gameObject());
    }
    std::vector<int32_t> frames;
    int finished = 0;
    bool destroyOnFinish = false;
};

// Closed (looping) --"open"--> Opening (0.5 s) --exit time 1--> Open (looping) --"close"--> Closed
std::shared_ptr<AnimatorController> PopupController() {
    auto c = std::make_shared<AnimatorController>("Popup");
    c->AddParameter("open", AnimatorControllerParameterType::Trigger);
    c->AddParameter("close", AnimatorControllerParameterType::Trigger);
    c->AddParameter("held", AnimatorControllerParameterType::Bool);
    c->AddState("Closed", 1.0f, true);
    c->AddState("Opening", 0.5f, false);
    c->AddState("Open", 1.0f, true);
    c->AddTransition("Closed", "Opening").conditions.push_back({"open", AnimatorConditionMode::If, 0});
    // Taken by reference, because the exit time has to be set on the transition inside the
    // controller and not on a copy.
    auto& done = c->AddTransition("Opening", "Open");
    done.hasExitTime = true;
    done.exitTime = 1.0f;
    auto& back = c->AddTransition("Open", "Closed");
    back.conditions.push_back({"close", AnimatorConditionMode::If, 0});
    // Closed gets no link, so entering or leaving it writes nothing to the journal.
    c->AddStateBehaviour<StateLink>("Opening");
    c->AddStateBehaviour<StateLink>("Open");
    c->Validate();
    return c;
}

class AnimatorTest : public engine::testing::AssetFolderTest {
protected:
    void SetUp() override {
        AssetFolderTest::SetUp();
        // Lines of an earlier test would otherwise show up in this one's expectations.
        Journal().clear();
        go_ = GameObject::Create("Popup");
        animator_ = go_->AddComponent<Animator>();
    }
    std::string State() const { return animator_->GetCurrentAnimatorStateInfo().name; }

    // An "OnFrame" event with its argument, at a time of its state.
    static AnimationEvent OnFrame(float time, int32_t argument) {
        AnimationEvent e;
        e.time = time;
        e.functionName = "OnFrame";
        e.intParameter = argument;
        return e;
    }
    // A one-second looping "Idle" state raising one "OnFrame" event.
    static std::shared_ptr<AnimatorController> LoopWithEvent(float time, int32_t argument) {
        auto c = std::make_shared<AnimatorController>("Avatar");
        c->AddState("Idle", 1.0f, true);
        c->AddEvent("Idle", OnFrame(time, argument));
        return c;
    }

    GameObject* go_ = nullptr;
    Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, TriggerMovesToTheNextStateAtTheNextStepAndIsUsedUp) {
    animator_->SetController(PopupController());
    Step();
    EXPECT_EQ(State(), "Closed");

    animator_->SetTrigger("open");
    EXPECT_EQ(State(), "Closed");  // applied by the animator's step, not at once
    Step();
    EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo().IsName("Opening"));
    // IsName accepts the bare state name as well as the one with its layer in front.
    EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo().IsName("Base Layer.Opening"));
    // The transition consumed the trigger, so a later return to Closed would not open the popup
    // again.
    EXPECT_FALSE(animator_->IsTriggerSet("open"));

    // A trigger nothing listens to in this state stays set until a transition uses it.
    animator_->SetTrigger("close");
    // 0.2 s stays inside the 0.5 s of Opening, whose one transition does not look at "close".
    RunFor(0.2f);
    EXPECT_TRUE(animator_->IsTriggerSet("close"));
    animator_->ResetTrigger("close");
    EXPECT_FALSE(animator_->IsTriggerSet("close"));
}

TEST_F(AnimatorTest, ExitTimeEndsTheStateAtItsLengthAndCarriesTheRestOver) {
    animator_->SetController(PopupController());
    animator_->Play("Opening");
    Step(0.3f);
    EXPECT_EQ(State(), "Opening");
    // 0.3 s of a 0.5 s state is a normalized time of 0.6.
    EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo().normalizedTime, 0.6f);
    Step(0.3f);  // 0.6 s: 0.1 s past the end
    EXPECT_EQ(State(), "Open");
    // The 0.1 s left over is spent in Open, which is one second long, so its normalized time is
    // 0.1 too.
    EXPECT_NEAR(animator_->GetCurrentAnimatorStateInfo().normalizedTime, 0.1f, 1e-5f);
    // The exit is reported at 1.00, the exit time, although the step as a whole ran to 1.2 lengths
    // of Opening.
    EXPECT_THAT(Journal(), ElementsAre("enter Opening", "exit Opening at 1.00", "enter Open"));
}

TEST_F(AnimatorTest, ExitTimeBelowOneWaitsForThatPointOfTheNextLoop) {
    // A looping state with an exit time of 0.5 and a bool: the bool set at 0.7 waits for 1.5.
    auto c = std::make_shared<AnimatorController>("Walk");
    c->AddParameter("stop", AnimatorControllerParameterType::Bool);
    c->AddState("Walk", 1.0f, true);
    c->AddState("Idle", 1.0f, true);
    auto& t = c->AddTransition("Walk", "Idle");
    t.hasExitTime = true;
    t.exitTime = 0.5f;
    t.conditions.push_back({"stop", AnimatorConditionMode::If, 0});
    animator_->SetController(c);
    // Already past the first exit point at 0.5 when the bool is set, so the next chance is 1.5.
    Step(0.7f);
    animator_->SetBool("stop", true);
    Step(0.7f);  // 1.4
    EXPECT_EQ(State(), "Walk");
    Step(0.2f);  // 1.6: left at 1.5, 0.1 s into Idle
    EXPECT_EQ(State(), "Idle");
    EXPECT_NEAR(animator_->GetCurrentAnimatorStateInfo().normalizedTime, 0.1f, 1e-5f);
}

TEST_F(AnimatorTest, PlayOfThePlayingStateGoesOnUnlessATimeIsGiven) {
    animator_->SetController(PopupController());
    animator_->Play("Open");
    Step(0.4f);
    // Without a time the state just goes on: 0.4 + 0.1 gives 0.5.
    animator_->Play("Open");
    Step(0.1f);
    EXPECT_NEAR(animator_->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-5f);
    // An explicit time of 0 does restart the state, so the next step ends at 0.1.
    animator_->Play("Open", 0, 0.0f);
    Step(0.1f);
    EXPECT_NEAR(animator_->GetCurrentAnimatorStateInfo().normalizedTime, 0.1f, 1e-5f);

    // An unknown state logs a warning and leaves the playing one alone.
    animator_->Play("Missing");
    Step();
    EXPECT_EQ(State(), "Open");
    ExpectLog("state 'Missing' could not be found", engine::LogType::Warning);
}

TEST_F(AnimatorTest, StateExitHookRunsWhenTheAnimatorLeavesTheState) {
    animator_->SetController(PopupController());
    animator_->Play("Open");
    Step(0.25f);
    animator_->SetTrigger("close");
    Step(0.25f);
    EXPECT_EQ(State(), "Closed");
    // The trigger is acted on before the second step adds its time, so the exit reads 0.25 and not
    // 0.50.
    EXPECT_THAT(Journal(), ElementsAre("enter Open", "exit Open at 0.25"));
    // Opening and Open have a behaviour each, and both are counted although Opening was never
    // played.
    EXPECT_EQ(animator_->GetBehaviours<StateLink>().size(), 2u);
}

TEST_F(AnimatorTest, ReEnablingStartsAgainFromTheDefaultState) {
    animator_->SetController(PopupController());
    animator_->Play("Open");
    animator_->SetTrigger("close");
    animator_->SetBool("held", true);
    // Switching the object off drops the state asked for and the parameter values, so the animator
    // comes back in Closed with "held" at its default.
    go_->SetActive(false);
    go_->SetActive(true);
    Step();
    EXPECT_EQ(State(), "Closed");
    EXPECT_FALSE(animator_->GetBool("held"));
    // Disabled, it does not move.
    const float before = animator_->GetCurrentAnimatorStateInfo().normalizedTime;
    animator_->SetEnabled(false);
    Step(0.5f);
    EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo().normalizedTime, before);
}

TEST_F(AnimatorTest, UnscaledModeMovesWhileTheGameIsPaused) {
    animator_->SetController(PopupController());
    auto* other = GameObject::Create("Other")->AddComponent<Animator>();
    other->SetController(PopupController());
    animator_->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    animator_->Play("Opening");
    other->Play("Opening");
    // Scaled time stands still from here, so the 0.6 s below count for the unscaled animator
    // alone. That is enough to pass the 0.5 s of Opening.
    engine::Time::SetTimeScale(0.0f);
    RunFor(0.6f);
    EXPECT_EQ(State(), "Open");
    EXPECT_TRUE(other->GetCurrentAnimatorStateInfo().IsName("Opening"));
}

TEST_F(AnimatorTest, AnimationEventsCallTheNamedHandlerOnEveryLoopWithTheirArgument) {
    // Ties the function name used in the events to a member function of one component type.
    AnimationEvents::Register("OnFrame", &Receiver::OnFrame);
    auto* receiver = go_->AddComponent<Receiver>();
    auto c = LoopWithEvent(0.25f, 3);
    c->AddEvent("Idle", OnFrame(0.0f, 0));
    animator_->SetController(c);
    RunFor(1.3f);
    // 1.3 s pass the marks at 0, 0.25, 1.0 and 1.25. They come in order of time, although the mark
    // at 0 was added last, and the one at 0 is raised on the first loop too.
    EXPECT_THAT(receiver->frames, ElementsAre(0, 3, 0, 3));
}

// A second component type with a handler of the same name, registered partway through a test.
class Tally : public engine::MonoBehaviour {
public:
    void OnFrame(int32_t) { ++count; }
    int count = 0;
};

// An animator keeps what its events were sent to: a receiver added or removed since, or a handler
// registered since, is reached (or not) by the next event as by the first.
TEST_F(AnimatorTest, EventsReachTheReceiversAndHandlersOfTheMomentTheyAreSent) {
    AnimationEvents::Register("OnFrame", &Receiver::OnFrame);
    auto c = LoopWithEvent(0.5f, 7);
    auto* first = go_->AddComponent<Receiver>();
    auto* tally = go_->AddComponent<Tally>();
    animator_->SetController(c);
    // Passes the mark at 0.5, with the first receiver alone to hear it.
    RunFor(0.75f);
    auto* second = go_->AddComponent<Receiver>();
    // Runs to 1.75 and passes 1.5, which now reaches both receivers.
    RunFor(1.0f);
    EXPECT_THAT(first->frames, ElementsAre(7, 7));
    EXPECT_THAT(second->frames, ElementsAre(7));
    // The pointer is dead after this, so the first receiver's frames are compared before it.
    engine::Object::DestroyImmediate(first);
    // Adds Tally next to Receiver under the same name and does not replace it: the mark at 2.5
    // reaches both the second receiver and the tally.
    AnimationEvents::Register("OnFrame", &Tally::OnFrame);
    RunFor(1.0f);
    EXPECT_THAT(second->frames, ElementsAre(7, 7));
    EXPECT_EQ(tally->count, 1);
}

// One step over many loops raises the marks of its last 17 loops only, and so does one whose clock
// is far past the loops a float counts one by one (2^24): it ends, and the next step goes on.
TEST_F(AnimatorTest, AStepOverManyLoopsRaisesTheLastLoopsMarksEvenOnAHugeClock) {
    AnimationEvents::Register("OnFrame", &Receiver::OnFrame);
    auto* receiver = go_->AddComponent<Receiver>();
    auto c = LoopWithEvent(0.5f, 1);
    animator_->SetController(c);
    animator_->Advance(100.25f);  // loops 84 to 100: the marks at 84.5 .. 99.5
    // Seventeen loops are looked at, but the clock stops at 100.25, before loop 100's mark at
    // 100.5, which leaves 16.
    EXPECT_EQ(receiver->frames.size(), 16u);
    receiver->frames.clear();
    // Around 3.0e7 neighbouring floats are 2 apart, so a loop counter kept as a float and raised
    // by 1 could stand still for ever. The call has to return and raise the usual 17.
    animator_->Advance(3.0e7f);
    EXPECT_EQ(receiver->frames.size(), 17u);
    animator_->Advance(0.5f);
    EXPECT_EQ(State(), "Idle");
}

// The state's marks are read as they stand at each step: one added ahead of the next mark while
// the animator walks the state is raised, and a state played again from a time raises the marks
// after it again.
TEST_F(AnimatorTest, EventsAddedWhilePlayingOrPlayedAgainAreRaised) {
    AnimationEvents::Register("OnFrame", &Receiver::OnFrame);
    auto* receiver = go_->AddComponent<Receiver>();
    auto c = LoopWithEvent(0.75f, 2);
    animator_->SetController(c);
    RunFor(0.25f);
    // Placed between the clock at 0.25 and the existing mark at 0.75, so it is the next one due.
    c->AddEvent("Idle", OnFrame(0.5f, 1));
    RunFor(0.625f);  // to 0.875
    EXPECT_THAT(receiver->frames, ElementsAre(1, 2));
    // Goes back to 0.625, which lies after the mark at 0.5 and before the one at 0.75. Running on
    // to 0.875 therefore raises the 2 again but not the 1.
    animator_->Play("Idle", 0, 0.625f);
    RunFor(0.25f);
    EXPECT_THAT(receiver->frames, ElementsAre(1, 2, 2));
}

TEST_F(AnimatorTest, EventWithoutReceiverIsAnErrorAndAHandlerMayDestroyTheObject) {
    AnimationEvents::Register("OnFinish", &Receiver::OnFinish);
    auto c = std::make_shared<AnimatorController>("Box");
    c->AddState("Arrive", 0.5f, false);
    c->AddState("Wait", 1.0f, true);
    // Both events sit at the very end of a state that does not loop, where the exit transition
    // also leaves it. They have to be raised before the animator moves on to Wait.
    c->AddEvent("Arrive", 0.5f, "OnFinish");
    c->AddEvent("Arrive", 0.5f, "Nobody");
    auto& t = c->AddTransition("Arrive", "Wait");
    t.hasExitTime = true;
    animator_->SetController(c);
    // Added after the controller was set and still found when the event is sent.
    auto* receiver = go_->AddComponent<Receiver>();
    RunFor(0.6f);
    EXPECT_EQ(receiver->finished, 1);  // once: the state does not loop
    ExpectLog("Animation event 'Nobody' of state 'Arrive' has no receiver on 'Popup'",
              engine::LogType::Error);

    // A handler that destroys the animated object at once ends the step cleanly.
    auto* go = GameObject::Create("Doomed");
    auto* a = go->AddComponent<Animator>();
    go->AddComponent<Receiver>()->destroyOnFinish = true;
    a->SetController(c);
    RunFor(0.6f);
    // The handler destroyed the object, so go and a are dead pointers here and the object is
    // looked up by name instead.
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
}

// Takes the next component of its object away, or registers its handler again, while the event
// that called it is still being sent.
class Meddler : public engine::MonoBehaviour {
public:
    void OnHit() {
        ++hits;
        // exchange() empties the field before the component is destroyed, so a second event does
        // not destroy it again.
        if (victim != nullptr) engine::Object::DestroyImmediate(std::exchange(victim, nullptr));
        // Replaces the registered handler while that same handler is still running.
        if (reRegister) AnimationEvents::Register("OnHit", &Meddler::OnHit);
    }
    int hits = 0;
    Meddler* victim = nullptr;
    bool reRegister = false;
};

TEST_F(AnimatorTest, AHandlerMayRemoveALaterReceiverOrRegisterAgainWhileItsEventIsSent) {
    AnimationEvents::Register("OnHit", &Meddler::OnHit);
    AnimationEvent hit;
    // Sent by hand through Send(), so neither a controller nor a time is needed.
    hit.functionName = "OnHit";
    auto* first = go_->AddComponent<Meddler>();
    auto* second = go_->AddComponent<Meddler>();
    auto* third = go_->AddComponent<Meddler>();
    first->victim = second;    // gone before its turn: skipped
    first->reRegister = true;  // replaces the call that is running
    // Send() returns how many receivers were called: the first and the third, since the second was
    // destroyed by the first.
    EXPECT_EQ(AnimationEvents::Send(go_, hit), 2);
    EXPECT_EQ(first->hits, 1);
    EXPECT_EQ(third->hits, 1);
    // The victim is already cleared, so this time nothing is removed and the same two components
    // answer.
    EXPECT_EQ(AnimationEvents::Send(go_, hit), 2);  // the new registration answers
    EXPECT_EQ(third->hits, 2);
}

TEST_F(AnimatorTest, ParametersOfAnotherTypeOrMissingAreWarningsAndChangeNothing) {
    animator_->SetController(PopupController());
    // If this set the trigger in spite of the warning, the next step would move Closed to Opening.
    animator_->SetBool("open", true);
    animator_->SetTrigger("nothing");
    Step();
    EXPECT_EQ(State(), "Closed");
    ExpectLog("parameter 'open' is a Trigger, not a Bool", engine::LogType::Warning);
    ExpectLog("Parameter 'nothing' does not exist.", engine::LogType::Warning);
    // The hash of a name works in place of the name. It also shows that the refused calls left the
    // trigger usable.
    animator_->SetTrigger(Animator::StringToHash("open"));
    Step();
    EXPECT_EQ(State(), "Opening");
}

TEST_F(AnimatorTest, ControllerLoadsFromDataWithItsBehavioursAndEvents) {
    // Has to come before the load, because the JSON names its behaviours as text and an
    // unregistered name makes the load fail.
    StateMachineBehaviour::Register<StateLink>("StateLink");
    // The default state is the second one listed, so it cannot be picked by order alone. "Greater"
    // with a threshold of 2 is strict: the default count of 2 stays in "close" and a count of 3
    // leaves it.
    WriteAsset("Animators/Popup.json", R"({
        "defaultState": "close",
        "parameters": [{"name": "count", "type": "Int", "default": 2}],
        "states": [
            {"name": "open", "length": 0.5, "behaviours": ["StateLink"]},
            {"name": "close", "length": 0.5, "loop": true,
             "events": [{"time": 0.1, "function": "OnFrame", "int": 7}]}
        ],
        "transitions": [
            {"from": "close", "to": "open", "conditions": [{"parameter": "count", "mode": "Greater", "threshold": 2}]},
            {"from": "open", "to": "close", "hasExitTime": true, "exitTime": 1}
        ]})");
    // Loaded without the file ending; the controller takes its name from the last part of the
    // path.
    auto c = engine::Resources::Load<AnimatorController>("Animators/Popup");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), "Popup");
    AnimationEvents::Register("OnFrame", &Receiver::OnFrame);
    auto* receiver = go_->AddComponent<Receiver>();
    animator_->SetController(c);
    // Passes the event at 0.1 but stays within the first loop, so the handler is called once.
    Step(0.2f);
    EXPECT_EQ(State(), "close");
    EXPECT_EQ(animator_->GetInteger("count"), 2);
    EXPECT_THAT(receiver->frames, ElementsAre(7));
    animator_->SetInteger("count", 3);
    Step(0.1f);
    EXPECT_EQ(State(), "open");
    // The way back depends on the exit time alone, not on the count. At 0 the count also keeps the
    // animator in "close" once it has returned.
    animator_->SetInteger("count", 0);
    Step(0.5f);
    EXPECT_EQ(State(), "close");
    // "close" has no behaviour in the data, so just the visit to "open" is written down.
    EXPECT_THAT(Journal(), ElementsAre("enter open", "exit open at 1.00"));
}

TEST_F(AnimatorTest, ControllerDataThatIsWrongIsLoggedAndGivesNothing) {
    struct Case {
        const char* json;
        const char* complaint;
    };
    // Each row gives broken data and a piece of the error text it must cause. The last row is not
    // valid JSON and has an empty text, which find() matches in any line, so there any logged
    // error will do.
    const Case cases[] = {
        {R"({"states": []})", "has no states"},
        {R"({"states": [{"name": "a"}, {"name": "a"}]})", "state 'a' is defined twice"},
        {R"({"parameters": [{"name": "p", "type": "Double"}], "states": [{"name": "a"}]})",
         "unknown parameter type 'Double'"},
        {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b"}]})",
         "leads to no state 'b'"},
        {R"({"parameters": [{"name": "p", "type": "Trigger"}], "states": [{"name": "a"}],
             "transitions": [{"from": "a", "to": "a", "conditions": [{"parameter": "p", "mode": "Greater"}]}]})",
         "with a mode its type has not"},
        {R"({"states": [{"name": "a", "behaviours": ["Unknown"]}]})",
         "no state behaviour is registered as 'Unknown'"},
        {R"({"states": [{"name": "a", "length": -1}]})", "length of zero or more"},
        {R"({"states": [{"name": "a"}]} trailing)", ""},
    };
    int i = 0;
    for (const auto& c : cases) {
        // A path of its own for each case, so no load can pick up the data of another.
        const std::string path = "Animators/Bad" + std::to_string(i++);
        WriteAsset(path + ".json", c.json);
        // Without this an error left by an earlier case could satisfy the search below.
        ClearLog();
        // A faulty controller comes back as null and not as a half-built one.
        EXPECT_EQ(engine::Resources::Load<AnimatorController>(path), nullptr) << c.json;
        bool found = false;
        for (const auto& line : LogLines())
            if (line.type == engine::LogType::Error && line.text.find(c.complaint) != std::string::npos)
                found = true;
        EXPECT_TRUE(found) << "no error saying \"" << c.complaint << "\" for " << c.json;
    }
}

}  // namespace
