/*
 * Checks PlayerView, which looks at the last drawn frame and taps only what a player could see and
 * reach. PlayerViewScene builds one small scene with a world sprite and an overlay button, and
 * three fixtures run it on both the headless and the offscreen SDL backend. The first covers
 * visibility, taps, text search, painted areas and saved pictures. The other two read tables of
 * faults, each of which spoils the scene in one way, and expect a failure with a given message and
 * no tap played. As answers come from the last frame, a changed scene needs a Step before the view
 * is asked.
 */
#include "engine/testing/PlayerView.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/PlaceholderShapes.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/UiHelpers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using testing::Drawn;
using testing::PlayerView;
using testing::Sight;
using testing::TextMatch;

enum class Backend { Headless, SdlOffscreen };

std::string BackendName(Backend b) { return b == Backend::Headless ? "Headless" : "SdlOffscreen"; }
void PrintTo(Backend b, std::ostream* os) { *os << BackendName(b); }

// A 400 x 300 screen. The camera sees 8 x 6 world units (50 pixels a unit) around the origin; a
// crate stands at (2, 1), its picture over (275, 175)-(325, 225). Over the world, an overlay
// canvas holds a button at (40, 40), 120 x 40, labelled "Accept": its centre is (100, 60).
// Open to the fault tables below, which change the scene.
class PlayerViewScene : public testing::EngineTest {
public:
    // The dummy video driver is chosen before SDL starts, so no display is needed. The order
    // matters: the backend goes in before the view is made, and the closing Step draws the first
    // frame, without which the view would have nothing to look at.
    void BuildScene(Backend backend) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        Screen::SetResolution(400, 300);
        if (backend == Backend::SdlOffscreen) {
            sdl = SdlBackend::Offscreen(400, 300);
            Graphics::SetBackend(sdl);
        }
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform()->SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<Camera>();
        // Half the height in world units: 3 gives 6 units over 300 pixels, 50 pixels a unit, so
        // (2, 1) lands at (200 + 100, 150 + 50) = (300, 200).
        camera->SetOrthographicSize(3);
        camera->SetClearFlags(CameraClearFlags::SolidColor);

        crate = Sprite2D("Crate", {2, 1, 0});
        // Records where fingers come down. Only the Began phase counts, so a finger held over
        // several frames is one entry.
        Engine::AddFrameStage(FrameStage::Update, "test:touches", [this] {
            for (const input::Touch& t : input::Input::touches())
                if (t.phase == input::TouchPhase::Began) touchesBegun.push_back(t.position);
        });

        testing::EnsureEventSystem();
        GameObject* c = GameObject::Create("Canvas");
        c->AddComponent<ui::Canvas>();
        c->AddComponent<ui::GraphicRaycaster>();
        canvas = c->transform();
        button = Place("OkButton", canvas, 40, 40, 120, 40);
        button->AddComponent<ui::Button>()->onClick.AddListener([this] { ++clicks; });
        label = GameObject::Create("Label", button->transform());
        auto* rt = ui::RectTransform::Ensure(label);
        // Anchors at both corners and no offsets make the label's box as large as the button, so
        // the centred text lies around (100, 60).
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetOffsetMin({0, 0});
        rt->SetOffsetMax({0, 0});
        auto* text = label->AddComponent<ui::Text>();
        text->SetText("Accept");
        text->SetFontSize(16);
        text->SetAlignment(TextAnchor::MiddleCenter);
        text->SetColor(Color::black);

        view.emplace();
        Step();
    }

    // A higher order is drawn in front: with the crate at 0, the tests use -1 for a lawn below it
    // and 5 for a cloud above it.
    GameObject* Sprite2D(const std::string& name, Vector3 at, int order = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(Sprite::Placeholder(name));  // 100 pixels at 100 a unit: one unit square
        r->SetSortingOrder(order);
        return go;
    }

    // An image with its lower-left corner at (x, y) pixels of its parent.
    GameObject* Place(const std::string& name, Transform* parent, float x, float y, float w, float h) {
        GameObject* go = GameObject::Create(name, parent);
        auto* rt = ui::RectTransform::Ensure(go);
        // With anchors and pivot all at the lower left, the anchored position is simply that
        // corner: (40, 40) with size 120 x 40 covers (40, 40)-(160, 80).
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        go->AddComponent<ui::Image>();
        return go;
    }

    std::shared_ptr<SdlBackend> sdl;
    std::optional<PlayerView> view;
    GameObject* crate = nullptr;
    Transform* canvas = nullptr;
    GameObject* button = nullptr;
    GameObject* label = nullptr;
    int clicks = 0;
    std::vector<Vector2> touchesBegun;
};

