/*
 * Checks input state frame by frame. The tests queue raw events with the Feed calls, run frames
 * with Step or RunFor, then read keys, touches and the simulated mouse back through the same
 * static Input interface. A fed event shows only after the next Step, so the number of Step calls
 * between a feed and a check is part of what is tested: adding or dropping one shifts the phase
 * that the check sees.
 */
#include "engine/input/Input.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/testing/EngineTest.h"

using engine::GameObject;
using engine::Vector2;
using engine::input::Input;
using engine::input::KeyCode;
using engine::input::TouchPhase;

namespace {

class InputTest : public engine::testing::EngineTest {};

TEST_F(InputTest, AKeyPressIsDownOneFrameAndUpTheNextAndNothingChangesBeforeTheInputStage) {
    // One press feed spans two frames: down and held after the first Step, up and no longer held
    // after the second. After the third the up flag has gone as well.
    Input::FeedKeyPress(KeyCode::Escape);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));  // fed, not yet applied
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));

    // No up is fed, so after two frames the key is still held while its down flag has already
    // passed.
    Input::FeedKeyDown(KeyCode::A);
    Step();
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::A));  // held
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_EQ(engine::input::KeyName(KeyCode::F5), "F5");
    EXPECT_EQ(engine::input::KeyName(KeyCode::Alpha3), "Alpha3");
}

// Three readers of the back key, in no set order: whoever acts first consumes it.
class BackReader : public engine::MonoBehaviour {
public:
    // Static because the three components share one tally. It outlives a single test, so the test
    // resets both counters before it creates the readers.
    static inline std::vector<std::string> acted;
    static inline int sawConsumed = 0;

protected:
    void Update() override {
        // Consuming hides the press from GetKeyDown for the readers that run later in the frame,
        // and they fall into the second branch. With three readers, one press gives one entry in
        // acted and a sawConsumed of 2.
        if (Input::GetKeyDown(KeyCode::Escape)) {
            Input::ConsumeKey(KeyCode::Escape);
            acted.push_back(name());
        } else if (Input::IsKeyConsumed(KeyCode::Escape)) {
            ++sawConsumed;
        }
    }
};

TEST_F(InputTest, OnePressOfTheBackKeyDoesOneThing) {
    BackReader::acted.clear();
    BackReader::sawConsumed = 0;
    for (const char* n : {"windows", "popups", "widget"}) GameObject::Create(n)->AddComponent<BackReader>();
    Step();
    Input::FeedKeyPress(KeyCode::Escape);
    Step();
    EXPECT_EQ(BackReader::acted.size(), 1u);
    EXPECT_EQ(BackReader::sawConsumed, 2);
    // This frame carries the release of the first press, so the next feed counts as a new down and
    // not as a key still held.
    Step();
    Input::FeedKeyPress(KeyCode::Escape);  // the next press is fresh
    Step();
    EXPECT_EQ(BackReader::acted.size(), 2u);
    EXPECT_FALSE(Input::IsKeyConsumed(KeyCode::Escape) && Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesOneChangePerFrame) {
    Input::FeedTouchBegin(3, {100, 200});
    Input::FeedTouchMove(3, {130, 240});  // waits: the touch only begins this frame
    Input::FeedTouchEnd(3);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // GetTouch takes an index into the current list, while 3 is the id given by the feeder; the
    // two are unrelated.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));
    Step();
    // The move and the end are two changes of another kind: both apply now.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // From (100, 200) to (130, 240) the delta is (30, 40), while rawPosition stays where the touch
    // began.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, 40));
    EXPECT_EQ(Input::GetTouch(0).rawPosition, Vector2(100, 200));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);

    Input::FeedTouchBegin(1, {10, 10});
    Step();
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::FeedTouchMove(1, {15, 10});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 0));
}

TEST_F(InputTest, BadTouchFeedsAndReadsAreRefused) {
    Input::FeedTouchBegin(0, {1, 1});
    // Refused at the feed itself, before any Step, because finger 0 already has a begin waiting.
    EXPECT_THROW(Input::FeedTouchBegin(0, {2, 2}), engine::ArgumentException);
    Step();
    EXPECT_THROW(Input::GetTouch(1), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(Input::GetTouch(-1), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(Input::GetMouseButton(9), engine::ArgumentOutOfRangeException);
    Input::FeedTouchEnd(42);  // never began: ignored
    Input::FeedTouchEnd(0);
    Step();
    Input::FeedTouchBegin(0, {2, 2});  // may begin again once ended
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(InputTest, TheFirstTouchDrivesTheMouseAsOnAPhone) {
    Input::FeedTouchBegin(5, {300, 400});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), engine::Vector3(300, 400, 0));
    Input::FeedTouchBegin(6, {900, 900});  // a second finger does not take over
    Input::FeedTouchMove(5, {310, 420});
    Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), engine::Vector3(310, 420, 0));
    // Finger 6 is still down here, but the button follows finger 5 and goes up with it.
    Input::FeedTouchEnd(5);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    Input::SetSimulateMouseWithTouches(false);
    Input::FeedTouchBegin(7, {1, 1});
    Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, QuickTapsOnOneSpotCountUp) {
    for (int i = 0; i < 2; ++i) {
        Input::FeedTouchBegin(0, {50, 50});
        Step();
        Input::FeedTouchEnd(0);
        Step();
    }
    // The last Step leaves the second tap in its Ended frame, so it can still be read at index 0.
    // The second of waiting that follows breaks the run, and the next tap counts from 1.
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    RunFor(1.0f);
    Input::FeedTouchBegin(0, {50, 50});
    Step();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

}  // namespace
