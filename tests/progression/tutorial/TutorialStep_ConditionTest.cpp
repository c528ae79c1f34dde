#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/SaveManager.h"
#include "progression/tutorial/TrueCondition.h"
#include "progression/tutorial/TutorialStep_Condition.h"
#include "tests/progression/tutorial/TutorialFixture.h"

namespace tutorial_test {
namespace {

using DuvorOvudoreva::SaveManager;
using TesseraFramework::Tutorial::TrueCondition;
using TesseraFramework::Tutorial::TutorialStep_Condition;

class TutorialStepTest : public TutorialTest {
protected:
    TutorialStep_Condition* Step(const std::string& name, const char* id,
                                 TesseraFramework::Tutorial::Conditional* inner,
                                 TutorialStep_Condition* required = nullptr) {
        return Make<TutorialStep_Condition>(name, [&](TutorialStep_Condition& s) {
            s.stepID = id;
            s.tutorialCondition = inner;
            s.requiredTutorialStep = required;
        });
    }
};

// Due exactly while not completed, the required step (if any) completed, and the inner node
// true; only evaluations that reach the inner node write the evaluation log.
TEST_F(TutorialStepTest, ResultTable) {
    enum class Required { None, Completed, Open };
    int index = 0;
    for (bool completed : {false, true}) {
        for (Required required : {Required::None, Required::Completed, Required::Open}) {
            for (bool inner : {true, false}) {
                const std::string name = "Step" + std::to_string(index++);
                SaveManager::SetPersistentVariable(kStepB, completed);
                SaveManager::SetPersistentVariable(kRequiredStep, required == Required::Completed);
                TutorialStep_Condition* before = nullptr;
                if (required != Required::None)
                    before = Step(name + "Before", kRequiredStep, Flag("BeforeInner", true));
                auto* step = Step(name, kStepB, Flag("Inner", inner), before);
                step->logEnabled = true;

                ClearLog();
                step->Initialize();
                const bool reachesInner = !completed && required != Required::Open;
                EXPECT_EQ(step->LastResult(), reachesInner && inner) << name;
                EXPECT_EQ(CountLog("LOG TutorialStep"), reachesInner ? 1 : 0) << name;
                if (reachesInner) {
                    ExpectLog("LOG TutorialStep " + name + " , Evaluate[Inner], result: " +
                              (inner ? "True" : "False") + ", logEnabled?: True");
                }
            }
        }
    }
}

// Step A is required by step B, whose inner node is already true: completing A logs, saves,
// clears A, lets B become due within the same call, then tells everyone, and A's own watchers
// read false last.
TEST_F(TutorialStepTest, CompletionCascadeOrder) {
    auto* a = Step("A", kStepA, Flag("InnerA", true));
    auto* b = Step("B", kStepB, Flag("InnerB", true), a);
    RunFrames(1);
    ASSERT_TRUE(a->LastResult());
    ASSERT_FALSE(b->LastResult());

    std::vector<std::string> journal;
    auto flags = [&] {
        return std::string(HasLog("Complete Tutorial Step [TutorialTest:StepA]") ? "logged" : "-") +
               (Saved(kStepA) ? " saved" : " -") + (a->LastResult() ? " A true" : " A false");
    };
    b->OnConditionUpdate +=
        [&] { journal.push_back("B update, B " + std::string(b->LastResult() ? "true" : "false")); };
    a->OnCompleteTutorialStep += [&] { journal.push_back("A step listener: " + flags()); };
    TutorialStep_Condition::OnCompleteAnyTutorialStep += [&] { journal.push_back("any step: " + flags()); };
    a->OnConditionUpdate += [&] { journal.push_back("A update: " + flags()); };

    a->CompleteAction();

    const std::vector<std::string> expected = {
        "B update, B true",
        "A step listener: logged saved A false",
        "any step: logged saved A false",
        "A update: logged saved A false",
    };
    EXPECT_EQ(journal, expected);
    EXPECT_TRUE(b->LastResult());
}

// Each step's watcher completes it as soon as it is due (as the tutorial's completing actions
// do), so completing the head of a chain finishes the chain inside one call.
TEST_F(TutorialStepTest, ChainCompletesWithinOneCall) {
    auto* a = Step("A", kStepA, Flag("InnerA", true));
    auto* b = Step("B", kStepB, Make<TrueCondition>("TrueB"), a);
    auto* c = Step("C", kStepC, Make<TrueCondition>("TrueC"), b);
    RunFrames(1);
    std::vector<std::string> completed;
    for (auto* step : {a, b, c}) {
        step->OnConditionUpdate += [step] {
            step->Initialize();
            if (step->LastResult()) step->CompleteAction();
        };
        step->OnCompleteTutorialStep += [&completed, step] { completed.push_back(step->name()); };
    }
    int anyStep = 0;
    TutorialStep_Condition::OnCompleteAnyTutorialStep += [&] { ++anyStep; };

    a->CompleteAction();

    // Each step logs as it completes; the listeners of a step added after the next step's own
    // subscription run once the rest of the chain has completed inside that raise.
    std::vector<std::string> logged;
    for (const auto& line : LogLines())
        if (line.text.find("Complete Tutorial Step [") != std::string::npos) logged.push_back(line.text);
    EXPECT_EQ(logged, (std::vector<std::string>{"Complete Tutorial Step [TutorialTest:StepA]",
                                                "Complete Tutorial Step [TutorialTest:StepB]",
                                                "Complete Tutorial Step [TutorialTest:StepC]"}));
    EXPECT_EQ(completed, (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(anyStep, 3);
    for (const char* id : {kStepA, kStepB, kStepC}) EXPECT_TRUE(Saved(id)) << id;
    for (auto* step : {a, b, c}) EXPECT_FALSE(step->LastResult()) << step->name();
}

// A completed step reads its saved flag first: after a restart it starts false and silent,
// and stays false whatever its inner node does; the next step is the current one, silently.
TEST_F(TutorialStepTest, CompletedStepStartsFalseAndSilentAfterRestart) {
    auto* a = Step("A", kStepA, Flag("InnerA", true));
    RunFrames(1);
    a->CompleteAction();
    SaveAndRestart();

    auto* innerA = Flag("InnerA", true);
    a = Step("A", kStepA, innerA);
    auto* b = Step("B", kStepB, Flag("InnerB", true), a);
    auto raisesA = CountRaises(a);
    auto raisesB = CountRaises(b);
    int anyStep = 0;
    TutorialStep_Condition::OnCompleteAnyTutorialStep += [&] { ++anyStep; };
    RunFrames(1);

    EXPECT_TRUE(a->Initialized());
    EXPECT_FALSE(a->LastResult());
    EXPECT_TRUE(b->LastResult());
    innerA->Set(false);
    innerA->Set(true);
    EXPECT_FALSE(a->LastResult());
    EXPECT_EQ(*raisesA, 0);
    EXPECT_EQ(*raisesB, 0);
    EXPECT_EQ(anyStep, 0);
    ExpectNoLog("Complete Tutorial Step");
}

TEST_F(TutorialStepTest, FlagAddressedByGuidOrMissing) {
    auto* byGuid = Step("ByGuid", kStepByGuid, Flag("Inner", true));
    byGuid->CompleteAction();
    EXPECT_TRUE(byGuid->IsCompleted());
    EXPECT_TRUE(Saved("TutorialTest:StepByGuid"));

    // An undefined flag cannot hold the completion: the step would play again next time, so
    // the data fault is reported; the events still go out.
    auto* missing = Step("Missing", "TutorialTest:Nope", Flag("Inner", true));
    auto raises = CountRaises(missing);
    int completions = 0;
    missing->OnCompleteTutorialStep += [&] { ++completions; };
    missing->CompleteAction();
    ExpectLog("Tutorial step flag \"TutorialTest:Nope\" is not defined", engine::LogType::Error);
    EXPECT_FALSE(missing->IsCompleted());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(*raises, 1);
}

}  // namespace
}  // namespace tutorial_test
