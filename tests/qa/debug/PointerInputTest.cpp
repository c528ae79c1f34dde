/*
 * Exercises the on-screen touch overlay by feeding finger events into the input system and
 * stepping frames. Touches become markers, one per finger id, each with a dot, a cross and a
 * coordinate label, and a lifted finger's marker fades out. The overlay is reached through a
 * shared instance that exists once it has been built and has run a frame, and it is switched by a
 * static call or by typed codes. Input that is fed takes effect at the next Step, so checks come
 * after one.
 */
#include "qa/debug/PointerInput.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/storage/Settings.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/LineGraphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "qa/codes/PasswordController.h"
#include "scenes/QaBuilders.h"

namespace {

using DuvorOvudoreva::Cheats::PointerInput;
using DuvorOvudoreva::Cheats::TouchPoint;
using engine::Vector2;
using engine::input::Input;

class PointerInputTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must come before the build, which returns null while the QA tools are off.
        engine::Settings::Set("qa.enabled", true);
        ASSERT_NE(QaBuilders::BuildTouchOverlay(), nullptr);
        Step();  // its first frame: it registers and hides itself
    }
    PointerInput* Overlay() const { return PointerInput::Instance.get(); }
    static bool SameColor(engine::Color a, engine::Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    }
};

TEST_F(PointerInputTest, AFingerAtTheCentreGetsADotACrossThroughTheWholeScreenAndItsCoordinates) {
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_FALSE(PointerInput::IsShown());
    PointerInput::SetActive(true, true);
    // Half of the 1080 x 1920 screen. Marker positions and labels count from the centre, so this
    // touch reads as 0 by 0.
    Input::FeedTouchBegin(0, {540, 960});
    Step();
    TouchPoint* marker = Overlay()->MarkerOf(0);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Text->text(), "0 X 0");
    EXPECT_TRUE(marker->Line->enabled());
    const auto& p = marker->Line->points();
    // The points are taken in pairs: the first two span the screen's width, the last two its
    // height, 540 and 960 to either side.
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0], Vector2(540, 0));
    EXPECT_EQ(p[1], Vector2(-540, 0));
    EXPECT_EQ(p[2], Vector2(0, 960));
    EXPECT_EQ(p[3], Vector2(0, -960));
    EXPECT_EQ(marker->Pointer->anchoredPosition(), Vector2(0, 0));

    Input::FeedTouchMove(0, {663.46f, 950});
    Step();
    // 663.46 - 540 = 123.46, shown rounded to one decimal; 950 - 960 = -10, shown without one.
    EXPECT_EQ(marker->Text->text(), "123.5 X -10");

    // The markers alone: no cross, no label.
    PointerInput::SetActive(true, false);
    Step();
    EXPECT_FALSE(marker->Line->enabled());
    EXPECT_FALSE(marker->Text->gameObject()->activeSelf());
    EXPECT_FALSE(Overlay()->txtFps->gameObject()->activeSelf());
}

// The same marker serves its finger id again, so a new touch has to cancel a running fade and
// restore full opacity in a single frame.
TEST_F(PointerInputTest, ALiftedFingerFadesAndComesBackWholeAtOnce) {
    PointerInput::SetActive(true, true);
    Input::FeedTouchBegin(3, {100, 100});
    Step();
    TouchPoint* marker = Overlay()->MarkerOf(3);
    Input::FeedTouchEnd(3);
    Step();
    Step();
    EXPECT_FALSE(marker->visible);
    EXPECT_TRUE(marker->fading());
    Step();
    EXPECT_LT(marker->alpha(), 1.0f);
    EXPECT_GT(marker->alpha(), 0.0f);
    Input::FeedTouchBegin(3, {120, 100});
    Step();
    EXPECT_TRUE(marker->visible);
    EXPECT_FLOAT_EQ(marker->alpha(), 1.0f);
    EXPECT_FALSE(marker->fading());
    // Lifted for good: gone in about a sixth of a second of game time.
    Input::FeedTouchEnd(3);
    // Fifteen frames at 60 a second are 0.25 s, comfortably past the fade.
    for (int i = 0; i < 15; ++i) Step();
    EXPECT_FLOAT_EQ(marker->alpha(), 0.0f);
    EXPECT_FALSE(marker->fading());
}

