#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/base/Event.h"
#include "engine/render/Screen.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Routine.h"
#include "engine/services/AdMediation.h"

// The driver of the ad-mediation service: sets it up from the player's privacy choices, watches
// rewarded-video availability, plays videos with the game muted and the orientation kept, and
// reports each outcome to its listener (the ads facade). A video closed without a reward report
// is reported as not completed once a short grace period for a late reward has passed.
class AdsManager : public engine::MonoBehaviour {
public:
    using PlacementRecord = engine::services::AdPlacementInfo;
    using ErrorRecord = engine::services::AdError;

    static constexpr float kRewardDelay = 0.25f;
    static constexpr float kLateRewardGrace = 1.0f;
    static constexpr const char* ChildDirectedNetworkKey =
        engine::services::AdMediation::ChildDirectedMetaDataKey;

    engine::Event<void(int32_t, bool, const ErrorRecord*)> onOfferwallCreditAvaible;
    bool adLastCheckedReady = false;
    engine::Event<void(bool)> onAdAvaible;
    engine::Event<void(const PlacementRecord&, bool, const std::string&, const ErrorRecord*)>
        onVideoAdHasEnded;
    engine::Event<void(bool, const ErrorRecord*)> onInterstitialClosed;
    engine::Event<void()> onInterstitialLoaded;
    engine::Event<void()> onInterstitialOpened;
    engine::Event<void()> onInterstitialClicEvent;
    bool videoclosed = false;
    bool adPlaying = false;
    float audioVolume = 1.0f;
    std::string platformAppKey;
    std::string placementName;
    engine::ScreenOrientation originalScreenOrientation = engine::ScreenOrientation::Portrait;

    bool adReady() const;
    bool offerwallReady() const;
    bool interstitialReady() const;

    void ShowVideo(const std::string& placement);
    void LoadInterstitial();
    void ShowInsterstitial();
    void GetOfferWallCredits();
    void ShowOfferwall();
    void GiveGemsReward();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    void SetUp();
    void Attach(bool on);
    void AdAvailable(bool available);
    void AdFinished(const PlacementRecord& record);
    void IronSourceVideoClosed();
    void IronSourceVideoFailedEnd(const ErrorRecord& error);
    void RestoreScreenAndSound();
    engine::Routine OfferwallCreditRequest();
    engine::Routine AvailabilityPoll();
    engine::Routine Reward(PlacementRecord record, int video);
    engine::Routine CloseGrace(int video);
    engine::Routine OfferwallClosedAtEndOfFrame();

    int video_ = 0;           // counts the videos asked for, so late reports find their own
    bool rewarded_ = false;   // the video playing has reported its reward
    bool concluded_ = false;  // its outcome has been reported
    std::optional<engine::services::ImpressionData> impression_;
    bool attached_ = false;
    struct Handlers {
        engine::Delegate<void()> videoOpened, videoClosed, videoStarted, videoEnded;
        engine::Delegate<void(bool)> availability;
        engine::Delegate<void(const PlacementRecord&)> rewarded;
        engine::Delegate<void(const ErrorRecord&)> videoFailed;
        engine::Delegate<void()> interstitialReady, interstitialShown, interstitialClicked,
            interstitialOpened, interstitialClosed;
        engine::Delegate<void(const ErrorRecord&)> interstitialLoadFailed, interstitialShowFailed;
        engine::Delegate<void()> offerwallClosed, offerwallOpened;
        engine::Delegate<void(const ErrorRecord&)> offerwallShowFailed, creditsFailed;
        engine::Delegate<void(const std::map<std::string, std::string>&)> offerwallCredited;
        engine::Delegate<void(bool)> offerwallAvailable;
        engine::Delegate<void(const engine::services::ImpressionData&)> impression;
    } handlers_;
};
