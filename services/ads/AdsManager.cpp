/*
 * Passes the player's privacy flags to the mediation service, starts it, and turns its callbacks
 * into the events that listeners subscribe to. Awake does the set-up once, while OnEnable and
 * OnDisable add and remove one kept set of handlers. A rewarded video lives in video_ from
 * ShowVideo until Conclude; the reward and close callbacks may come in either order, and the
 * Reward routine joins them. Interstitials and the offerwall keep no such state: their callbacks
 * go almost straight to the events.
 */
#include "services/ads/AdsManager.h"

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Application.h"
#include "engine/services/Attribution.h"
#include "engine/storage/PlayerPrefs.h"
#include "qa/keys/KeysFile.h"
#include "services/analytics/AnalyticsUserId.h"
#include "services/analytics/CCPA.h"
#include "services/analytics/FirebaseManager.h"
#include "services/analytics/SetPrivacyPreferences.h"

using engine::services::AdMediation;

namespace {
// Metadata values travel as text, so flags are spelled out here; Pangle_COPPA is the exception
// below and takes "1" or "0".
const char* Flag(bool on) { return on ? "true" : "false"; }
}  // namespace

// Asks the service afresh on each call, unlike adLastCheckedReady, which holds only what the poll
// last saw.
bool AdsManager::adReady() const { return AdMediation::IsRewardedVideoAvailable(); }
bool AdsManager::offerwallReady() const { return AdMediation::IsOfferwallAvailable(); }
bool AdsManager::interstitialReady() const { return AdMediation::IsInterstitialReady(); }

void AdsManager::Awake() { SetUp(); }

void AdsManager::SetUp() {
    originalScreenOrientation = engine::Screen::orientation();
    platformAppKey = engine::Application::platform() == engine::RuntimePlatform::Android
                         ? DuvorOvudoreva::KeysFile::Ironsource_AndroidNormal()
                         : DuvorOvudoreva::KeysFile::Ironsource_IOSNormal();
    engine::Debug::Log("...");
    AdMediation::SetMetaData("AdMob_MaxContentRating", "MAX_AD_CONTENT_RATING_T");

    const bool minor = CCPA::isMinor();
    // Consent only from an adult who refused neither rule; do-not-sell for a minor or a refusal
    // under the Californian rule.
    const bool consent = !minor && !SetPrivacyPreferences::AnyNonConsent();
    // The two results can differ: an adult with some refusal but a stored CCPA value of 0 gives
    // consent false and do_not_sell "false". A missing key counts as 0, meaning no refusal.
    const bool doNotSell =
        minor || engine::PlayerPrefs::GetInt(SetPrivacyPreferences::CCPANonConsentKey, 0) == 1;
    // The privacy flags are all set before Init, so that the ad networks start with them already
    // in place.
    AdMediation::SetMetaData("is_child_directed", Flag(minor));
    AdMediation::SetConsent(consent);
    AdMediation::SetMetaData("do_not_sell", Flag(doNotSell));
    AdMediation::SetMetaData("AdMob_TFCD", Flag(minor));
    AdMediation::SetMetaData("AdMob_TFUA", Flag(minor));
    AdMediation::SetMetaData("AppLovin_AgeRestrictedUser", Flag(minor));
    AdMediation::SetMetaData("Pangle_COPPA", minor ? "1" : "0");
    AdMediation::SetMetaData(ChildDirectedNetworkKey, Flag(minor));
    AdMediation::SetMetaData("Vungle_coppa", Flag(minor));
    // Without consent the analytics id is not handed to the ad service at all.
    if (consent) AdMediation::SetUserId(AnalyticsUserId::Current());
    engine::PlayerPrefs::SetString("ADID", "");

    AdMediation::SetClientSideCallbacks(true);
    AdMediation::SetMetaData("Facebook_IS_CacheFlag", "IMAGE");
    AdMediation::Init(platformAppKey,
                      {engine::services::AdUnit::RewardedVideo, engine::services::AdUnit::Interstitial});
    engine::Debug::Log("...");

    // Both routines wait a second before their first call, which leaves Init some time to get
    // going.
    StartRoutine(OfferwallCreditRequest());
    StartRoutine(AvailabilityPoll());
    AdMediation::ValidateIntegration();
}