// WithParamInterface and not TestWithParam, which would bring in a second copy of the test base
// class that EngineTest already has.
class PlayerViewTest : public PlayerViewScene, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        BuildScene(GetParam());
    }
};

TEST_P(PlayerViewTest, APlainButtonItsLabelAndAWorldSpriteTakeTheirTaps) {
    EXPECT_TRUE(view->IsVisible(button));
    EXPECT_TRUE(view->TapDrawn(button));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(view->TapText("Accept"));
    EXPECT_EQ(clicks, 2);
    // Labels are found as the game writes them, tags and all, and by a part of their text.
    label->GetComponent<ui::Text>()->SetText("<b>Accept</b> ");
    Step();
    EXPECT_TRUE(view->TapText("Accept"));
    EXPECT_TRUE(view->TapText("cce", TextMatch::Contains));
    EXPECT_EQ(clicks, 4);

    touchesBegun.clear();
    EXPECT_TRUE(view->IsVisible(crate));
    EXPECT_TRUE(view->TapWorldObject(crate));
    ASSERT_EQ(touchesBegun.size(), 1u) << "one finger, down at the crate's centre";
    EXPECT_NEAR(touchesBegun[0].x, 300, 0.5f);
    EXPECT_NEAR(touchesBegun[0].y, 200, 0.5f);
    EXPECT_EQ(clicks, 4);
}

// A picture over a wide area (a tile map's ground) is tapped where the player means, and only
// where it shows on top.
TEST_P(PlayerViewTest, AWorldObjectIsTappedAtAChosenPointOfItsPicture) {
    GameObject* lawn = Sprite2D("Lawn", {0, 0, 0}, -1);  // under the crate
    lawn->transform()->SetLocalScale({4, 4, 1});         // (100, 50)-(300, 250)
    Step();
    touchesBegun.clear();
    // (140, 220) lies in the lawn, left of the crate's edge at 275 and above the button's top at
    // 80, so the lawn is on top there.
    EXPECT_TRUE(view->TapWorldObjectAt(lawn, {140, 220}));
    ASSERT_EQ(touchesBegun.size(), 1u);
    EXPECT_NEAR(touchesBegun[0].x, 140, 0.5f);
    EXPECT_NEAR(touchesBegun[0].y, 220, 0.5f);

    // In turn: the centre of the crate, a part of the button beside its text, a point right of the
    // lawn's edge at 300, and one beyond the 400-pixel width of the screen.
    const struct {
        Vector2 at;
        const char* message;
    } misses[] = {
        {{300, 200}, "sprite Crate is on top"},
        {{150, 70}, "image Canvas/OkButton is on top"},
        {{350, 150}, "shows nothing at (350, 150)"},
        {{450, 150}, "is off screen"},
    };
    for (const auto& miss : misses) {
        SCOPED_TRACE(miss.message);
        // Starts as true so that the check below proves the call ran and returned false.
        bool tapped = true;
        EXPECT_NONFATAL_FAILURE(tapped = view->TapWorldObjectAt(lawn, miss.at), miss.message);
        EXPECT_FALSE(tapped);
    }
    Step();
    EXPECT_EQ(touchesBegun.size(), 1u) << "a tap that fails is not played";
    EXPECT_EQ(clicks, 0);
}

