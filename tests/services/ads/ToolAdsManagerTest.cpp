/*
 * Plays the ads facade against a scripted mediation service and checks what the game and analytics
 * get from a request. A case scripts the service through AdMediation::testMode(), builds the
 * facade, lets simulated time pass for the load and then asks for an ad. Video callbacks land in
 * outcomes with the time they came, while analytics is read back from the backend's log. The run
 * lengths depend on the 1 s load and 5 s video chosen in SetUp, so changing those means changing
 * the waits too. The offerwall and interstitial cases use the same facade with callbacks of their
 * own.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/save/SaveManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/AdMediation.h"
#include "engine/services/Attribution.h"
#include "engine/services/Backend.h"
#include "engine/services/Offerwall.h"
#include "engine/storage/Settings.h"
#include "services/ads/AdsManager.h"
#include "services/ads/PlacementKeys.h"
#include "services/ads/TapJoyOfferwall.h"
#include "services/ads/ToolAdsManager.h"
#include "services/analytics/FirebaseManager.h"
#include "tests/services/ServicesFixture.h"

namespace {

using Corvane::CentrilizedManager::PlacementReward;
using Corvane::CentrilizedManager::ToolAdsManager;
using engine::services::AdMediation;
using engine::services::AnalyticsLog;

// The time is kept beside the answer so that a case can measure the gap between the video's close
// and the callback.
struct Outcome {
    PlacementReward reward;
    bool completed = false;
    float at = 0.0f;
};

class ToolAdsManagerTest : public services_test::ServicesTest {
protected:
    // The base SetUp runs first and the service's script is laid on top of it. FreeCrop is given a
    // reward of 3 Seed, which the reward checks below rely on.
    void SetUp() override {
        ServicesTest::SetUp();
        AdMediation::testMode().loadSeconds = 1.0f;
        AdMediation::testMode().videoSeconds = 5.0f;
        AdMediation::testMode().placements["FreeCrop"] = {"FreeCrop", "Seed", 3};
        // The backend started, so the facade's events are logged at once.
        engine::GameObject::Create("Firebase")->AddComponent<FirebaseManager>();
        // The backend needs frames to come up. Without the assertion after it, a backend that
        // failed to start would show up later as missing events.
        RunFrames(2);
        ASSERT_TRUE(FirebaseManager::AnalyticsInitialized());
    }

    // Wires the loader and, unless told otherwise, the ads component before calling Init, so Init
    // finds both in place. The loader starts inactive, which lets a case tell whether a request
    // switched it on.
    ToolAdsManager* MakeFacade(bool withAds = true) {
        auto* hub = engine::GameObject::Create("Hub");
        facade = hub->AddComponent<ToolAdsManager>();
        loader = engine::GameObject::Create("Loader");
        loader->SetActive(false);
        facade->loaderObject = loader;
        if (withAds) facade->_adsManager = engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
        facade->Init();
        return facade;
    }

    // Needs MakeFacade first, since it goes through facade. Each callback is appended rather than
    // overwriting the last, so a double payment would show as a second outcome.
    void Request(const std::string& placement) {
        facade->ShowVideoAd(
            [this](const PlacementReward& reward, bool completed) {
                outcomes.push_back({reward, completed, engine::Time::time()});
            },
            placement);
    }

    // Returns copies in log order, so back() is the newest video event. Other backend events, such
    // as those sent at start, are left out.
    std::vector<engine::services::AnalyticsRecord> VideoEvents() const {
        std::vector<engine::services::AnalyticsRecord> out;
        for (const auto& r : Backend())
            if (r.name == "AdPlacement_Video") out.push_back(r);
        return out;
    }

    ToolAdsManager* facade = nullptr;
    engine::GameObject* loader = nullptr;
    std::vector<Outcome> outcomes;
};

TEST_F(ToolAdsManagerTest, RewardedVideoFromRequestToReward) {
    MakeFacade();
    EXPECT_TRUE(facade->IsAdCappedAvailable(PlacementKeys::FreeCropKey));
    RunFor(1.1f);  // the service's load delay
    ASSERT_TRUE(facade->IsAdAvaible());
    // A volume other than 0 or 1 shows that closing the video brings back the earlier level and
    // not just full sound.
    engine::audio::AudioListener::SetVolume(0.6f);

    Request(PlacementKeys::FreeCropKey);
    EXPECT_TRUE(loader->activeSelf());
    EXPECT_EQ(engine::audio::AudioListener::volume(), 0.0f);
    EXPECT_TRUE(DuvorOvudoreva::SaveManager::ExistVar("LastVideoAdShown"));
    const float requested = engine::Time::time();
    // The 6 s limit leaves a second beyond the 5 s video; reaching it fails the case instead of
    // hanging.
    ASSERT_TRUE(RunUntil([&] { return !AdMediation::playing(); }, 6.0f));
    const float closed = engine::Time::time();
    // At the close the sound is already back but the reward is not yet paid: the callback follows
    // about a quarter of a second later.
    EXPECT_TRUE(outcomes.empty());
    EXPECT_FLOAT_EQ(engine::audio::AudioListener::volume(), 0.6f);

    // Half a second covers the 0.25 s between close and callback with room for frame steps.
    RunFor(0.5f);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].completed);
    EXPECT_EQ(outcomes[0].reward.PlacementName, "FreeCrop");
    EXPECT_EQ(outcomes[0].reward.Type, "Seed");
    EXPECT_EQ(outcomes[0].reward.Amount, 3.0);
    EXPECT_NEAR(outcomes[0].at - closed, 0.25f, 0.05f);
    // The lower bound sits just under the 5 s video, so a reward paid without the video having
    // played through would fail here.
    EXPECT_GT(closed - requested, 4.9f);
    EXPECT_FALSE(loader->activeSelf());

    // One request gives one event, and a completed video carries Error "0" and StatusID "1", both
    // as text.
    const auto events = VideoEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Param(events[0], "PlacementName"), "FreeCrop");
    EXPECT_EQ(Param(events[0], "Error"), "0");
    EXPECT_EQ(Param(events[0], "Status"), "Completed");
    EXPECT_EQ(Param(events[0], "StatusID"), "1");
    const auto watched = AnalyticsLog::Records("engine");
    ASSERT_FALSE(watched.empty());
    EXPECT_EQ(watched.back().name, "AdWatched");
    EXPECT_EQ(watched.back().data["placement"], "FreeCrop");
}

// Revenue is the impression's, in its currency; never the reward's amount or name.
TEST_F(ToolAdsManagerTest, RevenueEventsReportTheImpression) {
    // The micros are the revenue times a million: 0.0125 becomes 12500. The reward's amount is 3,
    // so a mix-up of the two would be visible.
    AdMediation::testMode().impressionRevenue = 0.0125;
    AdMediation::testMode().currency = "EUR";
    engine::Settings::Set("keys.AdjustKeys.Ad_Revenue_Android", "tok123");
    MakeFacade();
    RunFor(1.1f);
    Request(PlacementKeys::FreeCropKey);
    RunFor(6.0f);
    const auto& sent = engine::services::Attribution::sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].token, "tok123");
    EXPECT_DOUBLE_EQ(*sent[0].revenue, 0.0125);
    EXPECT_EQ(sent[0].currency, "EUR");
    std::optional<engine::services::AnalyticsRecord> revenue;
    // Keeps the last match, and the optional stays empty if no revenue event was sent, which the
    // assertion below catches.
    for (const auto& r : Backend())
        if (r.name == "AdRevenue") revenue = r;
    ASSERT_TRUE(revenue);
    EXPECT_EQ(Param(*revenue, "Micros"), 12500);
    EXPECT_EQ(Param(*revenue, "Currency"), "EUR");
}

TEST_F(ToolAdsManagerTest, DefaultPlacementTakesTheRequestedName) {
    MakeFacade();
    RunFor(1.1f);
    Request(PlacementKeys::None);  // not configured at the service: its default placement plays
    RunFor(6.0f);
    ASSERT_EQ(outcomes.size(), 1u);
    // The name is the one asked for, while the type comes from the service's default placement and
    // not from FreeCrop's Seed.
    EXPECT_EQ(outcomes[0].reward.PlacementName, "None");
    EXPECT_EQ(outcomes[0].reward.Type, "Virtual Item");
}

TEST_F(ToolAdsManagerTest, CappedPlacementAfterItsShows) {
    // With a cap of 1, a single finished show turns the placement from available to capped. A name
    // with no cap set stays available.
    AdMediation::testMode().caps["FreeFurni"] = 1;
    MakeFacade();
    RunFor(1.1f);
    EXPECT_TRUE(facade->IsAdCappedAvailable("FreeFurni"));
    Request("FreeFurni");
    RunFor(6.0f);
    EXPECT_FALSE(facade->IsAdCappedAvailable("FreeFurni"));
    EXPECT_TRUE(facade->IsAdCappedAvailable("Unknown"));
}

TEST_F(ToolAdsManagerTest, NoFillAnswersAtOnceNotCompleted) {
    AdMediation::testMode().noFill = true;
    MakeFacade();
    // Twice the load delay, so the missing ad comes from the lack of fill and not from a load
    // still under way.
    RunFor(2.0f);
    EXPECT_FALSE(facade->IsAdAvaible());
    Request(PlacementKeys::FreeCropKey);
    ASSERT_EQ(outcomes.size(), 1u);  // before ShowVideoAd returned
    EXPECT_FALSE(outcomes[0].completed);
    // The callback gets an empty reward here, with no name and a zero amount, so a caller has to
    // look at the completed flag first.
    EXPECT_EQ(outcomes[0].reward.PlacementName, "");
    EXPECT_EQ(outcomes[0].reward.Amount, 0.0);
    EXPECT_FALSE(loader->activeSelf());
    const auto events = VideoEvents();
    ASSERT_EQ(events.size(), 1u);
    // Having no video counts as Cancelled with StatusID "0" and not as an error; a failed show
    // gives "Error" and "-1" instead.
    EXPECT_EQ(Param(events[0], "Status"), "Cancelled");
    EXPECT_EQ(Param(events[0], "Error"), "0");
    EXPECT_EQ(Param(events[0], "StatusID"), "0");
    EXPECT_TRUE(EngineNames().empty() || EngineNames().back() != "AdWatched");
}

// The service may report the reward well after the close; the player watched the whole video.
TEST_F(ToolAdsManagerTest, ARewardReportedAfterTheClosePaysHoweverLate) {
    // The same facade serves all three rounds, so outcomes is cleared and the event count is taken
    // afresh each time round.
    for (const float late : {0.0f, 1.5f, 30.0f}) {
        SCOPED_TRACE(late);
        outcomes.clear();
        AdMediation::testMode().rewardSecondsAfterClose = late;
        if (facade == nullptr) MakeFacade();
        // Lets the next video load; on the first round that is the facade's first load, afterwards
        // the reload following the previous show.
        RunFor(1.1f);
        const size_t eventsBefore = VideoEvents().size();
        Request(PlacementKeys::FreeCropKey);
        ASSERT_TRUE(RunUntil([&] { return !AdMediation::playing(); }, 6.0f));
        const float closed = engine::Time::time();
        EXPECT_FALSE(loader->activeSelf());  // the player is back in the game meanwhile
        // The wait grows with the delay: for 1.5 s the callback is due 1.75 s after the close and
        // the run lasts 2 s.
        RunFor(late + 0.5f);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_TRUE(outcomes[0].completed);
        EXPECT_EQ(outcomes[0].reward.Type, "Seed");
        EXPECT_NEAR(outcomes[0].at - closed, late + 0.25f, 0.05f);
        ASSERT_EQ(VideoEvents().size(), eventsBefore + 1);
        EXPECT_EQ(Param(VideoEvents().back(), "Status"), "Completed");
    }
}

// Closed with no reward, the request is only given up when the player asks for the next video;
// that second video's outcome is its own, paid once.
TEST_F(ToolAdsManagerTest, AClosedUnrewardedVideoWaitsForTheNextRequest) {
    AdMediation::testMode().closeWithoutReward = true;
    MakeFacade();
    RunFor(1.1f);
    // The first request has its own counter so that its callback can't be mistaken for the second
    // one's in outcomes.
    int first = 0;
    facade->ShowVideoAd([&](const PlacementReward&, bool) { ++first; }, PlacementKeys::FreeCropKey);
    ASSERT_TRUE(RunUntil([&] { return !AdMediation::playing(); }, 6.0f));
    EXPECT_FALSE(loader->activeSelf());
    // Twenty seconds pass with neither callback nor event, so a close without a reward doesn't end
    // the request by timeout within that span.
    RunFor(20.0f);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(VideoEvents().empty());

    // Switched back before the second request, so that video does earn its reward.
    AdMediation::testMode().closeWithoutReward = false;
    Request(PlacementKeys::FreeCropKey);
    ExpectLog("A rewarded video closed without a reward is given up for a new request",
              engine::LogType::Warning);
    EXPECT_TRUE(loader->activeSelf());
    RunFor(6.0f);
    EXPECT_EQ(first, 0);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].completed);
    // Two requests leave one event: the video that was given up is not reported as cancelled or
    // completed.
    EXPECT_EQ(VideoEvents().size(), 1u);
}

// A reward reported once the next request has found no video is for no one: it pays nothing.
TEST_F(ToolAdsManagerTest, ALateRewardOfAGivenUpVideoPaysNoOne) {
    AdMediation::testMode().rewardSecondsAfterClose = 3.0f;
    MakeFacade();
    RunFor(1.1f);
    Request(PlacementKeys::FreeCropKey);
    ASSERT_TRUE(RunUntil([&] { return !AdMediation::playing(); }, 6.0f));
    // Turned on after the first video has played, so it affects the reload and not the video
    // already shown.
    AdMediation::testMode().noFill = true;
    // At 1.2 s after the close the reload has failed, while the reward, due at 3 s, is still
    // outstanding. The second request falls in that gap.
    RunFor(1.2f);  // the service's reload finds nothing
    Request(PlacementKeys::FreeCropKey);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].completed);
    // Carries the clock to about 4.2 s after the close, past the 3 s at which the reward is
    // reported.
    RunFor(3.0f);
    ExpectLog("A reward arrived for no rewarded video waiting for one; it is ignored",
              engine::LogType::Warning);
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(ToolAdsManagerTest, ShowFailureReportsTheErrorToAnalyticsOnly) {
    AdMediation::testMode().failNextShow = engine::services::AdError{"Show failed: timeout", 520};
    MakeFacade();
    RunFor(1.1f);
    Request(PlacementKeys::FreeCropKey);
    // A failed show is answered within two frames, without waiting for the length of a video.
    RunFrames(2);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].completed);
    // The caller sees the same empty reward as when there is no fill; the error text goes to the
    // analytics event.
    EXPECT_EQ(outcomes[0].reward.PlacementName, "");
    const auto events = VideoEvents();
    EXPECT_EQ(Param(events.at(0), "Status"), "Error");
    EXPECT_EQ(Param(events.at(0), "Error"), "Show failed: timeout");
    EXPECT_EQ(Param(events.at(0), "StatusID"), "-1");
}

TEST_F(ToolAdsManagerTest, OnlyTheLastRequestIsCalledBackOnce) {
    MakeFacade();
    RunFor(1.1f);
    int first = 0;
    facade->ShowVideoAd([&](const PlacementReward&, bool) { ++first; }, "FreeCrop");
    // Asked for while the first request is still open, so its callback takes the first one's place
    // and the one video pays once.
    Request("FreeCrop");
    RunFor(6.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(ToolAdsManagerTest, WithoutAdsComponentTheCallbackHearsNotCompletedAtOnce) {
    MakeFacade(false);
    Request(PlacementKeys::FreeCropKey);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].completed);
    EXPECT_FALSE(loader->activeSelf());
    // Nothing is shown, so neither the last-shown time is saved nor a video event sent, unlike a
    // request that finds no fill, which does send one.
    EXPECT_FALSE(DuvorOvudoreva::SaveManager::ExistVar("LastVideoAdShown"));
    EXPECT_TRUE(VideoEvents().empty());
    EXPECT_FALSE(facade->IsAdAvaible());
}

TEST_F(ToolAdsManagerTest, SecondInitAttachesNothingMoreAndCreditsPayOnce) {
    engine::Settings::Set("keys.TapJoy.SdkKey", "sdk-key-for-tests");
    MakeFacade();
    auto* offerwall = engine::GameObject::Create("Offerwall")->AddComponent<TapJoyOfferwall>();
    facade->_offerwallManager = offerwall;
    // MakeFacade already ran Init before the offerwall was assigned. Of these two calls the first
    // can attach it and the second must not attach it again, or the credit below would arrive
    // twice.
    facade->Init();
    facade->Init();
    RunFrames(3);  // the offerwall connects
    ASSERT_TRUE(engine::services::Offerwall::IsConnected());
    VariableBase* gems =
        DuvorOvudoreva::SaveManager::GetPersistentVariableBase(engine::Guid(services_test::kGems));
    gems->SetValue(10);
    int credits = 0;
    // The handler receives a payment callback and chooses the variable to credit: 10 gems plus 5
    // earned give 15.
    facade->onOfferwallCreditAvaible += [&](ToolAdsManager::PaymentCallback pay, int32_t amount) {
        ++credits;
        pay(gems, amount);
    };
    engine::services::Offerwall::Earn(5);
    RunFrames(2);
    EXPECT_EQ(credits, 1);
    EXPECT_EQ(gems->GetValue<int32_t>(), 15);
    // The amount spent at the service matches the amount credited, so the same 5 can't be paid out
    // again.
    EXPECT_EQ(engine::services::Offerwall::spent(), 5);
    std::optional<engine::services::AnalyticsRecord> paid;
    for (const auto& r : Backend())
        if (r.name == "Ad_Offerwall") paid = r;
    ASSERT_TRUE(paid);
    EXPECT_EQ(Param(*paid, "RewardAmount"), 5);

    engine::services::Offerwall::Earn(0);  // nothing to credit
    EXPECT_EQ(credits, 1);
}

TEST_F(ToolAdsManagerTest, OfferwallOpensOnceAttachedAndReportsEachLoad) {
    engine::Settings::Set("keys.TapJoy.SdkKey", "sdk-key-for-tests");
    MakeFacade();
    auto* offerwall = engine::GameObject::Create("Offerwall")->AddComponent<TapJoyOfferwall>();
    // Init is not called again after this assignment, so the facade has to pick up the offerwall
    // without it.
    facade->_offerwallManager = offerwall;
    RunFrames(3);
    int loaded = 0;
    facade->ShowOfferwall([&] { ++loaded; });
    RunFrames(2);
    facade->ShowOfferwall([&] { ++loaded; });
    RunFrames(2);
    EXPECT_EQ(loaded, 2);
    ASSERT_TRUE(offerwall->offerwallPlacement);
    // Each ShowOfferwall asks the one placement for fresh content and shows it, so two calls give
    // two requests and two shows.
    EXPECT_EQ(offerwall->offerwallPlacement->contentRequests, 2);
    EXPECT_EQ(offerwall->offerwallPlacement->shows, 2);
}

TEST_F(ToolAdsManagerTest, InterstitialCloseAndLoadFailure) {
    MakeFacade();
    // Collects close results from both the load and the show callbacks, in order of arrival; a
    // callback fired twice would lengthen the list.
    std::vector<bool> closes;
    int loadedCalls = 0;
    facade->LoadInterstitial([&] { ++loadedCalls; }, [] {}, [&](bool closed) { closes.push_back(closed); });
    RunFor(1.1f);
    EXPECT_EQ(loadedCalls, 1);
    ASSERT_TRUE(facade->IsInterstitialAvaible());
    facade->ShowInterstitial([&](bool closed) { closes.push_back(closed); }, "any");
    RunFor(5.5f);
    // Set after the first interstitial has loaded, so the failure falls on the second load.
    AdMediation::testMode().failNextInterstitialLoad = engine::services::AdError{"No Fill", 509};
    facade->LoadInterstitial([] {}, [] {}, [&](bool closed) { closes.push_back(closed); });
    RunFor(1.1f);
    // The true comes from the shown interstitial closing and the false from the failed load, which
    // answers through its close callback.
    EXPECT_EQ(closes, (std::vector<bool>{true, false}));
    std::vector<std::string> statuses;
    for (const auto& r : Backend())
        if (r.name == "AdPlacement_Interstitial") statuses.push_back(Param(r, "Status").get<std::string>());
    EXPECT_EQ(statuses, (std::vector<std::string>{"Completed", "Error"}));
}

}  // namespace
