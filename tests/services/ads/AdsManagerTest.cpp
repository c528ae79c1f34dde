/*
 * Tests the ads manager against a simulated mediation service: privacy settings, app key choice,
 * the repeating availability poll, and the showing of a video. Each test creates the manager,
 * moves game time past the poll or the video, and then reads what the service received or what the
 * manager's events reported. The poll looks about 1 s after creation and then every 5 s, and the
 * run times are chosen around those moments. Test mode switches set load time, failure and lack of
 * videos.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/AdMediation.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Settings.h"
#include "services/ads/AdsManager.h"
#include "tests/services/ServicesFixture.h"

namespace {

using engine::services::AdMediation;

class AdsManagerTest : public services_test::ServicesTest {
protected:
    // Adding the component already applies the privacy choices and the app key, so preferences,
    // settings and platform must be set before this call. Several tests read the results without
    // running a frame.
    AdsManager* Make() { return engine::GameObject::Create("Ads")->AddComponent<AdsManager>(); }
};

// Consent: an adult who refused neither rule. Do-not-sell: a minor or a Californian refusal.
// Child-directed settings follow the minor test alone; no user id goes without consent.
TEST_F(AdsManagerTest, SetUpFollowsThePrivacyChoices) {
    // Each row sets at most one preference, so a changed result can be traced to it. Age 15
    // changes everything, each refusal withdraws consent but only the Californian one forbids
    // selling, and GDPROut alone changes nothing.
    const struct {
        const char* key;
        int value;
        bool consent;
        const char* doNotSell;
        const char* childDirected;
        const char* pangle;
    } cases[] = {
        {nullptr, 0, true, "false", "false", "0"},
        {"PlayerAge", 15, false, "true", "true", "1"},
        {"GDPR_NonConsent", 1, false, "false", "false", "0"},
        {"CCPA_NonConsent", 1, false, "true", "false", "0"},
        {"GDPROut", 1, true, "false", "false", "0"},
    };
    for (const auto& c : cases) {
        // Clears both the stored choices and the service's state, or a row would inherit consent
        // or metadata from the one before.
        engine::PlayerPrefs::DeleteAll();
        AdMediation::Reset();
        if (c.key != nullptr) engine::PlayerPrefs::SetInt(c.key, c.value);
        engine::PlayerPrefs::SetString("ADID", "old");
        Make();
        const std::string label = c.key ? c.key : "none";
        EXPECT_EQ(AdMediation::consent(), c.consent) << label;
        EXPECT_EQ(AdMediation::MetaData("do_not_sell"), c.doNotSell) << label;
        for (const char* k : {"is_child_directed", "AdMob_TFCD", "AdMob_TFUA", "AppLovin_AgeRestrictedUser",
                              "Vungle_coppa", AdsManager::ChildDirectedNetworkKey})
            EXPECT_EQ(AdMediation::MetaData(k), c.childDirected) << label << " " << k;
        EXPECT_EQ(AdMediation::MetaData("Pangle_COPPA"), c.pangle) << label;
        EXPECT_EQ(AdMediation::userId().has_value(), c.consent) << label;
        // The EXPECT above does not stop the test, so the optional is read only where an id should
        // exist. The expected id has the digits of the fixture's device identifier 12345678 in
        // another order, so the raw identifier is not what gets sent.
        if (c.consent) {
            EXPECT_EQ(*AdMediation::userId(), "13572846");
        }
        // The fallback "x" tells an emptied entry from a deleted one: the old value must be
        // overwritten with an empty string.
        EXPECT_EQ(engine::PlayerPrefs::GetString("ADID", "x"), "") << label;
        EXPECT_EQ(AdMediation::MetaData("AdMob_MaxContentRating"), "MAX_AD_CONTENT_RATING_T");
        EXPECT_EQ(AdMediation::MetaData("Facebook_IS_CacheFlag"), "IMAGE");
        EXPECT_TRUE(AdMediation::clientSideCallbacks());
    }
}

TEST_F(AdsManagerTest, AppKeyByPlatformFromSettings) {
    engine::Settings::Set("keys.DuvorOvudoreva.Ironsource_AndroidNormal", "0a0a0a0a");
    engine::Settings::Set("keys.DuvorOvudoreva.Ironsource_IOSNormal", "1b1b1b1b");
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    EXPECT_EQ(Make()->platformAppKey, "0a0a0a0a");
    // Any platform other than Android stands in for the second key here; Linux is used because
    // tests can run as it.
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(Make()->platformAppKey, "1b1b1b1b");
    EXPECT_TRUE(AdMediation::InitializedWithKey("1b1b1b1b"));
    // The key must reach the service without appearing in the log.
    ExpectNoLog("1b1b1b1b");
}

TEST_F(AdsManagerTest, PollAnnouncesAvailabilityAgainAfterAReward) {
    auto* ads = Make();
    int announced = 0;
    ads->onAdAvaible += [&](bool available) { announced += available ? 1 : 0; };
    // Goes past the first look at 1 s, which gives the baseline count.
    RunFor(1.2f);
    EXPECT_GE(announced, 1);
    const int before = announced;
    ads->ShowVideo("FreeCrop");
    RunFor(5.5f);  // rewarded and closed; the video reloads
    RunFor(6.0f);  // the next poll
    EXPECT_GT(announced, before);
    EXPECT_EQ(AdMediation::creditRequests(), 1);  // asked once, a second after creation
    EXPECT_GE(AdMediation::validations(), 2);
}

// The poll alone, with the service's own availability events kept away: it announces a video
// becoming ready once, and only stores a video going away.
TEST_F(AdsManagerTest, ThePollAnnouncesReadinessOnceAndOnlyStoresItsLoss) {
    AdMediation::testMode().loadSeconds = 3.0f;  // ready between the poll's first and second look
    auto* ads = Make();
    ads->SetEnabled(false);  // detaches the service's events; the poll routine goes on
    // Keeps the reported values and not just a count, so an announced loss would show up as an
    // extra false.
    std::vector<bool> told;
    ads->onAdAvaible += [&](bool available) { told.push_back(available); };
    RunFor(1.2f);
    EXPECT_TRUE(told.empty()) << "not ready at the first look";
    EXPECT_FALSE(ads->adLastCheckedReady);
    RunFor(5.0f);  // the look at 6 s finds it ready
    EXPECT_EQ(told, (std::vector<bool>{true}));
    EXPECT_TRUE(ads->adLastCheckedReady);
    // Runs to about 21 s, through the looks at 11, 16 and 21 s. None may repeat the announcement
    // while the video stays ready. The 5 s after it cover the look at 26 s, which finds the video
    // gone.
    RunFor(15.0f);
    EXPECT_EQ(told, (std::vector<bool>{true})) << "still ready: not announced again";
    AdMediation::testMode().noFill = true;  // the video goes away
    RunFor(5.0f);
    EXPECT_FALSE(ads->adLastCheckedReady);
    EXPECT_EQ(told, (std::vector<bool>{true})) << "a loss is only stored";
}

TEST_F(AdsManagerTest, SecondRequestWhilePlayingOnlyRenamesThePlacement) {
    auto* ads = Make();
    RunFor(1.2f);
    std::vector<std::string> names;
    ads->onVideoAdHasEnded += [&](const AdsManager::PlacementRecord&, bool, const std::string& name,
                                  const AdsManager::ErrorRecord*) { names.push_back(name); };
    ads->ShowVideo("FreeCrop");
    // The first video is still playing, so this request starts no second one. It ends once, under
    // the later name, while the service counts the show under the name it was started with.
    ads->ShowVideo("FreeFurni");
    RunFor(6.0f);
    EXPECT_EQ(names, (std::vector<std::string>{"FreeFurni"}));
    EXPECT_EQ(AdMediation::shows("FreeCrop"), 1);
    EXPECT_EQ(AdMediation::shows("FreeFurni"), 0);
}

TEST_F(AdsManagerTest, FailureRestoresVolumeAndOrientation) {
    auto* ads = Make();
    RunFor(1.2f);
    // Neither value is a default, so the test can tell what happens to each. The volume returns to
    // the 0.6 saved before the mute, while the orientation goes to automatic rotation and not back
    // to LandscapeLeft.
    engine::audio::AudioListener::SetVolume(0.6f);
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    AdMediation::testMode().failNextShow = engine::services::AdError{"boom", 1};
    ads->ShowVideo("FreeCrop");
    // The sound is off as soon as ShowVideo returns; the failure arrives in the frames run next.
    EXPECT_EQ(engine::audio::AudioListener::volume(), 0.0f);
    RunFrames(2);
    EXPECT_FLOAT_EQ(engine::audio::AudioListener::volume(), 0.6f);
    EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::AutoRotation);
    EXPECT_FALSE(ads->adPlaying);
}

}  // namespace