TEST_P(PlayerViewTest, TheLastFrameTellsWhatIsDrawnWhereAndWhoDrewIt) {
    const std::optional<Drawn> onCrate = view->TopAt({300, 200});
    ASSERT_TRUE(onCrate);
    EXPECT_EQ(onCrate->kind, DrawKind::Sprite);
    EXPECT_EQ(onCrate->gameObject(), crate);
    EXPECT_EQ(onCrate->pass, "Main Camera");
    const std::optional<Rect> picture = view->PictureRect(crate);
    ASSERT_TRUE(picture);
    EXPECT_NEAR(picture->x, 275, 0.5f);
    EXPECT_NEAR(picture->y, 175, 0.5f);
    EXPECT_NEAR(picture->width, 50, 0.5f);
    EXPECT_NEAR(picture->height, 50, 0.5f);
    EXPECT_FALSE(view->TopAt({10, 290})) << "the camera's clear colour is no picture";

    // A label takes only its text's area: the button shows around it, inside the label's box.
    const std::optional<Drawn> middle = view->TopAt({100, 60});
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->gameObject(), label);
    EXPECT_EQ(middle->text, "Accept");
    // Four pixels in from the button's corner: inside the label's box but clear of the centred
    // letters.
    const std::optional<Drawn> corner = view->TopAt({44, 44});
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->gameObject(), button);
    EXPECT_EQ(corner->kind, DrawKind::Image);

    const std::vector<Drawn> found = view->FindText("Accept");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].gameObject(), label);
    EXPECT_NEAR(found[0].rect.center().x, 100, 1);
    EXPECT_NEAR(found[0].rect.center().y, 60, 1);
    EXPECT_GT(found[0].rect.width, 30) << "six letters at 16 pixels";
    EXPECT_LT(found[0].rect.width, 90) << "not the 120-wide box";
    EXPECT_LT(found[0].rect.height, 40);
    EXPECT_TRUE(view->FindText("Acc").empty()) << "an exact match takes the whole label";
    EXPECT_EQ(view->FindText("Acc", TextMatch::Contains).size(), 1u);

    // The headless backend's own record of the frame stays readable beside the view.
    ASSERT_NE(Graphics::headless(), nullptr);
    EXPECT_NE(Graphics::headless()->Find("Crate"), nullptr);
    // Another backend put in since: the view puts its recorder back and draws a frame.
    std::shared_ptr<RenderBackend> next;
    if (GetParam() == Backend::SdlOffscreen) next = SdlBackend::Offscreen(400, 300);
    Graphics::SetBackend(next);
    ASSERT_TRUE(view->TopAt({300, 200}));
    EXPECT_EQ(view->TopAt({300, 200})->gameObject(), crate);
}

TEST_P(PlayerViewTest, OnlyWhatIsPaintedCounts) {
    // A tile's placeholder is a diamond (the program says which looks are): its quad's corners
    // show what is below.
    const PlaceholderShapes::Source before = PlaceholderShapes::Set([](std::string_view look) {
        return look == "GrassTile" ? PlaceholderShape::Diamond : PlaceholderShape::Square;
    });
    // The quad reaches 25 pixels from its centre (100, 200). (120, 220) is 20 right and 20 up, 40
    // in all, so it is in the quad but outside the diamond, where the two add up to at most 25.
    Sprite2D("GrassTile", {-2, 1, 0}, 1);  // quad (75, 175)-(125, 225)
    // A bar filled a quarter from the left.
    auto* bar = Place("Bar", canvas, 200, 20, 160, 20)->GetComponent<ui::Image>();
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    // A quarter of 160 is 40, so the bar is painted from x = 200 to 240: 210 is on it, 300 is not.
    bar->SetFillAmount(0.25f);
    // A list row half outside the viewport that clips it.
    GameObject* viewport = Place("Viewport", canvas, 0, 240, 100, 60);
    viewport->AddComponent<ui::RectMask2D>();
    // The viewport ends at x = 100, so the row shows only from 60 to 100. Its centre (110, 270) is
    // cut off, which is why Look calls it not visible though a part shows.
    GameObject* row = Place("Row", viewport->transform(), 60, 10, 100, 40);  // (60, 250)-(160, 290)
    Step();

    auto top = [&](Vector2 p) {
        const std::optional<Drawn> d = view->TopAt(p);
        return d ? d->objectName : std::string("nothing");
    };
    EXPECT_EQ(top({100, 200}), "GrassTile");
    EXPECT_EQ(top({120, 220}), "nothing") << "outside the diamond";
    EXPECT_EQ(top({210, 30}), "Bar");
    EXPECT_EQ(top({300, 30}), "nothing") << "past the fill";
    EXPECT_EQ(top({75, 270}), "Row");
    EXPECT_EQ(top({125, 270}), "nothing") << "clipped by the viewport";
    const Sight sight = view->Look(row);
    EXPECT_FALSE(sight.visible);
    EXPECT_NE(sight.why.find("mask"), std::string::npos) << sight.why;
    // Puts back the source that Set returned at the start. The checks above are EXPECT and not
    // ASSERT, so a failed one cannot return early and leave the diamonds to later tests.
    PlaceholderShapes::Set(before);
}

TEST_P(PlayerViewTest, SavesTheFrameOnlyWhenItIsPainted) {
    const std::string path = dataDir() + "/frame.png";
    if (GetParam() == Backend::Headless) {
        EXPECT_FALSE(view->SavePng(path)) << "nothing is painted headless";
        return;
    }
    ASSERT_TRUE(view->SavePng(path));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A PNG starts with an eight-byte signature whose second to fourth bytes are the letters PNG;
    // the size is checked first so that substr has them to read.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    int w = 0, h = 0;
    ASSERT_TRUE(ReadPngSize(bytes, w, h));
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
}

