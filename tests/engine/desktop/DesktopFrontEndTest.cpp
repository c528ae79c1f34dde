/*
 * Runs the desktop front end on SDL's dummy drivers and judges it by the pixels of its
 * screenshots. The fixture starts the front end, loads a small probe scene and runs a few frames;
 * a test then takes a PNG, decodes it and counts label-coloured pixels inside and outside the
 * label's layout box. Taps go in as SDL mouse events and show up in a later screenshot. Further
 * tests cover writing files, line wrapping, text measuring and the parsing of window sizes.
 */
#include "engine/desktop/DesktopFrontEnd.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Transform.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/UiHelpers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::desktop {
namespace {

using namespace engine::ui;

// What the screenshot test looks at: a scene by name, a label whose pixels must sit where the
// layout puts it, and a button whose tap must change the next picture. Until the game scene
// exists the test registers a small one of its own; pointing the test at the game means naming
// the game's scene, its HUD coin label and a known button here.
struct ScreenshotTarget {
    std::string scene;
    std::string label;
    std::string button;
};

// BuildProbeScene names its label and button from here and the tests look them up by the same
// names, so both sides change together.
const ScreenshotTarget kTarget{"DesktopProbe", "CoinLabel", "ShopButton"};

// The label's colour: pure yellow, which no placeholder colour comes near (their blue is never
// below a third).
bool IsLabelInk(Color32 c) { return c.r > 200 && c.g > 200 && c.b < 60; }

// Uses one point for both anchors and the pivot. With the anchors together, size is the rect's
// real size, and position is the offset from that point of the parent to the same point of the
// rect. For the coin panel, anchor {0, 1} with {20, -20} means 20 right of and 20 below the top
// left corner.
RectTransform* Place(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                     Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = RectTransform::Ensure(go);
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetPivot(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// Builds a camera, four sprites and a HUD with a label and a button. Colours matter here: apart
// from the label nothing may pass IsLabelInk, or the counts of ink outside its box would no longer
// be zero.
void BuildProbeScene() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographic(true);
    // This is half the visible height, so the view is 10 units tall and the sprites between y = -2
    // and 2.5 fit in it.
    camera->SetOrthographicSize(5);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color(0.1f, 0.15f, 0.3f, 1));
    cameraObject->transform()->SetPosition({0, 0, -10});
    const std::pair<const char*, Vector3> sprites[] = {{"GrassTile", {-1.5f, -2, 0}},
                                                       {"SoilPlot", {1.5f, -2, 0}},
                                                       {"CarrotCrop", {0, 0, 0}},
                                                       {"OakTree", {0, 2.5f, 0}}};
    for (const auto& [name, at] : sprites) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale({2, 2, 1});
        go->AddComponent<SpriteRenderer>()->SetSprite(Sprite::Load(name));
    }

    GameObject* canvasObject = GameObject::Create("HUD");
    canvasObject->AddComponent<Canvas>();
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // On a window 540 wide this gives a scale of one half, so layout sizes come out as half as
    // many pixels.
    scaler->SetReferenceResolution({1080, 1920});
    canvasObject->AddComponent<GraphicRaycaster>();
    engine::testing::EnsureEventSystem();

    RectTransform* panel = Place("CoinPanel", canvasObject->transform(), {0, 1}, {20, -20}, {400, 120});
    panel->gameObject()->AddComponent<Image>()->SetColor(Color(0.05f, 0.05f, 0.05f, 1));
    // Same size as the panel and set in its corner, so the label covers the panel exactly and its
    // text has a dark ground behind it.
    RectTransform* labelRect = Place(kTarget.label, panel, {0, 0}, {0, 0}, {400, 120});
    auto* label = labelRect->gameObject()->AddComponent<Text>();
    label->SetText("1234");
    label->SetFontSize(80);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(Color(1, 1, 0, 1));
    label->SetRaycastTarget(false);

