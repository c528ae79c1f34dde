#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"

// The ad-mediation service as its test mode behaves: after Init a rewarded video loads (after
// `loadSeconds`), plays for `videoSeconds` once shown and then pays its placement's reward and
// closes; each shown ad reports its impression revenue. Placements can be capped, loads can
// find no fill, and the next show can fail, all by script. Events are raised on the main thread
// from the frame loop. Main thread only.
namespace engine::services {

struct AdPlacementInfo {
    std::string placementName;
    std::string rewardName;
    int32_t rewardAmount = 0;
};
struct AdError {
    std::string description;
    int32_t code = 0;
};
struct ImpressionData {
    std::string adUnit;
    std::string placement;
    double revenue = 0.0;
    std::string currency;
};
enum class AdUnit { RewardedVideo, Interstitial, Offerwall, Banner };

class AdMediation {
public:
    static constexpr const char* DefaultPlacement = "DefaultRewardedVideo";
    // The meta-data key through which this service marks a child-directed player for the one
    // mediated network that has no key of its own in the set-up.
    static constexpr const char* ChildDirectedMetaDataKey = "MediatedNetwork_ChildDirected";

    struct Events {
        Event<void()> rewardedVideoOpened;
        Event<void()> rewardedVideoClosed;
        Event<void(bool)> rewardedVideoAvailabilityChanged;
        Event<void()> rewardedVideoStarted;
        Event<void()> rewardedVideoEnded;
        Event<void(const AdPlacementInfo&)> rewardedVideoRewarded;
        Event<void(const AdError&)> rewardedVideoShowFailed;
        Event<void()> interstitialReady;
        Event<void(const AdError&)> interstitialLoadFailed;
        Event<void()> interstitialShowSucceeded;
        Event<void(const AdError&)> interstitialShowFailed;
        Event<void()> interstitialClicked;
        Event<void()> interstitialOpened;
        Event<void()> interstitialClosed;
        Event<void()> offerwallClosed;
        Event<void()> offerwallOpened;
        Event<void(const AdError&)> offerwallShowFailed;
        Event<void(const std::map<std::string, std::string>&)> offerwallAdCredited;
        Event<void(const AdError&)> offerwallCreditsFailed;
        Event<void(bool)> offerwallAvailable;
        Event<void(const ImpressionData&)> impressionDataReady;
    };
    static Events& events();

    // What tests script; read when the service acts.
    struct TestMode {
        float loadSeconds = 1.0f;
        float videoSeconds = 5.0f;
        bool noFill = false;
        std::optional<AdError> failNextShow;
        bool closeWithoutReward = false;
        std::optional<float> rewardSecondsAfterClose;  // the reward report comes this long after the close
        double impressionRevenue = 0.012;
        std::string currency = "USD";
        std::map<std::string, AdPlacementInfo> placements;  // unknown names play the default placement
        std::map<std::string, int> caps;                    // shows allowed per placement and session
        std::optional<AdError> failNextInterstitialLoad;
        int offerwallCredits = 0;
    };
    static TestMode& testMode();

    static void SetMetaData(std::string_view key, std::string_view value);
    static std::optional<std::string> MetaData(std::string_view key);
    static void SetConsent(bool consent);
    static std::optional<bool> consent();
    static void SetUserId(std::string_view id);
    static std::optional<std::string> userId();
    static void SetClientSideCallbacks(bool on);
    static bool clientSideCallbacks();
    static void Init(std::string_view appKey, const std::vector<AdUnit>& units);
    static bool initialized();
    static bool InitializedWithKey(std::string_view appKey);
    static std::vector<AdUnit> adUnits();
    static void ValidateIntegration();
    static int validations();

    static bool IsRewardedVideoAvailable();
    static bool IsRewardedVideoPlacementCapped(std::string_view placement);
    static void ShowRewardedVideo(std::string_view placement);
    static int shows(std::string_view placement);
    static bool playing();

    static bool IsInterstitialReady();
    static void LoadInterstitial();
    static void ShowInterstitial();

    static bool IsOfferwallAvailable();
    static void ShowOfferwall();
    static void GetOfferwallCredits();
    static int creditRequests();

    static void OnApplicationPause(bool paused);
    static bool paused();

    static void Reset();
};

}  // namespace engine::services
