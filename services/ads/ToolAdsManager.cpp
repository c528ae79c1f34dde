/*
 * Passes advertising requests to the ad service, the offerwall or the survey wall and brings the
 * answers back through stored callbacks and forwarded events. Init attaches the service handlers,
 * except the one for the offerwall's opening, which ShowOfferwall attaches; OnDisable takes Init's
 * handlers off. A request stores its callback before it calls the service, so an answer raised
 * during that call already finds it. Apart from OnOfferwallOpen, handlers empty the stored
 * callback before running it. Offerwall credit goes a longer way: listeners get the amount with a
 * delegate to Paid, which books and spends it.
 */
#include "services/ads/ToolAdsManager.h"

#include <algorithm>
#include <limits>

#include "core/save/SaveManager.h"
#include "core/time/NTimeManager.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Application.h"
#include "engine/services/AdMediation.h"
#include "engine/services/EngineAnalytics.h"
#include "engine/services/Offerwall.h"
#include "services/analytics/FirebaseManager.h"

namespace Corvane::CentrilizedManager {

namespace {

using Parameter = FirebaseManager::Parameter;

// Binds a private member function to this object as an event handler. Args must repeat the event's
// argument types exactly, since they form the delegate's type. Init and OnDisable both build their
// delegates here, because removal has to present the same member and object that were added.
template <auto Member, class... Args>
engine::Delegate<void(Args...)> Handler(ToolAdsManager* self) {
    return engine::Delegate<void(Args...)>::template Bind<Member>(self);
}

}  // namespace

// The three services are attached independently, each with its own flag. A service whose reference
// is null keeps its flag false, so a later Init can still attach it without doubling the handlers
// of the other two.
void ToolAdsManager::Init() {
    // Each attachment is guarded, so a second Init changes nothing.
    if (::AdsManager* ads = _adsManager.get(); ads != nullptr && !itsSubscribed) {
        ads->onAdAvaible += Handler<&ToolAdsManager::OnAdStatusChanged, bool>(this);
        ads->onVideoAdHasEnded +=
            Handler<&ToolAdsManager::OnVideoHasFinished, const ::AdsManager::PlacementRecord&, bool,
                    const std::string&, const ::AdsManager::ErrorRecord*>(this);
        ads->onVideoClosedAwaitingReward += Handler<&ToolAdsManager::OnVideoClosedAwaitingReward>(this);
        ads->onInterstitialClicEvent += Handler<&ToolAdsManager::OnInterstitialClicked>(this);
        ads->onInterstitialLoaded += Handler<&ToolAdsManager::OnInterstitialLoaded>(this);
        ads->onInterstitialOpened += Handler<&ToolAdsManager::OnInterstitialShowed>(this);
        ads->onInterstitialClosed +=
            Handler<&ToolAdsManager::OnInterstitialClosed, bool, const ::AdsManager::ErrorRecord*>(this);
        itsSubscribed = true;
    }
    if (TapJoyOfferwall* offerwall = _offerwallManager.get(); offerwall != nullptr && !offerwallSubscribed_) {
        offerwall->onOfferwallCreditAvaible +=
            Handler<&ToolAdsManager::OnOfferwallCreditReceived, int32_t>(this);
        offerwallSubscribed_ = true;
    }
    if (TapResearchAdsManager* survey = _surveyManager.get(); survey != nullptr && !surveySubscribed_) {
        survey->onSurveyAvailable += Handler<&ToolAdsManager::OnNormalSurveyStatusChanged, bool>(this);
        survey->onHotSurveyAvailable += Handler<&ToolAdsManager::OnHotSurveyStatusChanged, bool>(this);
        survey->onSurveylOpen += Handler<&ToolAdsManager::OnSurveyLoaded>(this);
        survey->onSurveyDismiss += Handler<&ToolAdsManager::OnSurveyClosed>(this);
        survey->onSurveyReward += Handler<&ToolAdsManager::OnSurveyCreditReceived, int32_t>(this);
        surveySubscribed_ = true;
    }
}

// Mirrors Init: a handler added there needs its removal here, or the service would go on calling
// this object after it is disabled. Clearing each flag lets a later Init attach again. Callbacks
// still stored are left as they are.
void ToolAdsManager::OnDisable() {
    if (::AdsManager* ads = _adsManager.get(); ads != nullptr && itsSubscribed) {
        ads->onAdAvaible -= Handler<&ToolAdsManager::OnAdStatusChanged, bool>(this);
        ads->onVideoAdHasEnded -=
            Handler<&ToolAdsManager::OnVideoHasFinished, const ::AdsManager::PlacementRecord&, bool,
                    const std::string&, const ::AdsManager::ErrorRecord*>(this);
        ads->onVideoClosedAwaitingReward -= Handler<&ToolAdsManager::OnVideoClosedAwaitingReward>(this);
        ads->onInterstitialClicEvent -= Handler<&ToolAdsManager::OnInterstitialClicked>(this);
        ads->onInterstitialLoaded -= Handler<&ToolAdsManager::OnInterstitialLoaded>(this);
        ads->onInterstitialOpened -= Handler<&ToolAdsManager::OnInterstitialShowed>(this);
        ads->onInterstitialClosed -=
            Handler<&ToolAdsManager::OnInterstitialClosed, bool, const ::AdsManager::ErrorRecord*>(this);
        itsSubscribed = false;
    }
    if (TapJoyOfferwall* offerwall = _offerwallManager.get(); offerwall != nullptr && offerwallSubscribed_) {
        offerwall->onOfferwallCreditAvaible -=
            Handler<&ToolAdsManager::OnOfferwallCreditReceived, int32_t>(this);
        offerwallSubscribed_ = false;
    }
    if (TapResearchAdsManager* survey = _surveyManager.get(); survey != nullptr && surveySubscribed_) {
        survey->onSurveyAvailable -= Handler<&ToolAdsManager::OnNormalSurveyStatusChanged, bool>(this);
        survey->onHotSurveyAvailable -= Handler<&ToolAdsManager::OnHotSurveyStatusChanged, bool>(this);
        survey->onSurveylOpen -= Handler<&ToolAdsManager::OnSurveyLoaded>(this);
        survey->onSurveyDismiss -= Handler<&ToolAdsManager::OnSurveyClosed>(this);
        survey->onSurveyReward -= Handler<&ToolAdsManager::OnSurveyCreditReceived, int32_t>(this);
        surveySubscribed_ = false;
    }
}

// The loader is optional; without one, the requests work the same and nothing is shown.
void ToolAdsManager::SetLoader(bool on) {
    if (engine::GameObject* loader = loaderObject.get()) loader->SetActive(on);
}

// Starts a rewarded video. The answer arrives later in OnVideoHasFinished, which runs the callback
// with the reward and whether the video was completed. A second call before that replaces the
// first callback, whose caller then hears nothing.
void ToolAdsManager::ShowVideoAd(VideoCallback callback, const std::string& placementName) {
    _videoEndCallback = std::move(callback);
    ::AdsManager* ads = _adsManager.get();
    if (ads == nullptr) {
        // Without an ad service the caller hears "not completed" at once rather than never.
        auto pending = std::move(_videoEndCallback);
        // A moved-from std::function has no guaranteed content, so it is emptied explicitly. This
        // happens before the call because the callback may itself ask for another video and store
        // a new callback, which must survive.
        _videoEndCallback = nullptr;
        if (pending) pending(PlacementReward("", "", 0), false);
        return;
    }
    // The time is noted when the video is asked for, not when it ends, so a cancelled or failed
    // video counts too. A request without an ad service returns earlier and leaves the old time.
    DuvorOvudoreva::SaveManager::SetGlobalVar("LastVideoAdShown", NTimeManager::CurrentTime());
    SetLoader(true);
    ads->ShowVideo(placementName);
}

// In the editor the answer is yes even without an ad service, so a true result does not promise
// that ShowVideoAd will end with a completed video.
bool ToolAdsManager::IsAdAvaible() const {
    if (engine::Application::isEditor()) return true;
    const ::AdsManager* ads = _adsManager.get();
    return ads != nullptr && ads->adReady();
}

// Answers only whether the placement's cap still leaves room; whether a video is loaded is a
// separate question for IsAdAvaible.
bool ToolAdsManager::IsAdCappedAvailable(const std::string& placementName) const {
    return !engine::services::AdMediation::IsRewardedVideoPlacementCapped(placementName);
}

bool ToolAdsManager::IsInterstitialAvaible() const {
    if (engine::Application::isEditor()) return true;
    const ::AdsManager* ads = _adsManager.get();
    return ads != nullptr && ads->interstitialReady();
}

void ToolAdsManager::ShowInterstitial(std::function<void(const PlacementReward&)> callback) {
    _interstitialCallback = std::move(callback);
    if (::AdsManager* ads = _adsManager.get()) ads->ShowInsterstitial();
}

// Shares its stored callback with the OnClose argument of LoadInterstitial: whichever call comes
// last decides who hears the closing. After a LoadInterstitial, showing through this overload
// therefore drops the OnClose given there.
void ToolAdsManager::ShowInterstitial(std::function<void(bool)> callback, const std::string&) {
    _onInterstitialClosedCallback = std::move(callback);
    if (::AdsManager* ads = _adsManager.get()) ads->ShowInsterstitial();
}

// Without an ad service it returns before touching the stored callbacks, so those of an earlier
// request stay in place. Otherwise all three are replaced together, and an empty argument clears
// its slot.
void ToolAdsManager::LoadInterstitial(std::function<void()> OnLoaded, std::function<void()> OnShow,
                                      std::function<void(bool)> OnClose) {
    ::AdsManager* ads = _adsManager.get();
    if (ads == nullptr) return;
    _onInterstitialLoadedCallback = std::move(OnLoaded);
    _onInterstitialShowedCallback = std::move(OnShow);
    _onInterstitialClosedCallback = std::move(OnClose);
    ads->LoadInterstitial();
}

// Serves one click only: OnInterstitialClicked empties it, so it must be set again for the next
// interstitial.
void ToolAdsManager::SetInterstitialClickAction(std::function<void()> onClickCallback) {
    _onIntertitialClickCallback = std::move(onClickCallback);
}

// Opening needs both references: the offerwall to show, and the ad service as a condition for
// showing it. With the offerwall alone, the callback and the handler are put in place but nothing
// opens.
void ToolAdsManager::ShowOfferwall(std::function<void()> callback) {
    TapJoyOfferwall* offerwall = _offerwallManager.get();
    if (offerwall == nullptr) return;
    onOfferwallLoadedS = std::move(callback);
    // Attached once: a handler per call would answer each later opening several times.
    if (!offerwallOpenAttached_) {
        offerwall->onOfferwallLoadedS += Handler<&ToolAdsManager::OnOfferwallOpen>(this);
        offerwallOpenAttached_ = true;
    }
    if (_adsManager) offerwall->ShowOfferwall();
}

void ToolAdsManager::CheckOfferwallCredits() {
    if (::AdsManager* ads = _adsManager.get()) ads->GetOfferWallCredits();
}

// Both callbacks are stored before the wall is asked for, so that opening and dismissal events can
// find them. A missing survey component leaves earlier callbacks unchanged.
void ToolAdsManager::LoadSurvey(std::function<void()> OnLoaded, std::function<void()> OnClose) {
    TapResearchAdsManager* survey = _surveyManager.get();
    if (survey == nullptr) return;
    _onSurveyLoadedCallback = std::move(OnLoaded);
    _onSurveyClosedCallback = std::move(OnClose);
    survey->ShowSurveyWall();
}

void ToolAdsManager::OnAdStatusChanged(bool status) {
    if (onVideoAdAvaible.HasHandlers()) onVideoAdAvaible.Invoke(status);
}

// Ends a video request in a fixed order: loader off, result event, caller's callback, then the
// watched event. The loader goes first because the callback may start another video; hiding it
// afterwards would take away the new request's loader.
void ToolAdsManager::OnVideoHasFinished(const ::AdsManager::PlacementRecord& record, bool completed,
                                        const std::string& placementName,
                                        const ::AdsManager::ErrorRecord* error) {
    // When the record carries only the service's default placement, the name given beside it is
    // used, so events and reward name the placement the game knows. Any other name in the record
    // wins.
    const std::string name = record.placementName == engine::services::AdMediation::DefaultPlacement
                                 ? placementName
                                 : record.placementName;
    const PlacementReward reward(name, record.rewardName, record.rewardAmount);
    engine::Debug::Log("Nimbo OnVideoHasFinished");
    SetLoader(false);
    // An error outranks the completed flag. With an error the event says "Error" and "-1" even if
    // completed is true; without one, true gives "Completed" and "1", false gives "Cancelled" and
    // "0".
    FirebaseManager::SendEvents("AdPlacement_Video",
                                {{"PlacementName", reward.PlacementName},
                                 {"Error", error ? error->description : std::string("0")},
                                 {"Status", error ? "Error" : (completed ? "Completed" : "Cancelled")},
                                 {"StatusID", error ? "-1" : (completed ? "1" : "0")}});
    // Taken out and emptied before the call, so a second report for the same video finds nothing
    // to run and a request made inside the callback keeps its own.
    if (_videoEndCallback) {
        auto callback = std::move(_videoEndCallback);
        _videoEndCallback = nullptr;
        callback(reward, completed);
    }
    // Sent whether or not a callback was waiting, since the video was watched either way.
    if (completed)
        engine::services::EngineAnalytics::CustomEvent(
            "AdWatched", nlohmann::ordered_json{{"placement", reward.PlacementName}});
}

// The player is back in the game while the service may still report the reward: the callback
// stays pending for it, but the loader must not hold the screen meanwhile.
void ToolAdsManager::OnVideoClosedAwaitingReward() { SetLoader(false); }

// std::exchange empties the slot before the call, so the callback runs at most once per setting
// and may safely set its successor from inside.
void ToolAdsManager::OnInterstitialClicked() {
    if (auto callback = std::exchange(_onIntertitialClickCallback, nullptr)) callback();
}

void ToolAdsManager::OnInterstitialLoaded() {
    if (auto callback = std::exchange(_onInterstitialLoadedCallback, nullptr)) callback();
}

void ToolAdsManager::OnInterstitialShowed() {
    if (auto callback = std::exchange(_onInterstitialShowedCallback, nullptr)) callback();
}

// The flag is passed to the callback unchanged even when there is an error; the error itself
// reaches only the analytics event, where it takes precedence over the flag.
void ToolAdsManager::OnInterstitialClosed(bool closed, const ::AdsManager::ErrorRecord* error) {
    FirebaseManager::SendEvents("AdPlacement_Interstitial",
                                {{"PlacementName", "Intersititial"},
                                 {"Error", error ? error->description : std::string("0")},
                                 {"Status", error ? "Error" : (closed ? "Completed" : "Cancelled")},
                                 {"StatusID", error ? "-1" : (closed ? "1" : "0")}});
    if (auto callback = std::exchange(_onInterstitialClosedCallback, nullptr)) callback(closed);
}

// Zero and negative amounts stop here, so they never reach a listener or Paid. The credit is not
// spent at this point: the listener chooses the currency and calls the delegate, and without a
// listener the amount stays unspent.
void ToolAdsManager::OnOfferwallCreditReceived(int32_t ammount) {
    if (ammount <= 0) return;
    if (onOfferwallCreditAvaible.HasHandlers())
        onOfferwallCreditAvaible.Invoke(PaymentCallback::Bind<&ToolAdsManager::Paid>(this), ammount);
}

// The callback stays stored after the call, unlike those taken with std::exchange, and runs again
// at each later opening until ShowOfferwall replaces it.
void ToolAdsManager::OnOfferwallOpen() {
    if (onOfferwallLoadedS) onOfferwallLoadedS();
}

// Completes an offerwall credit once the listener has named a currency. With a null currency only
// the addition is skipped; the event is sent and the amount is spent all the same.
void ToolAdsManager::Paid(VariableBase* currency, int32_t amount) {
    FirebaseManager::SendEvents("Ad_Offerwall", {{"RewardAmount", static_cast<int64_t>(amount)}});
    if (currency != nullptr) {
        // Added in 64 bits because the 32-bit sum could overflow, which is undefined for signed
        // integers. With 2147483600 held and 100 earned, the sum 2147483700 is stored as the limit
        // 2147483647.
        const int64_t sum = static_cast<int64_t>(currency->GetValue<int32_t>()) + amount;
        currency->SetValue(static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                                    std::numeric_limits<int32_t>::max())));
    }
    // Takes the credit off the service's balance after the player's currency was raised, so the
    // same amount is not left there to be paid again. The full amount is spent even where the sum
    // was clamped.
    engine::services::Offerwall::SpendCurrency(amount);
}

// Survey states and rewards are passed on without being stored, so a listener that attaches later
// does not learn of earlier ones.
void ToolAdsManager::OnNormalSurveyStatusChanged(bool status) {
    if (onSurveyAvailable.HasHandlers()) onSurveyAvailable.Invoke(status);
}

void ToolAdsManager::OnHotSurveyStatusChanged(bool status) {
    if (onHotSurveyAvailable.HasHandlers()) onHotSurveyAvailable.Invoke(status);
}

void ToolAdsManager::OnSurveyLoaded() {
    if (auto callback = std::exchange(_onSurveyLoadedCallback, nullptr)) callback();
}

// Independent of OnSurveyLoaded: a dismissal runs the closing callback even if no opening was
// reported, and leaves an unused opening callback stored.
void ToolAdsManager::OnSurveyClosed() {
    if (auto callback = std::exchange(_onSurveyClosedCallback, nullptr)) callback();
}

void ToolAdsManager::OnSurveyCreditReceived(int32_t ammount) {
    if (onSurveyRewardReceived.HasHandlers()) onSurveyRewardReceived.Invoke(ammount);
}

}  // namespace Corvane::CentrilizedManager
