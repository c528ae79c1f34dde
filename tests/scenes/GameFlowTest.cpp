/*
 * Runs the whole game headless from its first scene and checks what a start-up leaves behind:
 * loaded scenes, saved preferences, analytics events, wallet, inventory and farm. Three of the
 * tests go through Launch and then wait until GameController is initialized and reports that
 * loading has finished; the consent test starts at its own scene and stops at the title. Scenes
 * have to be registered before one is loaded by index. Much of what is checked is state shared
 * through singletons and PlayerPrefs, so the tests depend on the fixture's set-up, tear-down and
 * simulated restart to separate one run from the next.
 */
#include "scenes/GameScenes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/startup/GameController.h"
#include "core/startup/LoadingSceneManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Settings.h"
#include "engine/testing/EngineTest.h"
#include "farm/tilemap/FarmDataController.h"
#include "presentation/audio/AudioController.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/localisation/LanguageButton.h"
#include "presentation/localisation/LanguageDropdown.h"
#include "presentation/localisation/LoadingTipsController.h"
#include "presentation/pools/ParticleManager.h"
#include "presentation/windows/DeleteDataUI.h"
#include "presentation/windows/ScreenEffectsManager.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::SceneManager;
using engine::services::AnalyticsLog;
using ::testing::Contains;
using ::testing::IsSupersetOf;
using ::testing::Not;

// The game as the program runs it: every scene registered, the consent scene answered from the
// settings, started at build index 0.
class GameFlowTest : public engine::testing::EngineTest {
protected:
    // Registration comes first because the load that follows names its scene only by build index.
    // The second-launch test calls this again after its restart, so it has to work more than once
    // in a test.
    void Launch() {
        GameScenes::Register({.answerConsentFromSettings = true});
        SceneManager::LoadScene(GameScenes::StudioSplashIndex);
    }
    // Returns false if loading has not finished within the limit of 40, so callers wrap it in
    // ASSERT_TRUE and stop there. The order inside the condition matters: Instance() is
    // dereferenced only once IsInitialized() holds.
    bool RunIntoTheGame() {
        return RunUntil(
            [] { return GameController::IsInitialized() && GameController::Instance()->FinishedLoading(); },
            40.0f);
    }
    static bool InScene(const char* name) { return SceneManager::GetActiveScene().name() == name; }
    // Dereferences the manager and its image without a check, so call it only once a scene has
    // created them.
    static float OverlayAlpha() { return ScreenEffectsManager::Instance()->overlayImage->color().a; }
};

TEST_F(GameFlowTest, AFreshInstallPassesEveryScreenIntoTheGameAndAnswersConsentLikeATap) {
    Launch();
    // Each scene places its pieces: the language choice on the title, the tips on the loading
    // screen; the game scene is never active before the loading screen has covered the screen.
    bool sawLanguages = false;
    // The flags are set while the run advances, because the title and the loading screen are gone
    // by the time the game is ready and could not be inspected afterwards.
    bool sawTips = false;
    bool gameBeforeCover = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Both language widgets must exist in the same frame, with the title as the active
            // scene; one without the other leaves the flag false.
            if (InScene("Title") && engine::FindObjectOfType<Lexicana::LanguageButton>() != nullptr &&
                engine::FindObjectOfType<Lexicana::LanguageDropdown>() != nullptr)
                sawLanguages = true;
            if (engine::FindObjectOfType<Lexicana::LoadingTipsController>() != nullptr) sawTips = true;
            // Catches a frame where the game scene is loaded, its controller is not yet up and the
            // cover is still see-through, for example at alpha 0.6. Once the controller is
            // initialized the test no longer applies, so the later fade does not trip it. The
            // overlay is read last, after the scene is known to be loaded.
            if (SceneManager::GetSceneByName("Game").isLoaded() && !GameController::IsInitialized() &&
                ScreenEffectsManager::Instance()->overlayImage->color().a < 1.0f)
                gameBeforeCover = true;
            return GameController::IsInitialized() && GameController::Instance()->FinishedLoading();
        },
        40.0f));
    EXPECT_TRUE(sawLanguages);
    EXPECT_TRUE(sawTips);
    EXPECT_FALSE(gameBeforeCover);
    EXPECT_TRUE(InScene("Game"));

    // The test clock sits at UTC: an EU player, who saw the panel and the gate once.
    EXPECT_EQ(PlayerPrefs::GetInt("USER_AGE", 0), 1800);
    EXPECT_EQ(PlayerPrefs::GetString("UserType", ""), "EU");
    EXPECT_EQ(PlayerPrefs::GetInt("HasShowngGDPR", 0), 1);
    // The fallbacks differ on purpose: a missing preference gives 0 and a missing setting gives
    // -1, so two absent values cannot pass as equal.
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerAge", 0), engine::Settings::Get<int>("headless.playerAge", -1));
    // The fallback of -1 keeps "never answered" apart from the stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("GDPR_NonConsent", -1), 0);  // accepted
    // A superset match lets other events be logged too and does not check the order of these four.
    EXPECT_THAT(AnalyticsLog::EventNames("engine"),
                IsSupersetOf({"EU_ShowGDPR", "EU_CloseGDPR", "EU_ShowAgeGate", "EU_CloseAgeGate"}));
    const auto standard = AnalyticsLog::Records("engine", "standardEvent");
    // Must stop the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(standard.empty());
    EXPECT_EQ(standard.back().name, "AgeGate_Set");

    EXPECT_EQ(GameController::Instance()->managers.size(), 8u);
    EXPECT_EQ(CountLog("All managers finished loading"), 1);
    // The cover may still be visible at the moment loading finishes, so the alpha is read a second
    // later.
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0.0f);
    // Splash, consent, title and loading screen are gone; the farm lies under the game scene.
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_TRUE(SceneManager::GetSceneByName("GameFarm").isLoaded());

    // The game scene's pieces.
    EXPECT_NE(engine::FindObjectOfType<Nimbo>(), nullptr);
    EXPECT_NE(engine::FindObjectOfType<TesseraFramework::AudioController>(), nullptr);
    EXPECT_NE(engine::FindObjectOfType<DeleteDataUI>(), nullptr);
    EXPECT_NE(engine::FindObjectOfType<ParticleManager>(), nullptr);
    EXPECT_NE(GameObject::Find("PopupsCanvas"), nullptr);
    // The start-up logs no error at all.
    for (const auto& l : LogLines())
        if (l.type == engine::LogType::Error || l.type == engine::LogType::Exception)
            ADD_FAILURE() << "an error was logged: " << l.text;
}

