#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlBackend.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/PlayerView.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "scenes/GameScenes.h"

namespace {

using engine::PlayerPrefs;
using engine::Rect;
using engine::SceneManager;
using engine::Vector2;
using engine::services::AnalyticsLog;
using engine::testing::Drawn;
using engine::testing::PlayerView;
using engine::testing::TextMatch;
using ::testing::IsSupersetOf;

// How far a label's pixels range in brightness over its text: the ink against the ground it is
// drawn on. White on white shows nothing at all (0); ink on paper is well over half.
float InkContrast(const engine::SdlBackend& sdl, const Drawn& label) {
    float lo = 1.0f;
    float hi = 0.0f;
    const int x0 = std::max(0, static_cast<int>(label.rect.xMin()));
    const int x1 = std::min(sdl.width(), static_cast<int>(label.rect.xMax()));
    const int y0 = std::max(0, static_cast<int>(label.rect.yMin()));
    const int y1 = std::min(sdl.height(), static_cast<int>(label.rect.yMax()));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const engine::Color32 p = sdl.PixelAt(x, sdl.height() - 1 - y);  // counted from the top
            const float l = (0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b) / 255.0f;
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
    return hi - lo;
}

// The consent scene as a new player meets it in the default window, drawn off-screen by SDL:
// nobody answers it from the settings, and the test sees, reads and taps only what is drawn.
class ConsentPlayTest : public engine::testing::EngineTest {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    void SetUp() override {
        EngineTest::SetUp();
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::Screen::SetResolution(kWidth, kHeight);
        sdl = engine::SdlBackend::Offscreen(kWidth, kHeight);
        ASSERT_NE(sdl, nullptr);
        engine::Graphics::SetBackend(sdl);
        view.emplace();
        GameScenes::Register({.answerConsentFromSettings = false});
        SceneManager::LoadScene(GameScenes::ConsentIndex);
    }

    void TearDown() override {
        view.reset();
        sdl.reset();
        EngineTest::TearDown();
    }

    // Runs until `text` is drawn (and readable) on the screen.
    bool RunUntilShown(const std::string& text, float seconds = 5.0f) {
        return RunUntil([&] { return !view->FindText(text).empty(); }, seconds);
    }

    // Fails unless the label showing `text` stands out from what it is drawn on.
    void ExpectReadable(const std::string& text, TextMatch match = TextMatch::Exact) {
        const auto labels = view->FindText(text, match);
        ASSERT_FALSE(labels.empty()) << "\"" << text << "\" is not drawn";
        EXPECT_GT(InkContrast(*sdl, labels.front()), 0.4f) << "\"" << text << "\" does not stand out";
    }

    // The age the gate's label shows, if it shows a number.
    std::optional<int> AgeShown() const {
        for (const Drawn& label : view->Labels())
            if (!label.text.empty() && std::all_of(label.text.begin(), label.text.end(),
                                                   [](unsigned char c) { return std::isdigit(c) != 0; }))
                return std::stoi(label.text);
        return std::nullopt;
    }

    // As a player does: the finger takes the handle and moves it right, a little each frame, until
    // the number shown is the age; then it lets go. False if the number never gets there.
    bool SlideToAge(Vector2 handle, const Rect& track, int age) {
        engine::input::Input::FeedTouchBegin(0, handle);
        Step();
        bool reached = false;
        for (Vector2 at = handle; at.x < track.xMax() && !reached; at.x += 2.0f) {
            engine::input::Input::FeedTouchMove(0, at);
            Step();
            reached = AgeShown() == age;
        }
        engine::input::Input::FeedTouchEnd(0);
        Step();
        return reached;
    }

    // Pictures of the steps, into the folder named by SUNNYACRE_TEST_PICTURES when it is set.
    void Picture(const std::string& step) const {
        if (const char* folder = ::getenv("SUNNYACRE_TEST_PICTURES"))
            view->SavePng(std::string(folder) + "/consent-" + step + ".png");
    }

    std::shared_ptr<engine::SdlBackend> sdl;
    std::optional<PlayerView> view;
};

TEST_F(ConsentPlayTest, APlayerAnswersThePanelAndTheAgeGateByTapsAndADragAndReachesTheTitle) {
    struct Case {
        const char* name;
        const char* answer;  // the button's words
        int age;
        int nonConsent;  // what the answer saves
    };
    const Case cases[] = {{"accepts-adult", "Accept", 30, 0}, {"declines-minor", "Decline", 12, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != &cases[0]) {
            TearDown();
            SetUp();
        }
        // The test clock sits at UTC: an EU player, shown the privacy panel first.
        ASSERT_TRUE(RunUntilShown(c.answer));
        Picture(std::string(c.name) + "-1-privacy");
        // The view's taps would make an event system of their own; a player's taps have only the
        // scene's.
        ASSERT_NE(engine::ui::EventSystem::current(), nullptr) << "the scene has no event system";
        for (const char* text : {"Your privacy", "Accept", "Decline"}) ExpectReadable(text);
        ExpectReadable("We use your data", TextMatch::Contains);
        ASSERT_TRUE(view->TapText(c.answer));

        // The age gate: nothing to confirm until an age is picked on the slider.
        ASSERT_TRUE(RunUntilShown("How old are you?"));
        Picture(std::string(c.name) + "-2-age-gate");
        ExpectReadable("How old are you?");
        EXPECT_TRUE(view->FindText("OK").empty()) << "the gate can be confirmed before an age is picked";
        auto* slider = engine::FindObjectOfType<engine::ui::Slider>();
        ASSERT_NE(slider, nullptr);
        const std::optional<Rect> track = view->PictureRect(slider->gameObject());
        ASSERT_TRUE(track.has_value()) << "the age slider has no track drawn";
        ASSERT_NE(slider->handleRect(), nullptr);
        const engine::testing::Sight handle = view->Look(slider->handleRect()->gameObject());
        ASSERT_TRUE(handle.visible) << "the slider's handle: " << handle.why;
        ASSERT_TRUE(SlideToAge(handle.point, *track, c.age)) << "the age never showed " << c.age;
        Picture(std::string(c.name) + "-3-age-picked");
        ExpectReadable(std::to_string(c.age));
        ExpectReadable("OK");
        ASSERT_TRUE(view->TapText("OK"));

        // The title comes in, with the answers saved as a tap on each saves them.
        ASSERT_TRUE(RunUntil([] { return SceneManager::GetSceneByName("Title").isLoaded(); }, 10.0f));
        RunFrames(2);
        Picture(std::string(c.name) + "-4-title");
        ExpectReadable("Sunny Acre");
        EXPECT_EQ(PlayerPrefs::GetInt("GDPR_NonConsent", -1), c.nonConsent);
        EXPECT_EQ(PlayerPrefs::GetInt("HasShowngGDPR", 0), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerAge", 0), c.age);
        EXPECT_THAT(AnalyticsLog::EventNames("engine"),
                    IsSupersetOf({"EU_ShowGDPR", "EU_CloseGDPR", "EU_ShowAgeGate", "EU_CloseAgeGate"}));
        const auto standard = AnalyticsLog::Records("engine", "standardEvent");
        ASSERT_FALSE(standard.empty());
        EXPECT_EQ(standard.back().name, "AgeGate_Set");
    }
}

}  // namespace