void AdsManager::OnEnable() { Attach(true); }
void AdsManager::OnDisable() { Attach(false); }

void AdsManager::Attach(bool on) {
    // A repeated call with the same state does nothing. Without this check a second attach would
    // replace the kept handlers, and the first set could no longer be removed.
    if (on == attached_) return;
    attached_ = on;
    // Made once per attach and kept, so the detach removes exactly these; bound to this object,
    // so a handler a destroyed driver left behind is skipped.
    if (on) {
        MakeVideoHandlers();
        MakeInterstitialHandlers();
        MakeOfferwallHandlers();
    }
    Subscribe(on);
}

void AdsManager::MakeVideoHandlers() {
    using V = engine::Delegate<void()>;
    using B = engine::Delegate<void(bool)>;
    using E = engine::Delegate<void(const ErrorRecord&)>;
    handlers_.videoOpened = V::Bind(this, [] { engine::Debug::Log("RewardedVideoAdOpenedEvent"); });
    handlers_.videoClosed = V::Bind<&AdsManager::IronSourceVideoClosed>(this);
    handlers_.availability = B::Bind<&AdsManager::AdAvailable>(this);
    handlers_.videoStarted = V::Bind(this, [] { engine::Debug::Log("RewardedVideoAdStartedEvent"); });
    // The end of playback clears only adPlaying. The pending video stays, because its reward and
    // its close are handled by their own callbacks.
    handlers_.videoEnded = V::Bind(this, [this] {
        engine::Debug::Log("IronSourceVideoEnd");
        adPlaying = false;
    });
    handlers_.rewarded = engine::Delegate<void(const PlacementRecord&)>::Bind<&AdsManager::AdFinished>(this);
    handlers_.videoFailed = E::Bind<&AdsManager::IronSourceVideoFailedEnd>(this);
    // Impressions of other ad units are dropped, so an interstitial's revenue can't be booked to a
    // rewarded video. The kept copy is read later by Reward.
    handlers_.impression = engine::Delegate<void(const engine::services::ImpressionData&)>::Bind(
        this, [this](const engine::services::ImpressionData& data) {
            if (data.adUnit == "rewarded_video") impression_ = data;
        });
}

void AdsManager::MakeInterstitialHandlers() {
    using V = engine::Delegate<void()>;
    using E = engine::Delegate<void(const ErrorRecord&)>;
    handlers_.interstitialReady = V::Bind(this, [this] {
        if (onInterstitialLoaded.HasHandlers()) onInterstitialLoaded.Invoke();
    });
    // A failed load is reported through the closed event with false, just like a failed show, so
    // one listener learns of each way an interstitial can fall through. The error pointer refers
    // to the callback's argument: copy the error if it is needed after the call.
    handlers_.interstitialLoadFailed = E::Bind(this, [this](const ErrorRecord& error) {
        engine::Debug::Log("InterstitialAdLoadFailedEvent");
        if (onInterstitialClosed.HasHandlers()) onInterstitialClosed.Invoke(false, &error);
    });
    handlers_.interstitialShown =
        V::Bind(this, [] { engine::Debug::Log("InterstitialAdShowSucceededEvent"); });
    handlers_.interstitialShowFailed = E::Bind(this, [this](const ErrorRecord& error) {
        engine::Debug::Log("InterstitialAdShowFailedEvent");
        if (onInterstitialClosed.HasHandlers()) onInterstitialClosed.Invoke(false, &error);
    });
    handlers_.interstitialClicked = V::Bind(this, [this] {
        engine::Debug::Log("InterstitialAdClickedEvent");
        if (onInterstitialClicEvent.HasHandlers()) onInterstitialClicEvent.Invoke();
    });
    handlers_.interstitialOpened = V::Bind(this, [this] {
        if (onInterstitialOpened.HasHandlers()) onInterstitialOpened.Invoke();
    });
    // The one place that reports true for an interstitial; it means the ad was shown and then
    // closed.
    handlers_.interstitialClosed = V::Bind(this, [this] {
        engine::Debug::Log("InterstitialAdClosedEvent");
        if (onInterstitialClosed.HasHandlers()) onInterstitialClosed.Invoke(true, nullptr);
    });
}

