/*
 * Sends animation events to a handler by function name, as an animator would, and records which
 * wired listeners run. Start and finish marks go to their own events, while a named mark is looked
 * up in a table built from eventNames. The table is built on the first lookup, so rows can still
 * be added until then.
 */
#include "presentation/windows/AnimationEventHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/base/Exceptions.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"

namespace {

class AnimationEventHandlerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        handler = engine::GameObject::Create("Chest")->AddComponent<AnimationEventHandler>();
        handler->onStartAnimationEvent.AddListener([this] { calls.push_back("start"); });
        handler->onFinishAnimationEvent.AddListener([this] { calls.push_back("finish"); });
        for (const char* name : {"Open", "Sparkle"}) {
            handler->eventNames.push_back({name, {}});
        }
        // Listeners are attached once both rows are in, so they go on the elements that stay in
        // the vector and not on temporaries.
        handler->eventNames[0].eventCall.AddListener([this] { calls.push_back("open"); });
        handler->eventNames[1].eventCall.AddListener([this] { calls.push_back("sparkle"); });
    }
    // What the animator sends when it passes a mark.
    int Mark(const std::string& function, const std::string& argument = {}) {
        engine::anim::AnimationEvent e;
        e.functionName = function;
        e.stringParameter = argument;
        return engine::anim::AnimationEvents::Send(handler->gameObject(), e);
    }

    AnimationEventHandler* handler = nullptr;
    std::vector<std::string> calls;
};

TEST_F(AnimationEventHandlerTest, AnimationMarksReachTheWiredEvents) {
    EXPECT_EQ(Mark("OnStartAnimation"), 1);
    EXPECT_EQ(Mark("OnAnimationEventByName", "Sparkle"), 1);
    EXPECT_EQ(Mark("OnAnimationEventByName", "Open"), 1);
    EXPECT_EQ(Mark("OnFinishAnimation"), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "sparkle", "open", "finish"}));
    EXPECT_EQ(handler->DictionaryEventNames.size(), 2u);
}

TEST_F(AnimationEventHandlerTest, AnUnknownNameIsAMissingKey) {
    // Called directly and not through Mark, so the exception comes straight to the test.
    EXPECT_THROW(handler->OnAnimationEventByName("Close"), engine::KeyNotFoundException);
    EXPECT_TRUE(calls.empty());
}

TEST_F(AnimationEventHandlerTest, ANameListedTwiceIsReportedWhenTheTableIsBuilt) {
    handler->eventNames.push_back({"Open", {}});
    // The asked name is valid, yet the call fails, because the duplicate is met while the table is
    // being built and before a listener can run.
    EXPECT_THROW(handler->OnAnimationEventByName("Open"), engine::ArgumentException);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
