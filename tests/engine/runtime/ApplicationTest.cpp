/*
 * Checks application-wide state: pause and focus, identity, platform and data folder. The first
 * test drives the Simulate calls while recorders and event handlers write into one shared hook
 * log, so the order between them shows. The second reads the values as the fixture leaves them,
 * then switches the platform by name.
 */
#include "engine/runtime/Application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "tests/engine/runtime/Recorder.h"

using engine::Application;
using engine::GameObject;
using runtime_test::HookLog;

namespace {

class ApplicationTest : public engine::testing::EngineTest {};

TEST_F(ApplicationTest, PauseAndFocusReachActiveBehavioursBeforeTheEvents) {
    GameObject::Create("A")->AddComponent<runtime_test::Recorder>();
    auto* off = GameObject::Create("Off");
    off->AddComponent<runtime_test::Recorder>();
    off->SetActive(false);
    Application::pauseChanged += [](bool p) { HookLog().push_back(p ? "event pause" : "event resume"); };
    Application::focusChanged += [](bool f) { HookLog().push_back(f ? "event focus" : "event blur"); };
    // Adding a recorder to an active object already logs Awake and OnEnable, and ElementsAre wants
    // the exact list, so those entries must go first.
    HookLog().clear();
    Application::SimulateFocus(false);
    Application::SimulatePause(true);
    Application::SimulatePause(false);
    EXPECT_THAT(HookLog(), ::testing::ElementsAre("A.Focus(false)", "event blur", "A.Pause(true)",
                                                  "event pause", "A.Pause(false)", "event resume"));
    EXPECT_FALSE(Application::isFocused());
}

TEST_F(ApplicationTest, IdentityPlatformAndDataFolder) {
    EXPECT_EQ(Application::identifier(), "com.sunnyacre.game");
    EXPECT_EQ(Application::productName(), "Sunny Acre");
    EXPECT_FALSE(Application::isEditor());
    EXPECT_EQ(Application::platform(), engine::RuntimePlatform::Android);
    Application::SetPlatform(Application::PlatformFromName("IPhonePlayer"));
    EXPECT_EQ(Application::PlatformName(Application::platform()), "IPhonePlayer");
    // The current platform is IPhonePlayer here, so Android is the fallback for an unknown name
    // and not just the platform in force.
    EXPECT_EQ(Application::PlatformFromName("Toaster"), engine::RuntimePlatform::Android);
    EXPECT_EQ(std::filesystem::path(Application::persistentDataPath()), std::filesystem::path(dataDir()));
    EXPECT_TRUE(std::filesystem::is_directory(Application::persistentDataPath()));
}

}  // namespace