void AdsManager::MakeOfferwallHandlers() {
    using V = engine::Delegate<void()>;
    using B = engine::Delegate<void(bool)>;
    using E = engine::Delegate<void(const ErrorRecord&)>;
    // The report of the close is put off to the end of the frame, so a credit callback arriving in
    // the same frame reaches listeners first.
    handlers_.offerwallClosed = V::Bind(this, [this] {
        StartRoutine(OfferwallClosedAtEndOfFrame());
        engine::Debug::Log(gameObject()->name() + "OfferwallClosedEvent");
    });
    handlers_.offerwallOpened =
        V::Bind(this, [this] { engine::Debug::Log(gameObject()->name() + " OfferwallOpenedEvent"); });
    handlers_.offerwallShowFailed = E::Bind(this, [this](const ErrorRecord& error) {
        engine::Debug::Log(gameObject()->name() + " OfferwallShowFailedEvent");
        if (onOfferwallCreditAvaible.HasHandlers()) onOfferwallCreditAvaible.Invoke(0, false, &error);
    });
    handlers_.offerwallCredited = engine::Delegate<void(const std::map<std::string, std::string>&)>::Bind(
        this, [this](const std::map<std::string, std::string>& data) {
            // The amount arrives as text: "250" gives 250, while a missing entry, "abc" or a
            // number too large for long gives 0. The event still fires with true, so listeners
            // must be ready for a credit of 0.
            int32_t credits = 0;
            if (auto it = data.find("credits"); it != data.end()) {
                try {
                    credits = static_cast<int32_t>(std::stol(it->second));
                } catch (const std::exception&) {
                    credits = 0;
                }
            }
            if (onOfferwallCreditAvaible.HasHandlers())
                onOfferwallCreditAvaible.Invoke(credits, true, nullptr);
        });
    handlers_.creditsFailed = E::Bind(this, [this](const ErrorRecord& error) {
        engine::Debug::Log(gameObject()->name() + "GetOfferwallCreditsFailedEvent");
        if (onOfferwallCreditAvaible.HasHandlers()) onOfferwallCreditAvaible.Invoke(0, false, &error);
    });
    handlers_.offerwallAvailable = B::Bind(
        this, [this](bool) { engine::Debug::Log(gameObject()->name() + " OfferwallAvailableEvent"); });
}

void AdsManager::Subscribe(bool on) {
    auto& e = AdMediation::events();
    // A generic lambda, since the events carry different argument types. Adding and removing run
    // through the same list below, so a new handler needs one line here, plus its creation in a
    // Make method before Subscribe runs.
    auto apply = [on](auto& event, const auto& handler) {
        if (on) {
            event += handler;
        } else {
            event -= handler;
        }
    };
    apply(e.rewardedVideoOpened, handlers_.videoOpened);
    apply(e.rewardedVideoClosed, handlers_.videoClosed);
    apply(e.rewardedVideoAvailabilityChanged, handlers_.availability);
    apply(e.rewardedVideoStarted, handlers_.videoStarted);
    apply(e.rewardedVideoEnded, handlers_.videoEnded);
    apply(e.rewardedVideoRewarded, handlers_.rewarded);
    apply(e.rewardedVideoShowFailed, handlers_.videoFailed);
    apply(e.interstitialReady, handlers_.interstitialReady);
    apply(e.interstitialLoadFailed, handlers_.interstitialLoadFailed);
    apply(e.interstitialShowSucceeded, handlers_.interstitialShown);
    apply(e.interstitialShowFailed, handlers_.interstitialShowFailed);
    apply(e.interstitialClicked, handlers_.interstitialClicked);
    apply(e.interstitialOpened, handlers_.interstitialOpened);
    apply(e.interstitialClosed, handlers_.interstitialClosed);
    apply(e.offerwallClosed, handlers_.offerwallClosed);
    apply(e.offerwallOpened, handlers_.offerwallOpened);
    apply(e.offerwallShowFailed, handlers_.offerwallShowFailed);
    apply(e.offerwallAdCredited, handlers_.offerwallCredited);
    apply(e.offerwallCreditsFailed, handlers_.creditsFailed);
    apply(e.offerwallAvailable, handlers_.offerwallAvailable);
    apply(e.impressionDataReady, handlers_.impression);
}

