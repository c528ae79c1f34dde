/*
 * Checks the farm camera: the jump between farm and sale area behind a fading overlay, glides and
 * focusing, the rectangles that hold the camera, the finger pan during a drag and the scaling to
 * the screen. The fixture puts the move controller, the drag camera and the bounds controller on
 * one camera object. A change of position by the move controller also switches the rectangle in
 * the bounds controller, which then clamps the camera as frames pass. The expected numbers follow
 * from the aspect of 0.5 and the orthographic sizes set in SetUp.
 */
#include <gmock/gmock.h>

#include <vector>

#include "../tilemap/FarmSceneFixture.h"
#include "engine/input/DragCamera.h"
#include "engine/render/Screen.h"
#include "farm/camera/CameraBoundsController.h"
#include "farm/camera/MoveCameraController.h"
#include "presentation/windows/ScreenEffectsManager.h"
#include "scenes/InterfaceBuilders.h"

namespace farm_scene_test {
namespace {

// The farm's camera rig: the move controller and the bounds controller on the main camera, a
// farm rectangle around the farm and a sale-area rectangle far to the right.
class FarmCameraTest : public FarmSceneTest {
protected:
    void SetUp() override {
        FarmSceneTest::SetUp();
        InterfaceBuilders::RegisterTemplates();
        // Width is half of height here: the farm's size of 5 gives a view 10 high and 5 wide, the
        // sale area's size of 4 one 8 high and 4 wide.
        camera->SetAspect(0.5f);
        engine::GameObject* rig = camera->gameObject();
        move = rig->AddComponent<MoveCameraController>();
        move->myCamera = camera;
        move->farmCameraPosition = {4.0f, 4.0f, -10.0f};
        move->farmCameraSize = 5.0f;
        move->sellAreaCameraPosition = {40.0f, 4.0f, -10.0f};
        move->sellAreaCameraSize = 4.0f;
        farmBounds = Bounds("FarmBounds", {4.0f, 4.0f}, {20.0f, 20.0f});
        sellBounds = Bounds("SellBounds", {40.0f, 4.0f}, {10.0f, 10.0f});
        drag = rig->AddComponent<engine::input::DragCamera>();
        bounds = rig->AddComponent<CameraBoundsController>();
        bounds->farmBounds = farmBounds;
        bounds->sellAreaBounds = sellBounds;
        bounds->cameraDragController = drag;
        map->gameObject()->SetActive(true);
        Step();
    }
    CameraBounds2D* Bounds(const char* name, engine::Vector2 at, engine::Vector2 size) {
        auto* go = engine::GameObject::Create(name);
        // Inactive until the size is set, so the rectangle wakes with its own size and not with a
        // default.
        go->SetActive(false);
        go->transform()->SetPosition({at.x, at.y, 0.0f});
        auto* b = go->AddComponent<CameraBounds2D>();
        b->scaleBound = size;
        go->SetActive(true);
        return b;
    }
    engine::Vector3 At() const { return camera->transform()->position(); }
    static float Overlay() { return ScreenEffectsManager::Instance()->overlayImage->color().a; }

    MoveCameraController* move = nullptr;
    CameraBoundsController* bounds = nullptr;
    CameraBounds2D* farmBounds = nullptr;
    CameraBounds2D* sellBounds = nullptr;
    engine::input::DragCamera* drag = nullptr;
};

TEST_F(FarmCameraTest, TheJumpToTheSaleAreaHappensBehindTheOverlayAndSwitchesTheBounds) {
    std::vector<CameraPositions> told;
    // The overlay's alpha is read inside the event, at the moment of the jump. By the time the
    // test runs on, the overlay may already be fading out.
    std::vector<float> overlayAtJump;
    move->CameraPositionChange += [&](CameraPositions p) {
        told.push_back(p);
        overlayAtJump.push_back(Overlay());
    };
    move->MoveCameraToSellArea();
    RunFor(1.0f);
    EXPECT_EQ(move->CurrentPosition(), CameraPositions::Farm);  // still fading in
    // Waits for the event with a limit of three seconds, so the test does not depend on the exact
    // length of the fade.
    EXPECT_TRUE(RunUntil([&] { return !told.empty(); }, 3.0f));
    EXPECT_THAT(told, ::testing::ElementsAre(CameraPositions::SellArea));
    EXPECT_FLOAT_EQ(overlayAtJump[0], 1.0f);
    EXPECT_EQ(move->CurrentPosition(), CameraPositions::SellArea);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 4.0f);
    EXPECT_EQ(bounds->currentBounds.get(), sellBounds);
    EXPECT_TRUE(RunUntil([&] { return Overlay() == 0.0f; }, 3.0f));