INSTANTIATE_TEST_SUITE_P(Backends, PlayerViewTest,
                         ::testing::Values(Backend::Headless, Backend::SdlOffscreen),
                         [](const auto& info) { return BackendName(info.param); });

// ---- taps a player could not make ----

// A fault done to the scene, and what each helper says of it. Each leaves the element to tap
// (null: the button).
struct InterfaceFault {
    // Also used in the test's name, so letters and digits only, and compared in
    // FailsTheTestAndPlaysNoTap: renaming BehindAnInvisibleBlocker means changing it there too.
    const char* name;
    std::function<GameObject*(PlayerViewScene&)> apply;
    const char* tapDrawn;  // part of TapDrawn's failure
    const char* tapText;   // part of TapText("Accept")'s failure
};

void PrintTo(const InterfaceFault& f, std::ostream* os) { *os << f.name; }

const InterfaceFault kInterfaceFaults[] = {
    {"CoveredByAPopup",
     [](PlayerViewScene& s) {
         // Added after the button to the same canvas, so it is drawn over it; at the full 400 x
         // 300 it covers the button's centre (100, 60).
         s.Place("Popup", s.canvas, 0, 0, 400, 300);
         return nullptr;
     },
     "is covered at (100, 60) by image Canvas/Popup", "is covered at (100, 60) by image Canvas/Popup"},
    {"CoveredByAPictureThatTakesNoTaps",
     [](PlayerViewScene& s) {
         // Lets taps through to the button, yet it hides the button from the player, so the tap
         // must still fail.
         s.Place("Cloud", s.canvas, 0, 0, 400, 300)->GetComponent<ui::Image>()->SetRaycastTarget(false);
         return nullptr;
     },
     "is covered at (100, 60) by image Canvas/Cloud", "is covered"},
    {"BehindAnInvisibleBlocker",
     [](PlayerViewScene& s) {
         // The reverse of the cloud: nothing is seen, but the image still takes raycasts, so the
         // button looks free and the tap would never reach it.
         s.Place("Blocker", s.canvas, 0, 0, 400, 300)->GetComponent<ui::Image>()->SetColor(Color::clear);
         return nullptr;
     },
     "the event system hits Canvas/Blocker at (100, 60)", "the event system hits Canvas/Blocker"},
    {"Transparent",
     [](PlayerViewScene& s) {
         // A group's alpha applies to its children too, so the label fades with the button and
         // both helpers report it.
         s.button->AddComponent<ui::CanvasGroup>()->SetAlpha(0);
         return nullptr;
     },
     "is drawn fully transparent (alpha 0.00)", "is drawn fully transparent"},
    {"OffScreen",
     [](PlayerViewScene& s) {
         // x = 500 plus half of 120 puts the centre at 560, past the 400-pixel width.
         ui::RectTransform::Ensure(s.button)->SetAnchoredPosition({500, 40});
         return nullptr;
     },
     "is off screen: its centre (560, 60) is outside the 400x300 screen", "is off screen"},
    {"ClippedByAMask",
     [](PlayerViewScene& s) {
         // The viewport ends at x = 80, while the button spans 40 to 160: its left part still
         // shows, but its centre at 100 is clipped.
         GameObject* viewport = s.Place("Viewport", s.canvas, 0, 0, 80, 300);
         viewport->AddComponent<ui::RectMask2D>();
         s.button->transform()->SetParent(viewport->transform(), true);
         return nullptr;
     },
     "is hidden at its centre (100, 60) by a mask", "by a mask"},
    {"Inactive",
     [](PlayerViewScene& s) {
         s.button->SetActive(false);
         return nullptr;
     },
     "is not drawn: it is inactive", "no label of the last frame shows it"},
    {"ALabelWithNothingToShow",
     [](PlayerViewScene& s) {
         // Returns the label, so TapDrawn is tried on an object that is active but has nothing to
         // draw; the button itself is untouched.
         s.label->GetComponent<ui::Text>()->SetText("");
         return s.label;
     },
     "draws nothing", "no label of the last frame shows it"},
};

class InterfaceFaultTest : public PlayerViewScene,
                           public ::testing::WithParamInterface<std::tuple<Backend, InterfaceFault>> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        BuildScene(std::get<0>(GetParam()));
    }
};