void AdsManager::OnApplicationPause(bool paused) { AdMediation::OnApplicationPause(paused); }

// The answer comes back through the credited or credits-failed handler, not from this routine.
engine::Routine AdsManager::OfferwallCreditRequest() {
    co_await engine::WaitForSecondsRealtime{1.0f};
    AdMediation::GetOfferwallCredits();
}

// Looks first after one second and then every five, and announces only the step from not ready to
// ready. If a video is ready at seconds 1 and 6, only the first look calls AdAvailable.
engine::Routine AdsManager::AvailabilityPoll() {
    co_await engine::WaitForSeconds{1.0f};
    AdMediation::ValidateIntegration();
    for (;;) {
        const bool ready = adReady();
        if (ready != adLastCheckedReady) {
            // Stored for both directions: a silent change to false is what lets the next ready
            // video be announced.
            adLastCheckedReady = ready;
            if (ready) AdAvailable(true);
        }
        co_await engine::WaitForSeconds{5.0f};
    }
}

// Called by the service's callback and by the poll. The callback leaves adLastCheckedReady alone,
// so a listener may hear true twice for one video and must tolerate that.
void AdsManager::AdAvailable(bool available) {
    engine::Debug::Log(std::string("AdAvailable") + (available ? "True" : "False"));
    if (onAdAvaible.HasHandlers()) onAdAvaible.Invoke(available);
}

// Has three ways out: a video still open keeps playing under the new name, a ready one is shown,
// and otherwise the listener is told of the failure before this method returns.
void AdsManager::ShowVideo(const std::string& placement) {
    placementName = placement;
    // A video still on screen takes the new request: its outcome carries the new placement name.
    // Asked before availability, since the service has no second video ready while one plays and
    // a "not ready" answer would leave the playing video's reward with no one to receive it.
    if (video_ && !video_->closed) return;
    if (video_) {
        // Closed and still unrewarded: the new request takes over the facade's callback, so a
        // reward that came now would pay the wrong request.
        engine::Debug::LogWarning("A rewarded video closed without a reward is given up for a new request");
        // Dropping the record also stops any routine still waiting on that video, as it finds its
        // id gone.
        video_.reset();
    }
    if (adReady()) {
        adPlaying = true;
        videoclosed = false;
        // The counter is raised first, so the first video gets id 1. The record must exist before
        // ShowRewardedVideo, because the callbacks look for it.
        video_ = PendingVideo{++videosShown_, false, std::nullopt};
        // Forgets the previous video's impression; otherwise its revenue could be sent again with
        // this video's reward.
        impression_.reset();
        originalScreenOrientation = engine::Screen::orientation();
        // Must be read before the mute, or the saved volume would be 0 and the game would stay
        // silent after the ad.
        audioVolume = engine::audio::AudioListener::volume();
        engine::audio::AudioListener::SetVolume(0.0f);
        AdMediation::ShowRewardedVideo(placementName);
        return;
    }
    if (onVideoAdHasEnded.HasHandlers())
        onVideoAdHasEnded.Invoke(PlacementRecord{"", "", 0}, false, "AdNotReady", nullptr);
}

// Only records the reward and leaves the payout to the routine, since the video may still be on
// screen.
void AdsManager::AdFinished(const PlacementRecord& record) {
    adPlaying = false;
    // Makes the poll treat the next ready video as news, even if the service never looked unready
    // between two polls.
    adLastCheckedReady = false;
    engine::Debug::Log("AdFinished");
    // A second reward for the same video stops here, so one showing pays at most once.
    if (!video_ || video_->reward) {
        engine::Debug::LogWarning("A reward arrived for no rewarded video waiting for one; it is ignored");
        return;
    }
    // Set before the routine starts, because Reward reads it without checking that it is there.
    video_->reward = record;
    StartRoutine(Reward(video_->id));
}