    // The sale area's rectangle holds the camera: 10 wide, a view 4 wide.
    camera->transform()->SetPosition({60.0f, 4.0f, -10.0f});
    Step();
    EXPECT_FLOAT_EQ(At().x, 40.0f + 5.5f - 0.5f * 4.0f);  // 10 wide is used as 11
    EXPECT_FLOAT_EQ(At().z, -10.0f);

    move->MoveCameraToFarmArea();
    EXPECT_TRUE(RunUntil([&] { return told.size() == 2; }, 5.0f));
    EXPECT_EQ(bounds->currentBounds.get(), farmBounds);
    EXPECT_FLOAT_EQ(At().x, 4.0f);
}

TEST_F(FarmCameraTest, AGlideMarksTheCameraMovingUntilItEndsAndFocusIsDroppedMeanwhile) {
    bool done = false;
    move->MoveCamerabyPosition({6.0f, 5.0f}, 1.0f, false, 0.0f, [&] { done = true; });
    EXPECT_TRUE(move->IsCameraMoving());
    RunFor(0.5f);
    // Asks for a place far to the left in the middle of the glide. Were it followed, the camera
    // would not end at (6, 5).
    move->FocusIfNotVisible({-50.0f, 0.0f, 0.0f}, 1.0f, 1.0f, true, true);  // ignored
    // Brings the total to 1.1 seconds, just past the glide's one second.
    RunFor(0.6f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(move->IsCameraMoving());
    EXPECT_NEAR(At().x, 6.0f, 1e-4f);
    EXPECT_NEAR(At().y, 5.0f, 1e-4f);
}

TEST_F(FarmCameraTest, FocusMovesJustEnoughToShowTheMarginsOrCentres) {
    const float hu = move->GetViewportHorizontalUnitByWorldUnit();
    EXPECT_NEAR(hu, 1.0f / 5.0f, 1e-5f);  // a view 5 units wide
    // Inside the view: a glide of zero length that still marks the camera as moving.
    move->FocusIfNotVisible({4.0f, 4.0f, 0.0f}, 0.5f, 0.5f, 0.5f, 0.5f, false, false);
    EXPECT_TRUE(move->IsCameraMoving());
    RunFor(0.1f);
    EXPECT_FALSE(move->IsCameraMoving());
    EXPECT_NEAR(At().x, 4.0f, 1e-4f);

    // Its right margin leaves the view by 0.1 of its width: 0.5 world units to the right.
    move->FocusIfNotVisible({5.5f + 0.5f, 4.0f, 0.0f}, 0.0f, 1.0f, 0.0f, 0.0f, false, false);
    RunFor(1.0f);
    EXPECT_NEAR(At().x, 4.5f, 1e-3f);

    // The point is already in view, which spans x 2 to 7 and y -1 to 9, but the two flags at the
    // end ask for centring, so the camera moves onto it.
    move->FocusIfNotVisible({3.0f, 6.0f, 0.0f}, 0.0f, 0.0f, 0.0f, 0.0f, true, true);
    RunFor(1.0f);
    EXPECT_NEAR(At().x, 3.0f, 1e-3f);
    EXPECT_NEAR(At().y, 6.0f, 1e-3f);
}

TEST_F(FarmCameraTest, TheViewportMeasuresFollowAZoom) {
    EXPECT_NEAR(move->GetViewportVerticalUnitByWorldUnit(), 1.0f / 10.0f, 1e-5f);
    camera->SetOrthographicSize(2.5f);
    EXPECT_NEAR(move->GetViewportVerticalUnitByWorldUnit(), 1.0f / 5.0f, 1e-5f);
    EXPECT_NEAR(move->GetViewportHorizontalUnitByWorldUnit(), 1.0f / 2.5f, 1e-5f);
}

TEST_F(FarmCameraTest, TheRectangleIsPinnedToTheNextWholeSizeAndClampsTheCamera) {
    // A size that is already whole grows as well: 20.5 becomes 21, and 12 becomes 13.
    CameraBounds2D* odd = Bounds("Odd", {0.0f, 0.0f}, {20.5f, 12.0f});
    Step();
    EXPECT_FLOAT_EQ(odd->scaleBound.x, 21.0f);
    EXPECT_FLOAT_EQ(odd->scaleBound.y, 13.0f);
    camera->transform()->SetPosition({100.0f, -100.0f, 0.0f});
    Step();
    EXPECT_FLOAT_EQ(At().x, 4.0f + 10.5f - 0.5f * 5.0f);  // the farm's 20 × 20 is used as 21 × 21
    // Half the view's height is the full orthographic size of 5, so y stops at 4 - 10.5 + 5 =
    // -1.5.
    EXPECT_FLOAT_EQ(At().y, 4.0f - 10.5f + 5.0f);
    // The camera was put at z 0, so the clamp also brings back its depth.
    EXPECT_FLOAT_EQ(At().z, -10.0f);
}

TEST_F(FarmCameraTest, TheFingerPanStopsDuringADragOnceTheTutorialIsOver) {
    Inventory().AddDecoration(Ids::Bench, 1);
    DragFromInventory(Ids::Bench, {5, 5, 0});
    EXPECT_FALSE(drag->enabled());
    // The pan comes back once the piece is let go; until then the same finger would move both
    // piece and camera.
    builder->Drop(builder->myPoolKey);
    EXPECT_TRUE(drag->enabled());
}

class FarmCameraDuringTutorialTest : public FarmCameraTest {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp, so the flag already holds
    // when the scene is built.
    FarmCameraDuringTutorialTest() { tutorialFinished = false; }
};

TEST_F(FarmCameraDuringTutorialTest, TheFingerPanStaysOnDuringADrag) {
    DragFromInventory(Ids::Bench, {5, 5, 0});
    EXPECT_TRUE(drag->enabled());
}

// A scale type and a screen size, with the orthographic size expected for a wanted size of 5.
struct ScaleCase {
    MainCameraScaler::ScaleType type;
    int width, height;
    float size;
};

TEST_F(FarmCameraTest, TheScalerFollowsTheScreensAspect) {
    // At 750 × 1334 the types agree on 5. Twice the width tells them apart: Width halves the size
    // to 2.5 to keep the same width in view, Height keeps 5, and Middle takes the mean, (2.5 + 5)
    // / 2 = 3.75.
    const std::vector<ScaleCase> cases = {
        {MainCameraScaler::ScaleType::Width, 750, 1334, 5.0f},
        {MainCameraScaler::ScaleType::Height, 750, 1334, 5.0f},
        {MainCameraScaler::ScaleType::Middle, 750, 1334, 5.0f},
        {MainCameraScaler::ScaleType::AspectRatioDepending, 750, 1334, 5.0f},
        {MainCameraScaler::ScaleType::Width, 1500, 1334, 2.5f},
        {MainCameraScaler::ScaleType::Height, 1500, 1334, 5.0f},
        {MainCameraScaler::ScaleType::Middle, 1500, 1334, 3.75f},
    };
    auto* scaler = camera->gameObject()->AddComponent<MainCameraScaler>();
    scaler->myCamera = camera;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        engine::Screen::SetResolution(c.width, c.height);
        scaler->type = c.type;
        scaler->OrthographicSize(5.0f);
        // No frame runs in between, so the size has to be right as soon as the call returns.
        EXPECT_NEAR(camera->orthographicSize(), c.size, 1e-4f);
    }
}

}  // namespace
}  // namespace farm_scene_test