TEST_P(InterfaceFaultTest, FailsTheTestAndPlaysNoTap) {
    const InterfaceFault& fault = std::get<1>(GetParam());
    GameObject* target = fault.apply(*this);
    if (target == nullptr) target = button;
    Step();
    // An unseen blocker is the one fault where the element is still visible; only the tap is
    // stopped. In all others IsVisible must be false too.
    const bool blockedOnly = std::string(fault.name) == "BehindAnInvisibleBlocker";
    EXPECT_EQ(view->IsVisible(target), blockedOnly) << view->Look(target).why;
    bool tapped = true;
    // The macro passes only if the call reports exactly one non-fatal failure containing this
    // text; the failure is then kept out of the real result.
    EXPECT_NONFATAL_FAILURE(tapped = view->TapDrawn(target), fault.tapDrawn);
    EXPECT_FALSE(tapped);
    tapped = true;
    EXPECT_NONFATAL_FAILURE(tapped = view->TapText("Accept"), fault.tapText);
    EXPECT_FALSE(tapped);
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(touchesBegun.empty()) << "a tap that fails is not played";
}

INSTANTIATE_TEST_SUITE_P(Faults, InterfaceFaultTest,
                         ::testing::Combine(::testing::Values(Backend::Headless, Backend::SdlOffscreen),
                                            ::testing::ValuesIn(kInterfaceFaults)),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param).name) + "_" +
                                    BackendName(std::get<0>(info.param));
                         });

struct WorldFault {
    const char* name;
    std::function<void(PlayerViewScene&)> apply;
    const char* message;  // part of TapWorldObject's failure
};

void PrintTo(const WorldFault& f, std::ostream* os) { *os << f.name; }

const WorldFault kWorldFaults[] = {
    {"CoveredByASpriteInFront",
     [](PlayerViewScene& s) {
         s.Sprite2D("Cloud", {2, 1, 0}, 5);
     },
     "is covered at (300, 200) by sprite Cloud"},
    {"UnderAPanel", [](PlayerViewScene& s) { s.Place("Panel", s.canvas, 250, 150, 100, 100); },
     "is covered at (300, 200) by image Canvas/Panel"},
    {"UnderAnInvisibleShield",
     [](PlayerViewScene& s) {
         // Invisible, so the crate still shows, but the image takes raycasts over the whole screen
         // and a tap at the crate's centre goes to the interface.
         s.Place("Shield", s.canvas, 0, 0, 400, 300)->GetComponent<ui::Image>()->SetColor(Color::clear);
     },
     "is under the interface: Canvas/Shield takes the tap at (300, 200)"},
    {"Transparent",
     [](PlayerViewScene& s) { s.crate->GetComponent<SpriteRenderer>()->SetColor(Color(1, 1, 1, 0)); },
     "is drawn fully transparent"},
    {"OffScreen",
     [](PlayerViewScene& s) {
         // x = 20 is far outside the -4 to 4 the camera sees; in pixels it would be 200 + 20 * 50
         // = 1200.
         s.crate->transform()->SetPosition({20, 0, 0});
     },
     "outside every camera's view"},
    {"Inactive", [](PlayerViewScene& s) { s.crate->SetActive(false); }, "is not drawn: it is inactive"},
    {"NoSprite", [](PlayerViewScene& s) { s.crate->GetComponent<SpriteRenderer>()->SetSprite(nullptr); },
     "draws nothing"},
};

class WorldFaultTest : public PlayerViewScene,
                       public ::testing::WithParamInterface<std::tuple<Backend, WorldFault>> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        BuildScene(std::get<0>(GetParam()));
    }
};

TEST_P(WorldFaultTest, FailsTheTestAndPlaysNoTap) {
    const WorldFault& fault = std::get<1>(GetParam());
    fault.apply(*this);
    Step();
    // Must match the name in the table: the shield is the one fault that leaves the crate visible
    // and only takes its tap.
    const bool blockedOnly = std::string(fault.name) == "UnderAnInvisibleShield";
    EXPECT_EQ(view->IsVisible(crate), blockedOnly) << view->Look(crate).why;
    bool tapped = true;
    EXPECT_NONFATAL_FAILURE(tapped = view->TapWorldObject(crate), fault.message);
    EXPECT_FALSE(tapped);
    // One more frame, so that a touch played in spite of the failure would reach touchesBegun
    // before it is checked.
    Step();
    EXPECT_TRUE(touchesBegun.empty()) << "a tap that fails is not played";
}

INSTANTIATE_TEST_SUITE_P(Faults, WorldFaultTest,
                         ::testing::Combine(::testing::Values(Backend::Headless, Backend::SdlOffscreen),
                                            ::testing::ValuesIn(kWorldFaults)),
                         [](const auto& info) {
                             // Joins fault and backend, as in CoveredByASpriteInFront_Headless.
                             // GoogleTest needs these names to be unique and free of spaces.
                             return std::string(std::get<1>(info.param).name) + "_" +
                                    BackendName(std::get<0>(info.param));
                         });

}  // namespace
}  // namespace engine
