/*
 * Keeps the references, outgoing events and pending callbacks that join the game to its three
 * advertising services. The game calls the public methods and listens to the public events, while
 * the private On... methods receive what the services raise. State is one slot per kind of
 * callback plus flags that record which handlers are attached, so requests of the same kind are
 * not queued. Init must run before service events can be passed on.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/save/VariableBase.h"
#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "presentation/hub/NimboToolManager.h"
#include "services/ads/AdsManager.h"
#include "services/ads/PlacementReward.h"
#include "services/ads/TapJoyOfferwall.h"
#include "services/ads/TapResearchAdsManager.h"

namespace Corvane::CentrilizedManager {

// The one door through which the game asks for advertising: rewarded videos (with a loader
// shown while one is asked for), capping, interstitials, the offerwall and the survey wall.
// Each pending callback is held once: a new request replaces it without calling it, and a
// callback is emptied after its one call.
class ToolAdsManager : public NimboToolManager {
public:
    using VideoCallback = std::function<void(const PlacementReward&, bool)>;
    using PaymentCallback = engine::Delegate<void(VariableBase*, int32_t)>;

    // The leading :: is needed throughout this class: the member function AdsManager() hides the
    // global class of the same name. Each of these references may be null, and the methods test
    // for that before use.
    engine::Ref<::AdsManager> _adsManager;
    engine::Ref<TapResearchAdsManager> _surveyManager;
    engine::Ref<TapJoyOfferwall> _offerwallManager;
    engine::Ref<engine::GameObject> loaderObject;

    engine::Event<void(bool)> onVideoAdAvaible;
    // Hands the listener a payment delegate along with the amount. The listener should call it
    // once for each credit, because every call adds the amount and spends it at the service.
    engine::Event<void(PaymentCallback, int32_t)> onOfferwallCreditAvaible;
    engine::Event<void(bool)> onHotSurveyAvailable;
    engine::Event<void(bool)> onSurveyAvailable;
    engine::Event<void(int32_t)> onSurveyRewardReceived;

    ::AdsManager* AdsManager() const { return _adsManager.get(); }

    void Init() override;
    // The callback's flag tells whether the video was completed; the reward alone does not, since
    // it is also passed for a cancelled or failed video.
    void ShowVideoAd(VideoCallback callback, const std::string& placementName);
    bool IsAdAvaible() const;
    bool IsAdCappedAvailable(const std::string& placementName) const;
    bool IsInterstitialAvaible() const;
    void ShowInterstitial(std::function<void(const PlacementReward&)> callback);
    void ShowInterstitial(std::function<void(bool)> callback, const std::string& placement);
    // OnLoaded and OnShow are each called at most once. OnClose receives the closing flag and sits
    // in the same slot as the bool callback of ShowInterstitial.
    void LoadInterstitial(std::function<void()> OnLoaded, std::function<void()> OnShow,
                          std::function<void(bool)> OnClose);
    void SetInterstitialClickAction(std::function<void()> onClickCallback);
    void ShowOfferwall(std::function<void()> callback);
    void CheckOfferwallCredits();
    void LoadSurvey(std::function<void()> OnLoaded, std::function<void()> OnClose);

    // The payment handed out with each offerwall credit.
    void Paid(VariableBase* currency, int32_t amount);

protected:
    // Detaches from the services; Init is what attaches again.
    void OnDisable() override;

private:
    void OnAdStatusChanged(bool status);
    void OnVideoHasFinished(const ::AdsManager::PlacementRecord& record, bool completed,
                            const std::string& placementName, const ::AdsManager::ErrorRecord* error);
    void OnVideoClosedAwaitingReward();
    void OnInterstitialClicked();
    void OnInterstitialLoaded();
    void OnInterstitialShowed();
    void OnInterstitialClosed(bool closed, const ::AdsManager::ErrorRecord* error);
    void OnOfferwallCreditReceived(int32_t ammount);
    void OnOfferwallOpen();
    void OnNormalSurveyStatusChanged(bool status);
    void OnHotSurveyStatusChanged(bool status);
    void OnSurveyLoaded();
    void OnSurveyClosed();
    void OnSurveyCreditReceived(int32_t ammount);
    void SetLoader(bool on);

    // Holds at most one waiting caller; OnVideoClosedAwaitingReward leaves it filled, so a late
    // reward can still be delivered.
    VideoCallback _videoEndCallback;
    std::function<void(const PlacementReward&)> _interstitialCallback;
    std::function<void()> _onIntertitialClickCallback;
    std::function<void()> _onInterstitialLoadedCallback;
    std::function<void()> _onInterstitialShowedCallback;
    std::function<void(bool)> _onInterstitialClosedCallback;
    std::function<void()> _onSurveyLoadedCallback;
    std::function<void()> _onSurveyClosedCallback;
    // Has the same name as the offerwall's own event but is a plain callback, which
    // OnOfferwallOpen runs in answer to that event.
    std::function<void()> onOfferwallLoadedS;
    // One flag per service, each true exactly while Init's handlers are attached, so that
    // attaching is never doubled and removal happens only after attaching.
    bool itsSubscribed = false;
    bool offerwallSubscribed_ = false;
    bool surveySubscribed_ = false;
    bool offerwallOpenAttached_ = false;
};

}  // namespace Corvane::CentrilizedManager