// Waits for the close, then a further 0.25 seconds, and pays only if the same video is still
// pending. The id guards against mix-ups: a routine started for video 3 ends without a payout once
// video 4 has taken its place.
engine::Routine AdsManager::Reward(int video) {
    co_await engine::WaitUntil{[this, video] { return !video_ || video_->id != video || video_->closed; }};
    co_await engine::WaitForSeconds{kRewardDelay};
    // Checked again because the record may have been dropped or replaced during either wait.
    if (!video_ || video_->id != video) co_return;
    // Has to be a copy: Conclude clears video_ before it calls the listener, and a reference into
    // it would dangle.
    const PlacementRecord record = *video_->reward;
    Conclude(record, true, nullptr);
    // Revenue is what the service reports for the impression, in its currency.
    if (impression_) {
        engine::services::Attribution::TrackEvent(
            {AdjustKeys::KeysFile::Ad_Revenue_Android(), impression_->revenue, impression_->currency});
        // Sent in millionths as a whole number: revenue of 0.0125 becomes 12500. Rounding keeps a
        // tiny floating-point error from cutting off a unit.
        FirebaseManager::SendEvents(
            "AdRevenue", {{"Micros", static_cast<int64_t>(std::llround(impression_->revenue * 1'000'000.0))},
                          {"Currency", impression_->currency}});
    }
}

// Clears the pending video before the event, so a listener may call ShowVideo from inside its
// callback without being turned away or having the new video wiped.
void AdsManager::Conclude(const PlacementRecord& record, bool completed, const ErrorRecord* error) {
    video_.reset();
    if (onVideoAdHasEnded.HasHandlers()) onVideoAdHasEnded.Invoke(record, completed, placementName, error);
}

void AdsManager::IronSourceVideoClosed() {
    adPlaying = false;
    engine::Debug::Log("IronSourceVideoClosed");
    engine::Debug::Log("AdFinished");
    videoclosed = true;
    // Done ahead of the pending check, so sound and orientation come back even when no video is
    // being tracked.
    RestoreScreenAndSound();
    if (!video_) return;
    // This is what releases the wait in Reward if the reward came before the close.
    video_->closed = true;
    if (!video_->reward && onVideoClosedAwaitingReward.HasHandlers()) onVideoClosedAwaitingReward.Invoke();
}

// Reports the failure at once with an empty record and the error, without waiting for a close or a
// reward.
void AdsManager::IronSourceVideoFailedEnd(const ErrorRecord& error) {
    engine::Debug::Log("IronSourceVideoFailedEnd");
    adPlaying = false;
    Conclude(PlacementRecord{"", "", 0}, false, &error);
    RestoreScreenAndSound();
}

// The saved orientation is forced first and auto rotation allowed after it; in the opposite order
// the screen would stay locked to the saved one.
void AdsManager::RestoreScreenAndSound() {
    engine::Screen::SetOrientation(originalScreenOrientation);
    engine::Screen::SetOrientation(engine::ScreenOrientation::AutoRotation);
    engine::audio::AudioListener::SetVolume(audioVolume);
}

// The result arrives later, as onInterstitialLoaded or as onInterstitialClosed with false.
void AdsManager::LoadInterstitial() {
    engine::Debug::Log(gameObject()->name() + ", LoadInterstitial");
    AdMediation::LoadInterstitial();
}

// Doesn't check readiness itself; callers can ask interstitialReady first, and a failed show comes
// back through onInterstitialClosed.
void AdsManager::ShowInsterstitial() {
    engine::Debug::Log(gameObject()->name() + ", ShowInsterstitial");
    AdMediation::ShowInterstitial();
}

void AdsManager::GetOfferWallCredits() { AdMediation::GetOfferwallCredits(); }

// With no offerwall available the listener gets 0, false and no error straight away, so it isn't
// left waiting for a close.
void AdsManager::ShowOfferwall() {
    if (offerwallReady()) {
        AdMediation::ShowOfferwall();
    } else if (onOfferwallCreditAvaible.HasHandlers()) {
        onOfferwallCreditAvaible.Invoke(0, false, nullptr);
    }
}

// Sends 0 and false even if credits were reported earlier in the frame. Listeners should take
// false with a null error as "nothing more from this visit", not as a reason to undo a credit.
engine::Routine AdsManager::OfferwallClosedAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame{};
    if (onOfferwallCreditAvaible.HasHandlers()) onOfferwallCreditAvaible.Invoke(0, false, nullptr);
}

void AdsManager::GiveGemsReward() { engine::Debug::Log("GiveGemsReward"); }
