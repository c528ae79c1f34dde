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
// reports each outcome to its listener (the ads facade). The service may report a video's reward
// after its close, so a close alone never concludes a video: it ends on its reward, on a failure,
// or when the next video is asked for.
class AdsManager : public engine::MonoBehaviour {
public:
    using PlacementRecord = engine::services::AdPlacementInfo;
    using ErrorRecord = engine::services::AdError;

    static constexpr float kRewardDelay = 0.25f;
    static constexpr const char* ChildDirectedNetworkKey =
        engine::services::AdMediation::ChildDirectedMetaDataKey;

    engine::Event<void(int32_t, bool, const ErrorRecord*)> onOfferwallCreditAvaible;
    bool adLastCheckedReady = false;
    engine::Event<void(bool)> onAdAvaible;
    engine::Event<void(const PlacementRecord&, bool, const std::string&, const ErrorRecord*)>
        onVideoAdHasEnded;
    // The video closed with no reward reported yet: its outcome waits for a late reward.
    engine::Event<void()> onVideoClosedAwaitingReward;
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
    void MakeVideoHandlers();
    void MakeInterstitialHandlers();
    void MakeOfferwallHandlers();
    void Subscribe(bool on);  // adds (or removes) the handlers made at the attach
    void AdAvailable(bool available);
    void AdFinished(const PlacementRecord& record);
    void IronSourceVideoClosed();
    void IronSourceVideoFailedEnd(const ErrorRecord& error);
    void RestoreScreenAndSound();
    engine::Routine OfferwallCreditRequest();
    engine::Routine AvailabilityPoll();
    engine::Routine Reward(int video);
    void Conclude(const PlacementRecord& record, bool completed, const ErrorRecord* error);
    engine::Routine OfferwallClosedAtEndOfFrame();

    // The one rewarded video whose outcome is still to be reported, if any.
    struct PendingVideo {
        int id = 0;  // counts the videos shown, so a routine of an earlier one finds it gone
        bool closed = false;
        std::optional<PlacementRecord> reward;
    };
    std::optional<PendingVideo> video_;
    int videosShown_ = 0;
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
