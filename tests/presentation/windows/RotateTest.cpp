/*
 * Spins one object through the Rotate component and checks its angle field after one frame, after
 * a second more, and while game time stands still.
 */
#include "presentation/windows/Rotate.h"

#include <gtest/gtest.h>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/testing/EngineTest.h"

namespace {

class RotateTest : public engine::testing::EngineTest {};

TEST_F(RotateTest, SpinsAboutYAtAHundredDegreesPerSecondOfGameTime) {
    engine::GameObject* go = engine::GameObject::Create("Loader");
    go->transform()->SetEulerAngles({0, 20, 0});
    auto* rotate = go->AddComponent<Rotate>();

    Step();
    EXPECT_NEAR(rotate->angle.y, 20.0f + 100.0f * kFrameTime, 1e-3f);
    RunFor(1.0f);
    const float after = rotate->angle.y;
    // Time::time() already includes the first Step(), so the whole spin since the start angle of
    // 20 is compared.
    EXPECT_NEAR(after, 20.0f + 100.0f * engine::Time::time(), 0.05f);
    EXPECT_NEAR(go->transform()->eulerAngles().y, after, 0.05f);

    engine::Time::SetTimeScale(0.0f);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(rotate->angle.y, after);
}

}  // namespace