// The first play test: nothing is bought yet; the start-up built the wallet, the inventory and
// the farm from the balance asset.
TEST_F(GameFlowTest, TheGameStartsWithTheBalanceAssetsWalletInventoryAndFarm) {
    Launch();
    ASSERT_TRUE(RunIntoTheGame());
    const std::shared_ptr<GameData>& balance = GameController::Instance()->GameData();
    ASSERT_NE(balance, nullptr);

    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), balance->defaultCoins);
    EXPECT_EQ(CurrencyManager::Instance()->RealGems(), balance->defaultGems);

    InventoryDataEntity& inventory = InventoryDataController::Instance()->MyInventoryData();
    // Sizes are compared first, then quantities by id, so the order of the seed list does not
    // matter but an extra entry fails.
    ASSERT_EQ(inventory.InventoryCropSeedsList.size(), balance->DefaultInventoryCropSeedsData.size());
    for (std::size_t i = 0; i < balance->DefaultInventoryCropSeedsData.size(); ++i) {
        const FarmObjectInventorySaveData& seeds = balance->DefaultInventoryCropSeedsData[i];
        EXPECT_EQ(inventory.GetSeedCropsAmount(seeds.DataID()), seeds._quantity) << seeds.DataID();
    }

    FarmDataEntity& farm = FarmDataController::Instance()->MyFarmData();
    // Has to be fatal: the loop uses one index for both lists and would run past the shorter one.
    // Unlike the seeds, plots are compared by position, so their order counts.
    ASSERT_EQ(farm.Plots_SaveData.size(), balance->DefaultPlotsData.size());
    for (std::size_t i = 0; i < farm.Plots_SaveData.size(); ++i)
        EXPECT_EQ(farm.Plots_SaveData[i]->_originCoord, balance->DefaultPlotsData[i]->_originCoord)
            << "plot " << i;
}

TEST_F(GameFlowTest, ASecondLaunchAsksNothingAndLoadsTheSavedGame) {
    Launch();
    ASSERT_TRUE(RunIntoTheGame());
    // Moves the balance off its starting value, so a second launch that rebuilt the wallet from
    // the defaults would not match. The result is read back instead of being computed here.
    CurrencyManager::Instance()->UpdateCoins(25);
    const int32_t coins = CurrencyManager::Instance()->RealCoins();
    engine::Application::SimulateQuit();  // the save is flushed on the way out
    Step();

    // The checks below need this to empty the recorded events and log lines, because the first
    // launch produces the same ones, yet to keep the saved game.
    SimulateRestart();
    Launch();
    ASSERT_TRUE(RunIntoTheGame());
    EXPECT_EQ(CurrencyManager::Instance()->RealCoins(), coins);
    EXPECT_THAT(AnalyticsLog::EventNames("engine"), Not(Contains("EU_ShowGDPR")));
    EXPECT_THAT(AnalyticsLog::EventNames("engine"), Not(Contains("EU_ShowAgeGate")));
    EXPECT_EQ(CountLog("All managers finished loading"), 1);
}

TEST_F(GameFlowTest, TheConsentSceneIsAnsweredWithTheSettingsThroughItsButtons) {
    // nonConsent is the preference value expected afterwards, the inverse of consent: true gives 0
    // and false gives 1.
    struct Case {
        const char* name;
        bool consent;
        int age;
        int nonConsent;
    };
    const Case cases[] = {{"accepts, adult", true, 40, 0}, {"declines, minor", false, 12, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp before the body and runs TearDown after it, so each
        // pass closes the current engine and opens a new one. The calls stay paired, and the first
        // case's answers do not reach the second.
        TearDown();
        SetUp();
        // Both settings are in place before the consent scene loads, since its answers are taken
        // from them.
        engine::Settings::Set("headless.gdprConsent", c.consent);
        engine::Settings::Set("headless.playerAge", c.age);
        GameScenes::Register({.answerConsentFromSettings = true});
        SceneManager::LoadScene(GameScenes::ConsentIndex);
        // The title being loaded marks the consent scene as finished; the game itself is not
        // awaited.
        ASSERT_TRUE(RunUntil([] { return SceneManager::GetSceneByName("Title").isLoaded(); }, 20.0f));
        EXPECT_EQ(PlayerPrefs::GetInt("GDPR_NonConsent", -1), c.nonConsent);
        EXPECT_EQ(PlayerPrefs::GetInt("HasShowngGDPR", 0), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerAge", 0), c.age);
        const auto standard = AnalyticsLog::Records("engine", "standardEvent");
        ASSERT_FALSE(standard.empty());
        EXPECT_EQ(standard.back().name, "AgeGate_Set");
    }
}

}  // namespace
