/*
 * Plays scripted ads against the frame clock, holding everything in one State reached through S().
 * Calls change that state and hand later steps to After, which queues them for Tick to run from
 * the frame loop once their seconds have passed. Rewarded videos load by themselves after Init and
 * again after each close, while an interstitial needs its own LoadInterstitial call before every
 * show. Refusals and closes are queued, but the opening events are raised inside the Show call
 * itself. TestMode is read at each step, so a script changed midway affects the steps still to
 * come.
 */
#include "engine/services/AdMediation.h"

#include <algorithm>
#include <functional>

#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

namespace engine::services {

namespace {

struct Pending {
    float remaining = 0.0f;
    std::function<void()> action;
};

struct State {
    AdMediation::Events events;
    AdMediation::TestMode mode;
    // The transparent comparator lets MetaData look up a string_view without building a string
    // first.
    std::map<std::string, std::string, std::less<>> metaData;
    std::optional<bool> consent;
    std::optional<std::string> userId;
    bool clientSideCallbacks = false;
    bool initialized = false;
    std::string appKey;
    std::vector<AdUnit> units;
    int validations = 0;
    bool videoLoaded = false;
    bool videoLoading = false;
    bool playing = false;
    std::map<std::string, int, std::less<>> shows;
    bool interstitialReady = false;
    bool paused = false;
    int creditRequests = 0;
    std::vector<Pending> pending;
};

State& S() {
    static State state;
    return state;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::services::AdMediation>(),
                               [] { AdMediation::Reset(); }};

// Counts every queued action down by one frame and runs those that reach zero, in the order they
// were queued. With frames of 0.4 s, a 1.0 s wait goes 0.6, 0.2, -0.2 and runs on the third; the
// overshoot is not carried over.
void Tick() {
    if (S().pending.empty()) return;
    const float dt = Time::unscaledDeltaTime();
    // Actions may schedule more; those start counting on the next frame.
    auto due = std::move(S().pending);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    S().pending.clear();
    std::vector<Pending> keep;
    std::vector<std::function<void()>> run;
    for (auto& p : due) {
        p.remaining -= dt;
        if (p.remaining <= 0.0f) {
            run.push_back(std::move(p.action));
        } else {
            keep.push_back(std::move(p));
        }
    }
    // The waiting actions go back before any due one runs. Assigning them afterwards would
    // overwrite whatever the due actions had just scheduled.
    S().pending = std::move(keep);
    for (auto& action : run) action();
}

// Zero seconds means the next Tick, not at once, so the caller has returned before a handler hears
// the result.
void After(float seconds, std::function<void()> action) {
    // A function-local static adds the stage on the first call only. Reset does not touch it, so
    // Tick is not added again after a reset.
    static const bool registered = [] {
        Engine::AddFrameStage(FrameStage::Update, engine::QualifiedTypeName<engine::services::AdMediation>(),
                              &Tick);
        return true;
    }();
    (void)registered;
    S().pending.push_back({seconds, std::move(action)});
}

bool HasUnit(AdUnit unit) { return std::find(S().units.begin(), S().units.end(), unit) != S().units.end(); }

// Starts a load unless one is under way or a video is already waiting, which makes it harmless to
// call repeatedly. The wait is fixed here, but noFill is read when it ends.
void LoadVideo() {
    if (!S().initialized || !HasUnit(AdUnit::RewardedVideo) || S().videoLoaded || S().videoLoading) return;
    S().videoLoading = true;
    After(S().mode.loadSeconds, [] {
        S().videoLoading = false;
        if (S().mode.noFill) return;  // no fill: nothing to announce; the next load tries again
        S().videoLoaded = true;
        S().events.rewardedVideoAvailabilityChanged.Invoke(true);
    });
}

// An unknown name pays one "Virtual Item" under the default placement's name, though
// ShowRewardedVideo still counts the show under the name it was given.
AdPlacementInfo PlacementFor(std::string_view name) {
    auto it = S().mode.placements.find(std::string(name));
    if (it != S().mode.placements.end()) return it->second;
    return {AdMediation::DefaultPlacement, "Virtual Item", 1};
}

}  // namespace

AdMediation::Events& AdMediation::events() { return S().events; }
AdMediation::TestMode& AdMediation::testMode() { return S().mode; }

void AdMediation::SetMetaData(std::string_view key, std::string_view value) {
    S().metaData[std::string(key)] = std::string(value);
}
std::optional<std::string> AdMediation::MetaData(std::string_view key) {
    auto it = S().metaData.find(key);
    if (it == S().metaData.end()) return std::nullopt;
    return it->second;
}
void AdMediation::SetConsent(bool consent) { S().consent = consent; }
std::optional<bool> AdMediation::consent() { return S().consent; }
void AdMediation::SetUserId(std::string_view id) { S().userId = std::string(id); }
std::optional<std::string> AdMediation::userId() { return S().userId; }
void AdMediation::SetClientSideCallbacks(bool on) { S().clientSideCallbacks = on; }
bool AdMediation::clientSideCallbacks() { return S().clientSideCallbacks; }

// The load comes last because LoadVideo checks both the initialized flag and the unit list. A
// repeated Init replaces key and units but does not start a second video load while one is running
// or loaded.
void AdMediation::Init(std::string_view appKey, const std::vector<AdUnit>& units) {
    S().initialized = true;
    S().appKey = std::string(appKey);
    S().units = units;
    LoadVideo();
}
bool AdMediation::initialized() { return S().initialized; }
bool AdMediation::InitializedWithKey(std::string_view appKey) {
    return S().initialized && S().appKey == appKey;
}
std::vector<AdUnit> AdMediation::adUnits() { return S().units; }
void AdMediation::ValidateIntegration() { ++S().validations; }
int AdMediation::validations() { return S().validations; }

bool AdMediation::IsRewardedVideoAvailable() {
    // Asking has a side effect: with noFill set, a video that was already loaded is discarded,
    // without an availability event.
    if (S().videoLoaded && S().mode.noFill) S().videoLoaded = false;
    return S().videoLoaded && !S().playing;
}

// A placement with no cap entry is unlimited. With a cap of 2, the counts 0 and 1 pass and 2 is
// capped; a cap of 0 blocks the first show.
bool AdMediation::IsRewardedVideoPlacementCapped(std::string_view placement) {
    auto cap = S().mode.caps.find(std::string(placement));
    return cap != S().mode.caps.end() && shows(placement) >= cap->second;
}

int AdMediation::shows(std::string_view placement) {
    auto it = S().shows.find(placement);
    return it == S().shows.end() ? 0 : it->second;
}

bool AdMediation::playing() { return S().playing; }

void AdMediation::ShowRewardedVideo(std::string_view placement) {
    if (!IsRewardedVideoAvailable() || IsRewardedVideoPlacementCapped(placement)) {
        // The cap is tested again to pick the error, so a capped placement reports 524 even when
        // no video is loaded either.
        const AdError error = IsRewardedVideoPlacementCapped(placement) ? AdError{"Placement is capped", 524}
                                                                        : AdError{"No ads to show", 509};
        After(0.0f, [error] { S().events.rewardedVideoShowFailed.Invoke(error); });
        return;
    }
    if (S().mode.failNextShow) {
        // The scripted error is copied out before the slot is cleared, so it fails one show only.
        // The loaded video stays and the show is not counted against the cap.
        const AdError error = *S().mode.failNextShow;
        S().mode.failNextShow.reset();
        After(0.0f, [error] { S().events.rewardedVideoShowFailed.Invoke(error); });
        return;
    }
    const AdPlacementInfo info = PlacementFor(placement);
    // State changes before the events go out, so a handler that asks already sees the video as
    // playing and no longer available.
    S().playing = true;
    S().videoLoaded = false;
    ++S().shows[std::string(placement)];
    S().events.rewardedVideoAvailabilityChanged.Invoke(false);
    S().events.rewardedVideoOpened.Invoke();
    S().events.impressionDataReady.Invoke(
        {"rewarded_video", info.placementName, S().mode.impressionRevenue, S().mode.currency});
    S().events.rewardedVideoStarted.Invoke();
    // The placement info is captured by value because the string_view argument may be gone by the
    // time the video ends. With 5 s of video and a reward 2 s after close, the close comes at
    // about 5 s and the reward at about 7 s; without that delay the reward comes before the close.
    After(S().mode.videoSeconds, [info] {
        S().events.rewardedVideoEnded.Invoke();
        const bool reward = !S().mode.closeWithoutReward;
        const std::optional<float> late = S().mode.rewardSecondsAfterClose;
        if (reward && !late) S().events.rewardedVideoRewarded.Invoke(info);
        S().playing = false;
        S().events.rewardedVideoClosed.Invoke();
        if (reward && late) After(*late, [info] { S().events.rewardedVideoRewarded.Invoke(info); });
        // Reloading follows the closed event, so a show requested from a closed handler finds no
        // video and is refused.
        LoadVideo();
    });
}

bool AdMediation::IsInterstitialReady() { return S().interstitialReady; }

void AdMediation::LoadInterstitial() {
    if (!S().initialized || !HasUnit(AdUnit::Interstitial)) return;
    After(S().mode.loadSeconds, [] {
        if (S().mode.failNextInterstitialLoad || S().mode.noFill) {
            // A scripted error wins over the plain no-fill one, and is used up here when the wait
            // ends rather than when the load was requested.
            const AdError error = S().mode.failNextInterstitialLoad.value_or(AdError{"No Fill", 509});
            S().mode.failNextInterstitialLoad.reset();
            S().events.interstitialLoadFailed.Invoke(error);
            return;
        }
        S().interstitialReady = true;
        S().events.interstitialReady.Invoke();
    });
}

void AdMediation::ShowInterstitial() {
    if (!S().interstitialReady) {
        After(0.0f, [] { S().events.interstitialShowFailed.Invoke({"No ads to show", 509}); });
        return;
    }
    // Each load is good for one show, and nothing reloads it automatically.
    S().interstitialReady = false;
    S().events.interstitialOpened.Invoke();
    S().events.interstitialShowSucceeded.Invoke();
    S().events.impressionDataReady.Invoke(
        {"interstitial", "DefaultInterstitial", S().mode.impressionRevenue, S().mode.currency});
    After(S().mode.videoSeconds, [] { S().events.interstitialClosed.Invoke(); });
}

bool AdMediation::IsOfferwallAvailable() { return S().initialized && HasUnit(AdUnit::Offerwall); }

void AdMediation::ShowOfferwall() {
    if (!IsOfferwallAvailable()) {
        After(0.0f, [] { S().events.offerwallShowFailed.Invoke({"Offerwall is not available", 1}); });
        return;
    }
    S().events.offerwallOpened.Invoke();
    After(S().mode.videoSeconds, [] { S().events.offerwallClosed.Invoke(); });
}

void AdMediation::GetOfferwallCredits() {
    ++S().creditRequests;
    After(0.0f, [] {
        if (!IsOfferwallAvailable()) {
            S().events.offerwallCreditsFailed.Invoke({"Offerwall is not available", 1});
            return;
        }
        const int credits = S().mode.offerwallCredits;
        // With nothing to pay, neither the credited nor the failed event is raised.
        if (credits <= 0) return;
        // Clearing the amount pays it once: 50 is reported as "50" in both fields, and a later
        // request finds 0.
        S().mode.offerwallCredits = 0;
        S().events.offerwallAdCredited.Invoke({{"credits", std::to_string(credits)},
                                               {"totalCredits", std::to_string(credits)},
                                               {"totalCreditsFlag", "false"}});
    });
}

int AdMediation::creditRequests() { return S().creditRequests; }

void AdMediation::OnApplicationPause(bool paused) { S().paused = paused; }
bool AdMediation::paused() { return S().paused; }

// Replacing the whole state also drops the queued actions, so a video in progress never reports
// its end.
void AdMediation::Reset() { S() = State{}; }

}  // namespace engine::services
