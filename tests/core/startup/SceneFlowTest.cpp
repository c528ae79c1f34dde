/*
 * Drives the start-up scenes frame by frame, from region choice and consent through the splash to
 * the loading screen. The fixtures register small scenes whose builders create the components
 * under test and store them in fixture members, usable once the scene has been built. The tests
 * then supply what is missing, such as the player's answers or the end of an animation, and check
 * which scenes are loaded and what was stored or logged. Loads take frames, so checks follow
 * Step(), RunFor() or RunUntil().
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/startup/LoadingSceneManager.h"
#include "core/startup/SceneLoader.h"
#include "core/startup/SplashSceneLoader.h"
#include "engine/base/TimeSpan.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "presentation/windows/ScreenEffectsManager.h"
#include "scenes/InterfaceBuilders.h"
#include "services/analytics/GDPRPopUp.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::SceneManager;
using engine::TimeSpan;
using engine::services::AnalyticsLog;
using ::testing::ElementsAreArray;

bool Loaded(const char* name) { return SceneManager::GetSceneByName(name).isLoaded(); }

TEST(SceneLoaderRegion, WholeHoursOfTheOffsetPickTheRegion) {
    struct Case {
        const char* name;
        TimeSpan offset;
        const char* region;
    };
    // The cases put EU at whole hours -2 to 3. A fraction is dropped toward zero: 3.75 counts as 3
    // and -2.5 as -2, both EU. Rounding down would turn -2.5 into -3 and give WW.
    const Case cases[] = {
        {"UTC+3", TimeSpan::FromHours(3), "EU"},       {"UTC+4", TimeSpan::FromHours(4), "WW"},
        {"UTC-2", TimeSpan::FromHours(-2), "EU"},      {"UTC-3", TimeSpan::FromHours(-3), "WW"},
        {"UTC+5:30", TimeSpan::FromHours(5.5), "WW"},  {"UTC-2:30", TimeSpan::FromHours(-2.5), "EU"},
        {"UTC+3:45", TimeSpan::FromHours(3.75), "EU"}, {"UTC", TimeSpan::Zero, "EU"},
    };
    for (const Case& c : cases) EXPECT_EQ(SceneLoader::RegionFor(c.offset), c.region) << c.name;
}

// A consent scene of the bare components, and a player who answers whatever is shown.
class ConsentSceneTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // One test calls SetUp() again for each of its cases on the same fixture object, so the
        // counters must be cleared here; their initialisers run only once.
        panelsShown = 0;
        gatesShown = 0;
        SceneManager::Register("Consent", 0, [this] {
            GameObject* holder = GameObject::Create("GDPRPopUp");
            gdpr = holder->AddComponent<GDPRPopUp>();
            GameObject* panel = GameObject::Create("Panel", holder->transform());
            panel->SetActive(false);
            gdpr->GDPRChild = panel;
            gate = GameObject::Create("AgeGate");
            gate->SetActive(false);
            auto* loader = GameObject::Create("Loader")->AddComponent<SceneLoader>();
            loader->sceneToLoadOnFinish = "Next";
            loader->ageGateOn = gate;
            loader->gdprPopup = gdpr;
        });
        SceneManager::Register("Next", 1, [] { GameObject::Create("NextRoot"); });
        // Answers for the player once per frame. The null checks cover frames before the Consent
        // builder has run. Each prompt is closed in the frame it is counted, so a count of 1 means
        // one showing, however long the test runs.
        engine::Engine::AddFrameStage(engine::FrameStage::Update, "test:player", [this] {
            if (gdpr && gdpr->IsGDPROn()) {
                ++panelsShown;
                gdpr->AcceptAndKill();
            }
            if (gate && gate->activeSelf()) {
                ++gatesShown;
                PlayerPrefs::SetInt("PlayerAge", 30);
                gate->SetActive(false);
            }
        });
    }

    void Run() {
        SceneManager::LoadScene("Consent");
        ASSERT_TRUE(RunUntil([] { return Loaded("Next"); }, 30.0f));
    }

    engine::Ref<GDPRPopUp> gdpr;
    engine::Ref<GameObject> gate;
    int panelsShown = 0;
    int gatesShown = 0;
};

// The panel needs both the EU region and no earlier acceptance, while the gate depends only on a
// missing age. A WW player with a known age therefore goes straight to Next and sends no events.
TEST_F(ConsentSceneTest, PanelAndGateShowOnlyWhenTheirAnswerIsMissing) {
    struct Case {
        const char* name;
        double offsetHours;
        bool acceptedBefore;
        bool ageBefore;
        const char* region;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"EU first launch",
         1,
         false,
         false,
         "EU",
         {"EU_ShowGDPR", "EU_CloseGDPR", "EU_ShowAgeGate", "EU_CloseAgeGate"}},
        {"EU, accepted before", 1, true, false, "EU", {"EU_ShowAgeGate", "EU_CloseAgeGate"}},
        {"EU, age known", 3, false, true, "EU", {"EU_ShowGDPR", "EU_CloseGDPR"}},
        {"WW first launch", 4, false, false, "WW", {"WW_ShowAgeGate", "WW_CloseAgeGate"}},
        {"WW, age known", -3, false, true, "WW", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarts the fixture so that no scene, counter or stored answer passes from one case to
        // the next. The framework's own SetUp() and TearDown() still pair up around the loop.
        TearDown();
        SetUp();
        SetUtcOffset(TimeSpan::FromHours(c.offsetHours));
        if (c.acceptedBefore) PlayerPrefs::SetInt("HasShowngGDPR", 1);
        if (c.ageBefore) PlayerPrefs::SetInt("PlayerAge", 40);
        Run();
        EXPECT_EQ(PlayerPrefs::GetString("UserType", ""), c.region);
        EXPECT_THAT(AnalyticsLog::EventNames("engine"), ElementsAreArray(c.events));
        // The std::string makes this a comparison of text; two const char* values would compare
        // addresses. && binds before ?:, so one showing is expected only for EU without an earlier
        // acceptance.
        EXPECT_EQ(panelsShown, c.region == std::string("EU") && !c.acceptedBefore ? 1 : 0);
        EXPECT_EQ(gatesShown, c.ageBefore ? 0 : 1);
    }
}

TEST_F(ConsentSceneTest, TheNextSceneWaitsForTheOpenPanel) {
    SetUtcOffset(TimeSpan::FromHours(2));
    engine::Engine::RemoveFrameStage("test:player");
    SceneManager::LoadScene("Consent");
    RunFor(20.0f);  // nobody answers: no time limit
    EXPECT_TRUE(gdpr->IsGDPROn());
    EXPECT_FALSE(Loaded("Next"));
    gdpr->AcceptAndKill();
    // No frame runs between accepting and storing the age, so the loader finds an age when it goes
    // on, and no gate is left waiting for an answer.
    PlayerPrefs::SetInt("PlayerAge", 30);
    ASSERT_TRUE(RunUntil([] { return Loaded("Next"); }, 10.0f));
    EXPECT_EQ(PlayerPrefs::GetInt("HasShowngGDPR", 0), 1);
}

class SplashTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::Register("Splash", 0, [this] {
            GameObject* parent = GameObject::Create("SplashRoot");
            auto* color = GameObject::Create("Color", parent->transform())->AddComponent<engine::ui::Image>();
            GameObject* title = GameObject::Create("Title", parent->transform());
            auto* group = title->AddComponent<engine::ui::CanvasGroup>();
            title->SetActive(false);
            GameObject* logo = GameObject::Create("Logo", parent->transform());
            logo->AddComponent<engine::ui::Image>();
            loader = logo->AddComponent<SplashSceneLoader>();
            // This is the number Next is registered under below; the two must agree.
            loader->sceneToLoad = 1;
            loader->colorScreen = color;
            loader->gameSplashImage = group;
            loader->progressBar =
                GameObject::Create("Bar", parent->transform())->AddComponent<engine::ui::Image>();
        });
        SceneManager::Register("Next", 1, [] { GameObject::Create("NextRoot"); });
    }
    // The order matters. Step() gives the scene a frame to be built, because its builder sets
    // loader; LoadGame() then starts the load, and CanLoadNextScene() stands for the end of the
    // animation. Waiting for SplashRoot to go shows that the old scene was removed, not merely
    // that Next has loaded.
    void Play() {
        SceneManager::LoadScene("Splash");
        Step();
        loader->LoadGame();
        RunFor(1.0f);
        EXPECT_FALSE(SceneManager::GetSceneByName("Next").isLoaded());  // held until the animation ends
        loader->CanLoadNextScene();
        ASSERT_TRUE(RunUntil([] { return GameObject::Find("SplashRoot") == nullptr; }, 10.0f));
    }
    engine::Ref<SplashSceneLoader> loader;
};

TEST_F(SplashTest, FirstLaunchWritesTheAgeDesignationAndMergesIntoTheNextScene) {
    Play();
    EXPECT_EQ(PlayerPrefs::GetInt("USER_AGE", 0), 1800);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneAt(0).name(), "Next");
    EXPECT_NE(GameObject::Find("NextRoot"), nullptr);
}

TEST_F(SplashTest, LaterLaunchesKeepTheStoredAgeDesignation) {
    // Differs from the 1800 written on a first launch, so an overwrite would show in the last
    // check.
    PlayerPrefs::SetInt("USER_AGE", 2100);
    Play();
    EXPECT_EQ(PlayerPrefs::GetInt("USER_AGE", 0), 2100);
}

// A loading screen with a bar, between a "From" scene and a "To" scene.
class LoadingScreenTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InterfaceBuilders::RegisterTemplates();
        SceneManager::Register("From", 0, [] { GameObject::Create("FromRoot"); });
        SceneManager::Register("LoadingScreen", 1, [this] {
            GameObject* go = GameObject::Create("Loading");
            manager = go->AddComponent<LoadingSceneManager>();
            bar = GameObject::Create("Bar", go->transform())->AddComponent<engine::ui::Image>();
            manager->progressBar = bar;
        });
        SceneManager::Register("To", 2, [] { GameObject::Create("ToRoot"); });
        SceneManager::LoadScene("From");
        Step();
    }
    engine::Ref<LoadingSceneManager> manager;
    engine::Ref<engine::ui::Image> bar;
};

TEST_F(LoadingScreenTest, HeldUntilTheCallersFadeThenTheBarFillsAndTheSceneWaitsForTheAnimation) {
    LoadingSceneManager::LoadSceneWithLoadingScreen("To", true);
    RunFor(2.0f);
    EXPECT_TRUE(LoadingSceneManager::IsLoading());
    EXPECT_FALSE(Loaded("LoadingScreen"));  // the caller's closing fade has not cleared it

    // The same flag serves twice: clearing it here lets the loading screen in, and further down it
    // is true again while the screen's own animation is awaited.
    LoadingSceneManager::IsWaitingEvent(false);
    ASSERT_TRUE(RunUntil([] { return Loaded("LoadingScreen") && !Loaded("From"); }, 5.0f));
    RunFor(3.0f);
    // The target is loaded behind the screen and held at 0.9, which the bar shows as full.
    ASSERT_TRUE(manager);
    EXPECT_EQ(LoadingSceneManager::SceneToLoad(), "To");
    EXPECT_TRUE(LoadingSceneManager::IsWaitingEvent());
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_FALSE(Loaded("To"));

    // The fade can finish no earlier than 0.3 + 1 = 1.3 seconds from here, so at 1.2 the target
    // must still be held back.
    manager->OnFinishLoadingScreenAnimation();
    RunFor(1.2f);  // 0.3 s delay + most of the 1 s fade
    EXPECT_FALSE(Loaded("To"));
    ASSERT_TRUE(RunUntil([] { return !LoadingSceneManager::IsLoading(); }, 5.0f));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "To");
    // The overlay is still opaque when loading ends, so To becomes active behind it; the loading
    // screen must be gone two frames later.
    EXPECT_FLOAT_EQ(ScreenEffectsManager::Instance()->overlayImage->color().a, 1.0f);
    RunFrames(2);
    EXPECT_FALSE(Loaded("LoadingScreen"));
    EXPECT_EQ(GameObject::Find("Loading LoadingScreen"), nullptr);  // the hand-over's host is gone
}

TEST_F(LoadingScreenTest, ASecondHandOverWaitsForTheFirst) {
    LoadingSceneManager::LoadSceneWithLoadingScreen("To", false);
    // Requested in the same frame, before the first hand-over has had a frame to run. If it did
    // not wait its turn, SceneToLoad() would read From below.
    LoadingSceneManager::LoadSceneWithLoadingScreen("From", false);
    ASSERT_TRUE(RunUntil([] { return Loaded("LoadingScreen"); }, 5.0f));
    EXPECT_EQ(LoadingSceneManager::SceneToLoad(), "To");  // the second has not begun
}

}  // namespace