    RectTransform* buttonRect =
        Place(kTarget.button, canvasObject->transform(), {0.5f, 0}, {0, 80}, {500, 160});
    // White passes the red and green limits of IsLabelInk but fails on blue, so the button does
    // not count as ink.
    buttonRect->gameObject()->AddComponent<Image>();  // white, no picture
    auto* button = buttonRect->gameObject()->AddComponent<Button>();
    // The pointer is captured by value, because the local variable is gone when the click arrives.
    // Five digits in place of four make the ink count grow, which the tap test relies on.
    button->onClick.AddListener([label] { label->SetText("98765"); });
}

// Screenshots decoded back into a texture, read with the engine's bottom-left origin.
std::shared_ptr<Texture2D> Shot() {
    // The span below merely views these bytes, so the string is kept in a local that outlives the
    // decoding.
    const std::string png = DesktopFrontEnd::backend()->ScreenshotPng();
    return Texture2D::DecodePng("shot", {},
                                std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
}

// Corners 0 and 2 are the bottom left and top right, so their difference is the size. The corners
// are used directly as screen pixels, which lets the box be compared with a screenshot. The named
// object must exist and have a RectTransform, as neither lookup is checked.
Rect ScreenRectOf(const std::string& name) {
    auto* rt = GameObject::Find(name)->GetComponent<RectTransform>();
    Vector3 c[4];
    rt->GetWorldCorners(c);
    return Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
}

struct InkCount {
    int inside = 0;
    int outside = 0;
};

// Tests the centre of a pixel, not its corner: pixel 10 spans 10 to 11 and is tested at 10.5, so a
// pixel beside a whole-numbered edge falls clearly on one side.
InkCount CountInk(const Texture2D& shot, Rect box) {
    InkCount n;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (IsLabelInk(shot.GetPixel(x, y)))
                (box.Contains(Vector2(x + 0.5f, y + 0.5f)) ? n.inside : n.outside)++;
    return n;
}

class DesktopFrontEndTest : public engine::testing::EngineTest {
protected:
    // The variables must be set before DesktopFrontEnd::Start, since SDL picks its drivers when it
    // is initialised. The last argument, 1, replaces a value already present in the environment.
    void SetUp() override {
        EngineTest::SetUp();
        // No display and no sound card in CI: SDL's dummy drivers stand in.
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Stops the front end before the base fixture tears down. Some tests have already stopped it
    // themselves, so Stop has to accept a second call.
    void TearDown() override {
        DesktopFrontEnd::Stop();
        EngineTest::TearDown();
    }
    // Returns void because ASSERT_TRUE needs that. The error text from Start is printed if it
    // fails.
    void StartAndLoad(bool offscreen) {
        DesktopOptions options;
        options.offscreen = offscreen;
        std::string why;
        ASSERT_TRUE(DesktopFrontEnd::Start(options, &why)) << why;
        SceneManager::Register(kTarget.scene, 0, [] { BuildProbeScene(); });
        SceneManager::LoadScene(kTarget.scene);
        // A screenshot needs a drawn frame; without one SaveScreenshot fails, as a test below
        // shows.
        Engine::RunFrames(3);
    }
    // A left click at a screen pixel (bottom-left origin), as SDL reports it from the window.
    static void PushClick(Vector2 at) {
        // Press and release are both queued before the next frame runs.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(at.x);
            // SDL counts rows downwards from the top, so the y axis is flipped: y = 0 becomes the
            // last row, height - 1.
            e.button.y = Screen::height() - 1 - static_cast<int>(at.y);
            // SDL_PushEvent returns 1 on success, 0 if the event was filtered out and a negative
            // number on an error.
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
    }
};

TEST_F(DesktopFrontEndTest, ScreenshotShowsTheSceneWithTheLabelWhereTheLayoutPutsIt) {
    // Both modes must give the same picture. The pass ends with Stop and Reset so that the second
    // mode starts from a fresh engine.
    for (bool offscreen : {true, false}) {
        SCOPED_TRACE(offscreen ? "off-screen surface" : "window on the dummy video driver");
        StartAndLoad(offscreen);
        EXPECT_EQ(DesktopFrontEnd::hasWindow(), !offscreen);
        EXPECT_EQ(Screen::width(), DesktopOptions::kDefaultWidth);
        auto shot = Shot();
        ASSERT_EQ(shot->width(), DesktopOptions::kDefaultWidth);
        ASSERT_EQ(shot->height(), DesktopOptions::kDefaultHeight);

        // Packs red, green and blue into one number to count distinct colours; (26, 38, 77)
        // becomes 0x1A264D. Alpha is left out.
        std::set<uint32_t> colours;
        for (const Color32& p : shot->pixels())
            colours.insert(uint32_t{p.r} << 16 | uint32_t{p.g} << 8 | p.b);
        EXPECT_GT(colours.size(), 8u) << "not blank: background, placeholders, panel, button and text";
        // The left edge at half height is clear of sprites and HUD. The camera's 0.1, 0.15 and 0.3
        // times 255 are 25.5, 38.25 and 76.5, which round to 26, 38 and 77.
        EXPECT_EQ(Color32(shot->GetPixel(2, shot->height() / 2)), Color32(26, 38, 77, 255))
            << "the camera's background";

        const Rect label = ScreenRectOf(kTarget.label);
        EXPECT_NEAR(label.width, 200, 1) << "the scaler halves the 1080-wide layout on a 540-wide window";
        const InkCount ink = CountInk(*shot, label);
        EXPECT_GT(ink.inside, 100) << "the digits are drawn inside the label's box";
        EXPECT_EQ(ink.outside, 0);
        DesktopFrontEnd::Stop();
        Engine::Reset();
    }
}

TEST_F(DesktopFrontEndTest, ATapOnTheButtonChangesTheNextScreenshot) {
    StartAndLoad(true);
    const auto before = Shot();
    // The box is fixed by the layout and not by the text, so it serves for both pictures.
    const Rect label = ScreenRectOf(kTarget.label);
    const InkCount inkBefore = CountInk(*before, label);

    // At half scale the button is 250 by 80 pixels, 40 above the bottom edge, so its centre is at
    // (270, 80).
    PushClick(ScreenRectOf(kTarget.button).center());
    Engine::RunFrames(3);
    const auto after = Shot();
    const InkCount inkAfter = CountInk(*after, label);
    EXPECT_EQ(GameObject::Find(kTarget.label)->GetComponent<Text>()->text(), "98765");
    EXPECT_NE(before->pixels(), after->pixels());
    EXPECT_GT(inkAfter.inside, inkBefore.inside) << "the longer number covers more of the label";
    EXPECT_EQ(inkAfter.outside, 0);
}

TEST_F(DesktopFrontEndTest, ScreenshotsAreWrittenAsPngFiles) {
    // Called before the front end has started: it must return false and log an error, which
    // ExpectLog then accounts for.
    EXPECT_FALSE(DesktopFrontEnd::SaveScreenshot((std::filesystem::path(dataDir()) / "none.png").string()));
    ExpectLog("no frame has been drawn", LogType::Error);
    StartAndLoad(true);
    const auto file = std::filesystem::path(dataDir()) / "shot.png";
    ASSERT_TRUE(DesktopFrontEnd::SaveScreenshot(file.string()));
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto read = Texture2D::DecodePng("f", {},
                                     std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(read->width(), 540);
    // The parent directories do not exist, so the file cannot be opened for writing.
    EXPECT_FALSE(
        DesktopFrontEnd::SaveScreenshot((std::filesystem::path(dataDir()) / "no/such/dir.png").string()));
    ExpectLog("could not write", LogType::Error);
}

// A label breaks its lines at its box's width unless it is told not to wrap: then it stays one
// line and runs on past the box.
TEST_F(DesktopFrontEndTest, AnUnwrappedLabelStaysOneLineAndRunsOnPastItsBox) {
    StartAndLoad(true);
    auto* label = GameObject::Find(kTarget.label)->GetComponent<Text>();
    label->SetText("12 34 56");
    label->rectTransform()->SetSizeDelta({120, 120});  // narrower than the text
    struct Ink {
        int lines = 0;  // runs of pixel rows with ink
        // The limits start out inverted, so the first ink pixel found replaces both.
        float left = 1e9f, right = -1e9f;
    };
    auto inkOf = [](const Texture2D& shot) {
        Ink ink;
        bool previous = false;
        for (int y = 0; y < shot.height(); ++y) {
            bool any = false;
            for (int x = 0; x < shot.width(); ++x)
                if (IsLabelInk(shot.GetPixel(x, y))) {
                    any = true;
                    ink.left = std::min(ink.left, static_cast<float>(x));
                    // x + 1 is the pixel's right edge, so the result can be compared with the
                    // box's xMax.
                    ink.right = std::max(ink.right, static_cast<float>(x + 1));
                }
            // Adds one where an inked row follows an empty one: rows 0 1 1 0 1 count as two lines.
            ink.lines += any && !previous;
            previous = any;
        }
        return ink;
    };
    Engine::RunFrames(2);
    const Ink wrapped = inkOf(*Shot());
    label->SetWordWrapping(false);
    Engine::RunFrames(2);
    const Ink unwrapped = inkOf(*Shot());
    // Wrapping does not alter the size set above, so one box serves for both pictures.
    const Rect box = ScreenRectOf(kTarget.label);
    EXPECT_GE(wrapped.lines, 2);  // the top line may run off the screen, as the label sits at its top
    EXPECT_GE(wrapped.left, box.x);
    EXPECT_LE(wrapped.right, box.xMax());
    EXPECT_EQ(unwrapped.lines, 1);
    EXPECT_LT(unwrapped.left, box.x) << "centred on the box, wider than it";
    EXPECT_GT(unwrapped.right, box.xMax());
}

TEST_F(DesktopFrontEndTest, LabelsAreMeasuredWithTheFacesTheyAreDrawnWith) {
    // Made before the front end starts, so the same label is measured without fonts, with them,
    // and without them again.
    auto* label = GameObject::Create("Label")->AddComponent<Text>();
    label->SetFontSize(40);
    auto width = [&](const char* text) {
        label->SetText(text);
        return label->preferredWidth();
    };
    EXPECT_EQ(width("WWWW"), width("iiii")) << "headless: an estimate per character";
    DesktopOptions options;
    options.offscreen = true;
    ASSERT_TRUE(DesktopFrontEnd::Start(options));
    EXPECT_GT(width("WWWW"), 2 * width("iiii")) << "real glyphs";
    // The short second line must not add to the width.
    EXPECT_NEAR(width("WWWW\nii"), width("WWWW"), 0.01f) << "the longest line";
    DesktopFrontEnd::Stop();
    EXPECT_EQ(width("WWWW"), width("iiii"));
}

TEST(DesktopOptionsTest, WindowSizesAreReadStrictly) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    // A small x or a capital X separates the numbers. "10x10" and "99999x960" are well formed but
    // still refused, so the size is checked for range too.
    const Case cases[] = {{"540x960", true, 540, 960}, {"1080X1920", true, 1080, 1920},
                          {"540", false, 0, 0},        {"x960", false, 0, 0},
                          {"10x10", false, 0, 0},      {"540x960x1", false, 0, 0},
                          {"-540x960", false, 0, 0},   {"99999x960", false, 0, 0}};
    for (const auto& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(DesktopFrontEnd::ParseWindowSize(c.text, w, h), c.ok) << c.text;
        // The outputs are compared just for accepted sizes; what a refused text leaves in w and h
        // is not fixed here.
        if (c.ok) {
            EXPECT_EQ(std::pair(w, h), std::pair(c.w, c.h)) << c.text;
        }
    }
}

}  // namespace
}  // namespace engine::desktop
