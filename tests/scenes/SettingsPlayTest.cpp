/*
 * Plays the settings window, the gem store and the code field through drawn words, with a loopback
 * server answering the game's web calls. The fixture starts that server, points the settings at
 * it, launches the game off-screen and finishes the tutorial before a test begins. Server handlers
 * run on another thread, so the recorded claims and the replies are shared under a mutex. A typed
 * code is followed by Settle, which steps frames until the exchanges are answered, and then by
 * checks on the claims, the stored preferences and the screen. A derived fixture switches on the
 * QA settings for the cheat codes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "economy/wallet/CurrencyUI.h"
#include "engine/desktop/DesktopFrontEnd.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/ShareSheet.h"
#include "engine/services/UrlHandler.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Settings.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/testing/PlayerView.h"
#include "engine/testing/UiHelpers.h"
#include "engine/ui/InputField.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/hub/PopupNavigationController.h"
#include "presentation/windows/MenuController.h"
#include "presentation/windows/MenuWindow.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "progression/tutorial/TutorialStep_Condition.h"
#include "qa/cheats/CheatsManager.h"
#include "scenes/GameScenes.h"
#include "scenes/SettingsPanelBuilders.h"
#include "services/ads/AdsManager.h"
#include "services/ads/TapJoyOfferwall.h"
#include "services/ads/ToolAdsManager.h"
#include "services/purchases/GemStoreViews.h"
#include "tests/fixtures/FarmPlay.h"
#include "tests/fixtures/GameLaunch.h"
#include "tests/fixtures/TutorialSteps.h"

namespace {

using engine::GameObject;
using engine::testing::Drawn;
using engine::testing::PlayerView;
using TesseraFramework::Tutorial::TutorialStep_Condition;

// The settings window, the gem store and the session counters as a player meets them once the
// tutorial is behind them, drawn off-screen: every control found by its drawn words.
class SettingsPlayTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Settings::Set("net.allowLoopbackHttp", true);
        // The handler runs on the server's thread, hence the lock. It keeps the request body for
        // Claims and reads the reply when the request comes in, not when the route is set up.
        server_.server().Post("/api/claimV2/", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            claims_.push_back(req.body);
            res.set_content(claimReply_, "application/json");
        });
        server_.server().Post("/api/survey/public/Redeem",
                              [this](const httplib::Request&, httplib::Response& res) {
                                  std::lock_guard lock(mutex_);
                                  res.set_content(redeemReply_, "application/json");
                              });
        // Start returns the port, so the host setting can be written just after it, and the routes
        // are in place before the first request. Configure follows because the QA fixture needs
        // that port as well.
        engine::Settings::Set("makerServer.host", "127.0.0.1:" + std::to_string(server_.Start()));
        Configure();
        std::string why;
        ASSERT_TRUE(game_test::StartOffscreenDesktop(&why)) << why;
        ASSERT_TRUE(game_test::LaunchGame());
        // The view is made once the off-screen desktop and the game are up, which is why it is
        // held as an optional and not built with the fixture.
        view_.emplace();
        RunFor(1.5f);
        ASSERT_TRUE(game_test::FinishTutorialAsPlayed());
        game_test::BackOutOfEveryWindow();
        ASSERT_FALSE(Menus()->IsAnyWindowShowing());
    }
    void TearDown() override {
        // Undoes SetUp from the outside in: pending requests end first, then the server, then the
        // view, and the desktop it looks at after that.
        engine::net::HttpClient::CancelAllAndWait();
        server_.Stop();  // before the members its handlers use go
        view_.reset();
        engine::desktop::DesktopFrontEnd::Stop();
        EngineTest::TearDown();
    }
    // Hook for derived fixtures, called after the server has started and before the game launches,
    // so settings made here are in force for the launch.
    virtual void Configure() {}

    static TesseraFramework::MenuController* Menus() { return TesseraFramework::MenuController::Instance(); }
    PlayerView& View() { return *view_; }

    bool Tap(const std::string& words, float seconds = 1.0f, engine::testing::CallSite at = {}) {
        // Steps one frame before looking for the words, then runs on for the given time even if
        // they were not found. The result says just whether the tap landed. The match is exact, so
        // "On" does not hit a longer label containing it.
        Step();
        const bool tapped = View().TapText(words, engine::testing::TextMatch::Exact, 0, at);
        RunFor(seconds);
        return tapped;
    }

    // The words drawn readable and on top.
    void ExpectReadable(const std::string& words) {
        SCOPED_TRACE("\"" + words + "\"");
        const std::vector<Drawn> labels = View().FindText(words);
        ASSERT_FALSE(labels.empty()) << "not drawn";
        // Looks up what is drawn topmost at the centre of the first match; it has to be that same
        // label, otherwise something covers it.
        const std::optional<Drawn> top = View().TopAt(labels.front().rect.center());
        ASSERT_TRUE(top.has_value());
        EXPECT_EQ(top->instanceId, labels.front().instanceId) << "covered by " << top->Describe();
        EXPECT_GE(labels.front().rect.height, 14.0f) << "too small to read";
    }

    // The gem balance as the top bar shows it.
    static std::string CurrencyUIGems() {
        // Gives an empty string while the counter does not exist, so a caller can tell that from a
        // balance of "0".
        CurrencyUI* counters = CurrencyUI::instance();
        return counters != nullptr && counters->gemsText ? counters->gemsText->text() : std::string();
    }
    GameObject* SettingsWindow() {
        TesseraFramework::MenuWindow* window = Menus()->GetWindowByID(SettingsPanelBuilders::kWindowId);
        return window != nullptr ? window->gameObject() : nullptr;
    }
    engine::ui::InputField* CodeField() {
        GameObject* window = SettingsWindow();
        return window != nullptr ? window->GetComponentInChildren<engine::ui::InputField>() : nullptr;
    }
    // Types into the code field as a player does: a tap on the drawn field, then the letters.
    void TypeCode(const std::string& code) {
        engine::ui::InputField* field = CodeField();
        ASSERT_NE(field, nullptr);
        Step();
        // The tap comes first because it goes through what is drawn: a covered or hidden field
        // fails here before any letter is typed.
        ASSERT_TRUE(View().TapDrawn(field->gameObject()));
        ASSERT_TRUE(engine::testing::TypeInto(field, code));
        RunFor(0.5f);
    }
    void OpenSettings() {
        ASSERT_TRUE(Tap("Settings"));
        ASSERT_TRUE(Menus()->IsWindowShowing(SettingsPanelBuilders::kWindowId));
    }

    // Frames until the web exchanges in flight have answered (bounded in real time).
    bool Settle(double seconds = 10) {
        // The limit is in real time, since the answers come over real sockets however many game
        // frames pass. The short sleep leaves the other threads time to work.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (engine::net::HttpClient::ActiveCount() != 0) {
            if (std::chrono::steady_clock::now() > until) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // With no request left in flight, three more frames let the game act on the answers before
        // a test looks at the result.
        RunFrames(3);
        return true;
    }
    std::vector<std::string> Claims() {
        // Returns a copy made under the lock, so the caller can go through it while the server's
        // thread may still add to the original.
        std::lock_guard lock(mutex_);
        return claims_;
    }

    // Declared first and therefore destroyed last, after the mutex and the strings its handlers
    // use; TearDown has to stop it before that.
    engine::testing::LoopbackServer server_;
    std::mutex mutex_;
    std::vector<std::string> claims_;
    // By default a redeem is not accepted; the QA test replaces this text with an accepting one.
    std::string redeemReply_ = R"({"success":0,"message":[]})";
    std::string claimReply_ = R"({"success":1,"reply":"Enjoy the gems!","game":"Sunny Acre","bundles":[]})";
    std::optional<PlayerView> view_;
};

TEST_F(SettingsPlayTest, TheSettingsButtonOpensThePanelAndEachControlAnswersItsTap) {
    OpenSettings();
    View().SavePng("settings-01-open.png");
    for (const char* words : {"Settings", "Notifications", "On", "Share a picture", "Our website",
                              "Contact us", "Enter a code", "Redeem", "More games", "Close"})
        ExpectReadable(words);

    // Notifications off, and on again.
    ASSERT_TRUE(Tap("On"));
    // The fallback is 1, so reading 0 proves that the tap stored a value. The key has to be
    // spelled exactly as here, or another entry would be read.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("NotifcationsRegistered", 1), 0);
    ExpectReadable("Off");
    View().SavePng("settings-02-notifications-off.png");
    ASSERT_TRUE(Tap("Off"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("NotifcationsRegistered", 1), 1);

    // The picture goes to the share sheet.
    const size_t shares = engine::services::ShareSheet::opened().size();
    // Compared with the count before the tap, so a share already on the list does not disturb the
    // check.
    ASSERT_TRUE(Tap("Share a picture", 2.0f));
    EXPECT_EQ(engine::services::ShareSheet::opened().size(), shares + 1);

    ASSERT_TRUE(Tap("Contact us"));
    EXPECT_EQ(engine::services::UrlHandler::openedWithScheme("mailto").size(), 1u);
    ASSERT_TRUE(Tap("Our website"));
    ASSERT_FALSE(engine::services::UrlHandler::opened().empty());
    // If the setting were missing, the "?" would match no opened page and the check would fail
    // instead of passing on two empty strings.
    EXPECT_EQ(engine::services::UrlHandler::opened().back(),
              engine::Settings::GetString(SettingsPanelBuilders::kWebsiteSetting, "?"));

    ASSERT_TRUE(Tap("Close"));
    EXPECT_FALSE(Menus()->IsWindowShowing(SettingsPanelBuilders::kWindowId));
}

TEST_F(SettingsPlayTest, TheGemCounterOpensTheGemStore) {
    const std::string gems = CurrencyUIGems();
    ASSERT_FALSE(gems.empty());
    // The counter is found by the number it shows, so the balance is read first and must not be
    // empty.
    ASSERT_TRUE(Tap(gems));
    EXPECT_TRUE(Menus()->IsWindowShowing(GemStoreUI::kWindowId));
    View().SavePng("settings-03-gem-store.png");
    ExpectReadable("Gems");
    ExpectReadable("110 gems");
    ASSERT_TRUE(Tap("Close"));
    EXPECT_FALSE(Menus()->IsWindowShowing(GemStoreUI::kWindowId));
}

TEST_F(SettingsPlayTest, AFirstRunReportsGameStartOnceAndAReloadAddsNoSessionNorAdServices) {
    // Counts exact event names in the whole log so far, so a second report after the reload would
    // show as 2.
    auto count = [](const char* name) {
        const auto sent = engine::services::AnalyticsLog::EventNames("engine");
        return std::count(sent.begin(), sent.end(), name);
    };
    EXPECT_EQ(count("GameStart"), 1);
    EXPECT_EQ(count("GameSceneLoaded"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalSessions", 0), 2);

    // The game scene built again in the same run counts nothing more.
    engine::SceneManager::LoadScene(GameScenes::GameIndex);
    ASSERT_TRUE(RunUntil(game_test::GameLoaded, 40.0f));
    RunFor(1.0f);
    EXPECT_EQ(count("GameStart"), 1);
    EXPECT_EQ(count("GameSceneLoaded"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalSessions", 0), 2);
    // The kept ad services are fronted again, not made a second time.
    EXPECT_EQ(engine::FindObjectsOfType<TapJoyOfferwall>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<AdsManager>(true).size(), 1u);
    ASSERT_NE(Nimbo::Ads(), nullptr);
    // Compares the objects themselves: the manager reached through Nimbo must hold the one
    // offerwall that is left, not merely one of the same type.
    EXPECT_EQ(Nimbo::Ads()->_offerwallManager.get(), engine::FindObjectOfType<TapJoyOfferwall>(true));
}

TEST_F(SettingsPlayTest, APlayersBuildRedeemsTypedCodesAsPromoClaims) {
    OpenSettings();
    // The QA cheats-menu code is only another promo code here.
    TypeCode("Spring24");
    ASSERT_TRUE(Tap("Redeem"));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Claims().size(), 1u);
    // The code is typed as "Spring24" but expected in lower case in the claim, while the stored
    // list of used codes keeps it as typed, followed by a comma.
    EXPECT_NE(Claims()[0].find("reward=spring24"), std::string::npos) << Claims()[0];
    EXPECT_EQ(CodeField()->text(), "Enjoy the gems!");
    EXPECT_EQ(engine::PlayerPrefs::GetString("CodesUsed", ""), "Spring24,");
    ExpectReadable("Enjoy the gems!");
    View().SavePng("settings-04-promo.png");
}

// The same play with the QA settings on. Its redeem host is the fixture's own loopback server,
// whose port is already known when Configure runs.
class QaSettingsPlayTest : public SettingsPlayTest {
protected:
    void Configure() override {
        engine::Settings::Set("qa.enabled", true);
        engine::Settings::Set("qa.serverHost", "127.0.0.1:" + std::to_string(server_.port()));
    }
};

// The QA server's cheat that opens the popup, run by a redeem the server accepts.
TEST_F(QaSettingsPlayTest, ARedeemTheQaServerAcceptsCanOpenTheCheatsPopup) {
    const std::string popupCheat = "C6189084-7BD0-4E3C-9FCC-7B7E8B67E6C4";
    // The same identifier has to stand in this list and in the method entry below, as the list
    // names the cheats a redeem may run.
    engine::Settings::Set("qa.redeemAllowList", nlohmann::json::array({popupCheat}));
    nlohmann::json cheat = {{"Variables", nlohmann::json::array()},
                            {"Methods",
                             {{{"classGUID", "9D99A232-12D2-4E5C-B411-698E98A24CE7"},
                               {"methodGUID", popupCheat},
                               {"parameters", nlohmann::json::array()}}}}};
    {
        // The block releases the lock before the taps. Held any longer, it would keep the handler
        // waiting for the mutex while Settle waits for the handler's answer, until the time limit
        // ran out.
        std::lock_guard lock(mutex_);
        // The cheat travels as text inside the reply, so it is dumped once by itself and once more
        // as part of the whole.
        redeemReply_ = nlohmann::json{{"success", 1}, {"message", {{{"json", cheat.dump()}}}}}.dump();
    }
    OpenSettings();
    TypeCode("Open Sesame");
    ASSERT_TRUE(Tap("Redeem"));
    ASSERT_TRUE(Settle());
    RunFor(1.0f);
    ExpectReadable("Cheats");
    // Typed as "Open Sesame" but counted under its lower-case form, so the lookup uses that.
    EXPECT_EQ(DuvorOvudoreva::Cheats::CheatsManager::GetCheatUses("open sesame"), 1);
    View().SavePng("settings-06-redeemed-cheats.png");
}

TEST_F(QaSettingsPlayTest, TheCheatsMenuCodeOpensTheCheatsPopup) {
    OpenSettings();
    // The code comes from the settings instead of being written out here, so the test follows a
    // change of it. There is no Settle, since a local code is expected to send nothing.
    TypeCode(engine::Settings::GetString("qa.codes.cheatsMenu", ""));
    ASSERT_TRUE(Tap("Redeem"));
    EXPECT_TRUE(Claims().empty()) << "a local code never leaves the device";
    ExpectReadable("Cheats");
    View().SavePng("settings-05-cheats.png");
}

}  // namespace
