/*
 * Drives the one screen overlay through its fade and colour requests and reads the result from the
 * image it tints. The fixture fetches the overlay and its image before the body of each test, so
 * requests go to the manager while checks look at the image colour. Callbacks count themselves in
 * a local, which shows both when a request reports its end and that it does so just once. Frames
 * are stepped by hand, so a check straight after a request sees what happened inside that call.
 */
#include "presentation/windows/ScreenEffectsManager.h"

#include <gtest/gtest.h>

#include "engine/base/Color.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/testing/EngineTest.h"
#include "scenes/InterfaceBuilders.h"

namespace {

class ScreenEffectsManagerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InterfaceBuilders::RegisterTemplates();
        overlay = ScreenEffectsManager::Instance();
        ASSERT_NE(overlay, nullptr);
        image = overlay->overlayImage.get();
        ASSERT_NE(image, nullptr);
    }
    float Alpha() const { return image->color().a; }

    ScreenEffectsManager* overlay = nullptr;
    engine::ui::Image* image = nullptr;
};

TEST_F(ScreenEffectsManagerTest, FirstUseMakesOneOverlayThatOutlivesSceneLoads) {
    engine::SceneManager::Register("A", 0, [] {});
    engine::SceneManager::Register("B", 1, [] {});
    engine::SceneManager::LoadScene("A");
    RunFrames(2);
    EXPECT_EQ(ScreenEffectsManager::Instance(), overlay);
    EXPECT_TRUE(overlay->Initialized);
    EXPECT_TRUE(overlay->gameObject()->activeInHierarchy());
    EXPECT_EQ(engine::GameObject::Find("TempHandler"), nullptr);  // the holder is gone
    engine::SceneManager::LoadScene("B");
    RunFrames(2);
    ASSERT_TRUE(overlay->overlayImage);
    EXPECT_EQ(ScreenEffectsManager::Instance(), overlay);
    EXPECT_EQ(engine::FindObjectsOfType<ScreenEffectsManager>(true).size(), 1u);
}

// Without its image the overlay cannot fade, but nobody may wait for ever: every request calls
// back at once, and the missing image is logged once.
TEST_F(ScreenEffectsManagerTest, WithoutAnImageEveryRequestStillCallsBack) {
    engine::Object::Destroy(image->gameObject());
    // The destruction takes effect in this frame, so overlayImage reads as empty before the
    // requests are made.
    Step();
    ASSERT_FALSE(overlay->overlayImage);
    int called = 0;
    overlay->OverlayFadeTo(1.0f, 0.5f, [&] { ++called; });
    // This request carries a delay of 0.2 s and the one before it a duration of 0.5 s; neither
    // holds the callback back, as all three have arrived before a frame runs.
    overlay->OverlayColorTo(
        engine::Color(1, 1, 1, 1), 0.0f, [&] { ++called; }, 0.2f);
    overlay->OverlayFadeTo(0.0f, 0.0f, [&] { ++called; });
    EXPECT_EQ(called, 3);
    EXPECT_EQ(CountLog("The screen overlay has no image"), 1);
    // One second outlasts these times, so a callback that was also started on a timer would show
    // up as a fourth call.
    RunFor(1.0f);
    EXPECT_EQ(called, 3);
}

TEST_F(ScreenEffectsManagerTest, ZeroOrLessDurationSetsAtOnceAndCallsBack) {
    struct Case {
        bool colour;
        float duration;
    };
    for (Case c : {Case{false, 0.0f}, Case{false, -1.0f}, Case{true, 0.0f}, Case{true, -0.5f}}) {
        SCOPED_TRACE(testing::Message() << (c.colour ? "colour " : "fade ") << c.duration);
        // Starting from transparent black tells the two requests apart: a colour change to white
        // lifts red to 1, a fade moves alpha alone.
        image->SetColor(engine::Color(0, 0, 0, 0));
        int called = 0;
        if (c.colour) {
            overlay->OverlayColorTo(
                engine::Color(1, 1, 1, 1), c.duration, [&] { ++called; }, 0.0f);
            EXPECT_FLOAT_EQ(image->color().r, 1.0f);
        } else {
            overlay->OverlayFadeTo(
                1.0f, c.duration, [&] { ++called; }, 0.0f);
            EXPECT_FLOAT_EQ(image->color().r, 0.0f);  // the colour is left alone
        }
        EXPECT_FLOAT_EQ(Alpha(), 1.0f);
        EXPECT_EQ(called, 1);  // in the same call
        RunFrames(2);
        EXPECT_EQ(called, 1);
    }
}

TEST_F(ScreenEffectsManagerTest, FadesWaitTheirDelayRunOnUnscaledTimeAndCallBackOnce) {
    engine::Time::SetTimeScale(0.0f);  // a paused game still fades
    struct Case {
        bool colour;
    };
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.colour ? "colour" : "fade");
        // Alpha starts at 1 and falls to 0, so a running delay shows as an alpha still at 1.
        image->SetColor(engine::Color(0, 0, 0, 1));
        int called = 0;
        if (c.colour)
            overlay->OverlayColorTo(
                engine::Color(1, 0, 0, 0), 0.5f, [&] { ++called; }, 0.3f);
        else
            overlay->OverlayFadeTo(
                0.0f, 0.5f, [&] { ++called; }, 0.3f);
        RunFor(0.25f);
        EXPECT_FLOAT_EQ(Alpha(), 1.0f);  // still in its delay
        RunFor(0.3f);                    // 0.55 s: half way
        // The 0.3 s delay leaves 0.25 s of a 0.5 s fade, so alpha is near 0.5; the wide band
        // allows for whole frames.
        EXPECT_GT(Alpha(), 0.3f);
        EXPECT_LT(Alpha(), 0.7f);
        EXPECT_EQ(called, 0);
        RunFor(0.3f);  // past 0.8 s
        EXPECT_FLOAT_EQ(Alpha(), 0.0f);
        if (c.colour) {
            EXPECT_FLOAT_EQ(image->color().r, 1.0f);
        }
        EXPECT_EQ(called, 1);
        RunFor(0.5f);
        EXPECT_EQ(called, 1);
    }
}

TEST_F(ScreenEffectsManagerTest, AFadeWithoutCallbackAndAFadeOverARunningOneBothRun) {
    image->SetColor(engine::Color(0, 0, 0, 0));
    overlay->OverlayFadeTo(1.0f, 0.2f);
    // A second fade does not stop the first; the later-started one has the last word.
    int called = 0;
    overlay->OverlayFadeTo(0.5f, 0.4f, [&] { ++called; });
    // Both fades are over after this. The first aimed at 1 in 0.2 s, the second at 0.5 in 0.4 s,
    // so a final 0.5 comes from the one that ended last.
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(Alpha(), 0.5f);
    EXPECT_EQ(called, 1);
}

}  // namespace
