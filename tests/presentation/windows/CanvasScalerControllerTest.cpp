/*
 * Checks how a canvas scaler's width-or-height match follows the shape of the screen. Each test
 * sets a resolution, steps a frame so that the controller reads it, and then looks at the
 * resulting match. Between two aspect limits the match is interpolated linearly; beyond them it
 * stays at the nearer limit's value. The controller remembers its last match, so a value set on
 * the scaler by other code survives until the screen gives a different one.
 */
#include "presentation/windows/CanvasScalerController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace {

using Misc::CanvasScalerController;
using Misc::DeviceOrientation;

class CanvasScalerControllerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* go = engine::GameObject::Create("HudCanvas");
        go->AddComponent<engine::ui::Canvas>();
        scaler = go->AddComponent<engine::ui::CanvasScaler>();
        scaler->SetUiScaleMode(engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        controller = go->AddComponent<CanvasScalerController>();
        controller->canvasScaler = scaler;
    }

    engine::ui::CanvasScaler* scaler = nullptr;
    CanvasScalerController* controller = nullptr;
};

TEST_F(CanvasScalerControllerTest, TheMatchSlidesBetweenTheAspectLimitsOfTheOrientation) {
    // The expected values come from limits of 1.4 -> 0.15 and 2.0 -> 0.8 in landscape, and 0.45 ->
    // 0 and 0.75 -> 1 in portrait. At 1700x1000 the aspect is 1.7, so the match is 0.15 + 0.65 *
    // 0.3 / 0.6 = 0.475.
    struct Case {
        const char* what;
        DeviceOrientation orientation;
        int width, height;
        float match;
    } cases[] = {
        {"landscape 16:9", DeviceOrientation::Landscape, 1920, 1080,
         0.15f + 0.65f * (16.0f / 9.0f - 1.4f) / 0.6f},
        {"landscape 4:3, below the lower limit", DeviceOrientation::Landscape, 1024, 768, 0.15f},
        {"landscape 21:9, above the upper limit", DeviceOrientation::Landscape, 2520, 1080, 0.8f},
        {"landscape 1.7 (half way)", DeviceOrientation::Landscape, 1700, 1000, 0.475f},
        {"portrait 9:16", DeviceOrientation::Portrait, 1080, 1920, (9.0f / 16.0f - 0.45f) / 0.3f},
        {"portrait 0.6 (half way)", DeviceOrientation::Portrait, 600, 1000, 0.5f},
        {"portrait 9:21, below the lower limit", DeviceOrientation::Portrait, 1080, 2520, 0.0f},
        {"portrait 3:4, at the upper limit", DeviceOrientation::Portrait, 1536, 2048, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controller->deviceOrientation = c.orientation;
        engine::Screen::SetResolution(c.width, c.height);
        Step();
        EXPECT_FLOAT_EQ(controller->currentAspect,
                        static_cast<float>(c.width) / static_cast<float>(c.height));
        EXPECT_NEAR(scaler->matchWidthOrHeight(), c.match, 1e-5f);
        EXPECT_NEAR(controller->lastMatchValue, c.match, 1e-5f);
    }
}

TEST_F(CanvasScalerControllerTest, TheScalerIsOnlyWrittenWhenTheMatchChanges) {
    engine::Screen::SetResolution(1920, 1080);
    Step();
    // Someone else sets the match; an unchanged screen leaves it alone.
    scaler->SetMatchWidthOrHeight(0.3f);
    RunFrames(3);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0.3f);

    // The aspect is now about 2.33, past the limit of 2.0, so the match goes from about 0.559 to
    // 0.8 and the write replaces the 0.3.
    engine::Screen::SetResolution(2520, 1080);
    Step();
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0.8f);

    // Without a scaler the value is still worked out.
    controller->canvasScaler = nullptr;
    engine::Screen::SetResolution(1024, 768);
    Step();
    EXPECT_FLOAT_EQ(controller->lastMatchValue, 0.15f);
}

TEST_F(CanvasScalerControllerTest, EqualAspectLimitsUseTheLowerLimitsMatchInsteadOfNaN) {
    // With both limits at 1.5 the interpolation range is zero, and a plain division at width 1500
    // would be 0 / 0. The widths give aspects 1.0, 1.5 and 3.0: below, at and above the shared
    // limit.
    controller->landscapeConfig = {{1.5f, 0.25f}, {1.5f, 0.9f}};
    for (int width : {1000, 1500, 3000}) {
        engine::Screen::SetResolution(width, 1000);
        Step();
        EXPECT_FALSE(std::isnan(controller->lastMatchValue));
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0.25f) << width;
    }
}

}  // namespace