// The finger id picks the palette entry, not the order of arrival. Id 10 gets the same black as id
// 0.
TEST_F(PointerInputTest, MarkersAreMadePerFingerIdWithTheirPaletteColour) {
    PointerInput::SetActive(true, true);
    Input::FeedTouchBegin(5, {10, 10});
    Input::FeedTouchBegin(7, {20, 20});
    Step();
    EXPECT_EQ(Overlay()->Lines.size(), 2u) << "only the fingers that touched";
    EXPECT_TRUE(SameColor(Overlay()->MarkerOf(5)->Line->color(), PointerInput::crossColors[5]));
    EXPECT_TRUE(SameColor(Overlay()->MarkerOf(7)->Line->color(), engine::Color(1, 0, 0, 1)));
    Input::FeedTouchEnd(5);
    Input::FeedTouchEnd(7);
    Step();
    for (int id : {0, 1, 10}) Input::FeedTouchBegin(id, {30, 30});
    Step();
    EXPECT_TRUE(SameColor(Overlay()->MarkerOf(0)->Line->color(), engine::Color(0, 0, 0, 1)));
    EXPECT_TRUE(SameColor(Overlay()->MarkerOf(1)->Line->color(), engine::Color(0, 0, 1, 1)));
    EXPECT_TRUE(SameColor(Overlay()->MarkerOf(10)->Line->color(), engine::Color(0, 0, 0, 1)));
}

TEST_F(PointerInputTest, TheRateChangesAtMostFourTimesASecondOfRealTime) {
    PointerInput::SetActive(true, true);
    std::set<std::string> seen;
    std::string last;
    int changes = 0;
    engine::Time::SetTimeScale(0.25f);  // slowed game time does not change the count
    for (int i = 0; i < 120; ++i) {
        Step();
        const std::string text = Overlay()->txtFps->text();
        // The remembered text starts empty, so the first line shown counts as a change too. That
        // makes the limit 2 × 4 + 1 = 9.
        if (text != last) ++changes;
        last = text;
    }
    EXPECT_EQ(last.substr(0, 18), "1080 x 1920 @ 60Hz");
    EXPECT_EQ(last.substr(last.size() - 4), " FPS");
    EXPECT_LE(changes, 9) << "two seconds, at most four new rates a second (and the first line)";
    // One decimal, at least one digit before the point.
    EXPECT_TRUE(std::regex_match(last, std::regex(R"(1080 x 1920 @ 60Hz \d+\.\d FPS)"))) << last;
}

// A code turns the overlay on, and the same code given again turns it off. Mind the flag:
// OnlyPointers is true after the pointer-and-cross code and false after the plain pointer code.
TEST_F(PointerInputTest, TheTwoCodesToggleTheOverlayAndACallBeforeItRegistersOnlyLogs) {
    engine::Settings::Set("qa.codes.pointer", "ñPlumVineRows");
    engine::Settings::Set("qa.codes.pointerAndCross", "ñPlumKitesVineRows");
    auto* codes =
        engine::GameObject::Create("Codes")->AddComponent<DuvorOvudoreva::Cheats::PasswordController>();
    codes->CheckLocalCheats("ñPlumKitesVineRows");
    EXPECT_TRUE(PointerInput::IsShown());
    EXPECT_TRUE(Overlay()->OnlyPointers);
    codes->CheckLocalCheats("ñPlumKitesVineRows");
    EXPECT_FALSE(PointerInput::IsShown());
    codes->CheckLocalCheats("ñPlumVineRows");
    EXPECT_TRUE(PointerInput::IsShown());
    EXPECT_FALSE(Overlay()->OnlyPointers);

    // Destroyed at once instead of at the end of the frame, so the next call already finds no
    // registered overlay.
    engine::Object::DestroyImmediate(Overlay()->gameObject());
    PointerInput::SetActive(true, true);
    ExpectLog("not registered");
}

TEST_F(PointerInputTest, NoOverlayWithoutTheQaTools) {
    // SetUp built an overlay with the tools on; this second build is the one that must be refused.
    engine::Settings::Set("qa.enabled", false);
    EXPECT_EQ(QaBuilders::BuildTouchOverlay(), nullptr);
}

}  // namespace
