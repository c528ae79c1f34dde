/*
 * Tests the offerwall component against a simulated service, from connecting with a key to opening
 * the wall and storing the earned balance. A key is put in the settings before the component is
 * created, because connecting happens during the first frames. After that a test changes the
 * service's state or its failure switches and checks events, logs and the number of balance
 * requests.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/Offerwall.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Settings.h"
#include "engine/testing/EngineTest.h"
#include "services/ads/TapJoyOfferwall.h"

namespace {

using engine::services::Offerwall;

class TapJoyOfferwallTest : public engine::testing::EngineTest {
protected:
    TapJoyOfferwall* Make() {
        auto* offerwall = engine::GameObject::Create("Offerwall")->AddComponent<TapJoyOfferwall>();
        RunFrames(3);  // start, connect, first balance
        return offerwall;
    }
};

TEST_F(TapJoyOfferwallTest, ConnectsWithTheSettingAndKeepsTheBalance) {
    engine::Settings::Set("keys.TapJoy.SdkKey", "sdk-key-for-tests");
    Make();
    EXPECT_TRUE(Offerwall::IsConnected());
    ExpectLog("Connect Success");
    ExpectNoLog("sdk-key-for-tests");
    // The fallback of -1 shows that the first balance of 0 was really stored and is not just a
    // missing entry.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("currentEarnedCurrencyBalance", -1), 0);
    Offerwall::Earn(7);
    const int asked = Offerwall::balanceRequests();
    // Earning on the service's side doesn't reach the preferences by itself. Leaving and returning
    // to the game must cause exactly one new request, whose answer of 7 is stored a frame later.
    engine::Application::SimulateFocus(false);
    engine::Application::SimulateFocus(true);
    RunFrames(1);
    EXPECT_EQ(Offerwall::balanceRequests(), asked + 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("currentEarnedCurrencyBalance"), 7);
}

TEST_F(TapJoyOfferwallTest, WithoutAKeyTheConnectionFailsAndNothingOpens) {
    auto* offerwall = Make();
    EXPECT_FALSE(Offerwall::IsConnected());
    ExpectLog("Connect Failed");
    offerwall->ShowOfferwall();
    ExpectLog("CANT CONNECT TO OFFERWALL");
    // No placement is created when there is no connection, so nothing is left that could open
    // later.
    EXPECT_FALSE(offerwall->offerwallPlacement);
}

TEST_F(TapJoyOfferwallTest, FailedRequestStillReportsTheLoad) {
    engine::Settings::Set("keys.TapJoy.SdkKey", "sdk-key-for-tests");
    auto* offerwall = Make();
    int loaded = 0;
    offerwall->onOfferwallLoadedS += [&] { ++loaded; };
    // A listener waiting for the load would hang if a failed request stayed silent, so the event
    // must fire here as well.
    Offerwall::testMode().failRequest = "server error";
    offerwall->ShowOfferwall();
    RunFrames(1);
    EXPECT_EQ(loaded, 1);
    // The failure switch is cleared first so that the second request succeeds and differs only in
    // having no content.
    Offerwall::testMode().failRequest.reset();
    Offerwall::testMode().noContent = true;
    offerwall->ShowOfferwall();
    RunFrames(1);
    EXPECT_EQ(loaded, 1);  // no content: nothing shown, nothing reported
    ExpectLog("OPEN OFFERWALL 1");
    // A dismiss after a completed video asks for the balance.
    const int asked = Offerwall::balanceRequests();
    Offerwall::PlayVideo(offerwall->offerwallPlacement, true);
    Offerwall::Dismiss(offerwall->offerwallPlacement);
    // Counted without running a frame, so the request has to be made during the dismiss itself.
    EXPECT_EQ(Offerwall::balanceRequests(), asked + 1);
}

}  // namespace
