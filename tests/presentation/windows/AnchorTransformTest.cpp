/*
 * Places a badge relative to a camera's viewport and checks its world position after one frame.
 * The fixture builds cameras and anchors, and the tests then call Step, because the anchor moves
 * its object on the first frame and not when it is added. A given camera comes first, then the
 * main one; with neither, the anchor logs a message and stays put.
 */
#include "presentation/windows/AnchorTransform.h"

#include <gtest/gtest.h>

#include "engine/base/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"

namespace {

using engine::Vector3;

// The default phone screen (1080 x 1920) through an orthographic camera of size 5 at the
// origin: the view spans x ±2.8125, y ±5.
class AnchorTransformTest : public engine::testing::EngineTest {
protected:
    engine::Camera* MakeCamera(const char* name, Vector3 at, bool main) {
        engine::GameObject* go = engine::GameObject::Create(name);
        if (main) go->SetTag("MainCamera");
        go->transform()->SetPosition(at);
        return go->AddComponent<engine::Camera>();
    }
    AnchorTransform* Anchor(engine::Vector2 viewport, engine::Vector2 offset, bool horizontal, bool vertical,
                            engine::Camera* camera = nullptr) {
        engine::GameObject* go = engine::GameObject::Create("Badge");
        // No coordinate matches an expected anchored one, so an axis that was left alone can be
        // told from one that was set.
        go->transform()->SetPosition({7, 8, 3});
        auto* anchor = go->AddComponent<AnchorTransform>();
        // These fields are set before the first frame, when the anchor reads them.
        anchor->targetViewportPoint = viewport;
        anchor->offset = offset;
        anchor->setHorizontalPosition = horizontal;
        anchor->setVerticalPosition = vertical;
        anchor->cameraRef = camera;
        return anchor;
    }
};

TEST_F(AnchorTransformTest, PinsTheChosenAxesToTheViewportPointOnTheFirstFrame) {
    MakeCamera("Main Camera", {0, 0, -10}, true);
    auto* both = Anchor({1, 1}, {-0.5f, -1}, true, true);
    auto* across = Anchor({0, 0.5f}, {1, 1}, true, false);
    auto* none = Anchor({1, 1}, {0, 0}, false, false);
    EXPECT_EQ(both->transform()->position(), Vector3(7, 8, 3));  // not before its first frame

    Step();
    // Viewport (1, 1) is the top right corner, (2.8125, 5). Adding the offset (-0.5, -1) gives
    // (2.3125, 4), and z stays 3.
    EXPECT_EQ(both->transform()->position(), Vector3(2.3125f, 4, 3));
    // The left edge at -2.8125 plus 1 gives -1.8125. The y offset is ignored because the vertical
    // axis is off.
    EXPECT_EQ(across->transform()->position(), Vector3(-1.8125f, 8, 3));
    EXPECT_EQ(none->transform()->position(), Vector3(7, 8, 3));
    // An empty camera reference is filled in with the main camera.
    EXPECT_EQ(both->cameraRef.get(), engine::Camera::main());
}

TEST_F(AnchorTransformTest, AGivenCameraIsUsedInPlaceOfTheMainOne) {
    MakeCamera("Main Camera", {0, 0, -10}, true);
    engine::Camera* side = MakeCamera("Side Camera", {100, 0, -10}, false);
    auto* anchor = Anchor({0.5f, 0}, {0, 0}, true, true, side);
    Step();
    // The bottom middle of the side camera's view is (100, -5). The main camera would have given x
    // = 0.
    EXPECT_EQ(anchor->transform()->position(), Vector3(100, -5, 3));
}

TEST_F(AnchorTransformTest, WithoutACameraItReportsAndStaysPut) {
    auto* anchor = Anchor({1, 1}, {0, 0}, true, true);
    Step();
    ExpectLog("has no camera to anchor to");
    EXPECT_EQ(anchor->transform()->position(), Vector3(7, 8, 3));
}

}  // namespace
