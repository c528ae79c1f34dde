/*
 * Checks how a camera turns world points into viewport and screen points and back, and how main()
 * chooses among cameras. Each test makes its cameras through the fixture after setting the screen
 * size it relies on, or gives the camera a texture that replaces it. The expected numbers follow
 * from the orthographic size, which is half the height of the view in world units.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"

namespace engine {
namespace {

class CameraTest : public testing::EngineTest {
protected:
    Camera* MakeCamera(Vector3 at) {
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition(at);
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ConversionsFollowTheScreenShape) {
    struct Case {
        int width, height;
        float halfWidthUnits;  // orthographic size 5 times the aspect
    } cases[] = {{1080, 1920, 5.0f * 1080 / 1920}, {1920, 1080, 5.0f * 1920 / 1080}};
    // On 1080 x 1920 the half width is 5 * 0.5625 = 2.8125 units, so the right edge lies at x =
    // 4.8125.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Screen::SetResolution(c.width, c.height);
        Camera* cam = MakeCamera({2, 3, -10});
        EXPECT_FLOAT_EQ(cam->aspect(), static_cast<float>(c.width) / c.height);
        EXPECT_EQ(cam->pixelWidth(), c.width);

        // The right edge of the view, half way up.
        Vector3 edge{2 + c.halfWidthUnits, 3, 0};
        Vector3 vp = cam->WorldToViewportPoint(edge);
        EXPECT_NEAR(vp.x, 1, 1e-5f);
        EXPECT_NEAR(vp.y, 0.5f, 1e-5f);
        EXPECT_NEAR(vp.z, 10, 1e-5f);
        Vector3 screen = cam->WorldToScreenPoint(edge);
        EXPECT_NEAR(screen.x, static_cast<float>(c.width), 0.01f);
        EXPECT_NEAR(screen.y, c.height / 2.0f, 0.01f);
        // The bottom-left pixel is the view's bottom-left corner on the plane 10 units ahead.
        Vector3 corner = cam->ScreenToWorldPoint({0, 0, 10});
        EXPECT_NEAR(corner.x, 2 - c.halfWidthUnits, 1e-4f);
        // The view reaches 5 units below the camera's y of 3, hence -2.
        EXPECT_NEAR(corner.y, -2, 1e-4f);
        EXPECT_NEAR(corner.z, 0, 1e-4f);

        // The z of a converted point is its distance from the camera, and the way back needs it:
        // the second point, at z 4, travels as depth 14.
        for (Vector3 p : {Vector3(-7.25f, 11.5f, 0), Vector3(0.1f, -0.3f, 4)}) {
            Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
            EXPECT_NEAR(back.x, p.x, 1e-4f);
            EXPECT_NEAR(back.y, p.y, 1e-4f);
            EXPECT_NEAR(back.z, p.z, 1e-4f);
            Vector3 viaViewport = cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p));
            EXPECT_NEAR(viaViewport.x, p.x, 1e-4f);
        }
        Object::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, SizeAndRectChangeTheMapping) {
    Screen::SetResolution(1000, 1000);
    Camera* cam = MakeCamera({0, 0, -10});
    cam->SetOrthographicSize(2);
    // Size 2 shows 4 units over 1000 pixels, 250 per unit, so x = 1 lands at 500 + 250.
    EXPECT_NEAR(cam->WorldToScreenPoint({1, 1, 0}).x, 750, 0.01f);
    cam->SetRect({0.5f, 0, 0.5f, 1});  // the right half of the screen
    EXPECT_EQ(cam->pixelWidth(), 500);
    EXPECT_NEAR(cam->aspect(), 0.5f, 1e-6f);
    // The view's centre is now the middle of the right half: 500 + 500 / 2.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 0}).x, 750, 0.01f);
    EXPECT_THROW(cam->SetOrthographicSize(0), ArgumentException);
}

TEST_F(CameraTest, TargetTextureGivesThePixelSize) {
    Camera* cam = MakeCamera({0, 0, -10});
    cam->SetTargetTexture(std::make_shared<RenderTexture>(256, 128));
    EXPECT_EQ(cam->pixelWidth(), 256);
    EXPECT_EQ(cam->pixelHeight(), 128);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMain) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Made first but untagged, so main() must go by the tag and not just by age.
    Camera* other = MakeCamera({});
    Camera* first = MakeCamera({});
    first->gameObject()->SetTag("MainCamera");
    Camera* second = MakeCamera({});
    second->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    (void)other;
}

}  // namespace
}  // namespace engine
