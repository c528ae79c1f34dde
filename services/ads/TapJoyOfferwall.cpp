/*
 * Connects to the offerwall service, opens the wall on request and keeps the last known currency
 * balance in PlayerPrefs. Start attaches the handlers and then connects; from there on the work is
 * driven by callbacks. ShowOfferwall only requests content, and ContentRequestFinished shows it
 * once the request has succeeded. Balance requests go out on connecting, on regaining focus and
 * after a completed video, and a single handler stores their answers.
 */
#include "services/ads/TapJoyOfferwall.h"

#include "engine/base/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "qa/keys/KeySettings.h"

using engine::services::Offerwall;
using Placement = Offerwall::PlacementRef;

// Keeps the object across scene loads, so the handlers bound to it in Start go on working.
void TapJoyOfferwall::Awake() { engine::Object::DontDestroyOnLoad(gameObject()); }

void TapJoyOfferwall::Start() {
    // Attached before connecting, so that the connect callback can't arrive with no one listening.
    AttachServiceEvents();
    if (!Offerwall::IsConnected()) Offerwall::Connect(KeySettings::Get("TapJoy", "SdkKey"));
}

// Currency may have been earned while the player was outside the game, so the balance is asked for
// again on return.
void TapJoyOfferwall::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) Offerwall::GetCurrencyBalance();
}

// Meant to run once per object: each call adds another full set of handlers, and earned currency
// would then be reported twice.
void TapJoyOfferwall::AttachServiceEvents() {
    using engine::Debug;
    auto& e = Offerwall::events();
    e.connectSuccess += engine::Delegate<void()>::Bind(this, [] {
        Debug::Log("Connect Success");
        Offerwall::GetCurrencyBalance();
    });
    // Success and failure share one method; a null error pointer stands for success.
    e.requestSuccess += engine::Delegate<void(const Placement&)>::Bind(
        this, [this](const Placement& p) { ContentRequestFinished(p, nullptr); });
    e.requestFailure += engine::Delegate<void(const Placement&, const std::string&)>::Bind(
        this, [this](const Placement& p, const std::string& error) { ContentRequestFinished(p, &error); });
    // Only logs. The wall is opened from ContentRequestFinished, so showing it here too would ask
    // for the same content twice.
    e.contentReady += engine::Delegate<void(const Placement&)>::Bind(this, [](const Placement& p) {
        Debug::Log("Content ready for placement " + p->name);
        if (!Offerwall::IsContentAvailable(p)) Debug::Log("No content available for placement " + p->name);
    });
    e.contentShown += engine::Delegate<void(const Placement&)>::Bind(
        this, [](const Placement& p) { Debug::Log("Content shown for placement " + p->name); });
    e.contentDismissed += engine::Delegate<void(const Placement&)>::Bind(this, [this](const Placement& p) {
        Debug::Log("Content dismissed for placement " + p->name);
        // Skips the request when no video was completed. The flag is not cleared here; it holds
        // until the next video starts or fails.
        if (videoCompleted) Offerwall::GetCurrencyBalance();
    });
    e.purchaseRequest +=
        engine::Delegate<void(const Placement&, engine::services::OfferwallActionRequest&,
                              const std::string&)>::Bind(this, [](const Placement&,
                                                                  engine::services::OfferwallActionRequest& r,
                                                                  const std::string&) {
            Debug::Log("Purchase request");
            // Tells the service that the request has been dealt with; nothing is bought or granted
            // on the game's side.
            r.Completed();
        });
    e.rewardRequest +=
        engine::Delegate<void(const Placement&, engine::services::OfferwallActionRequest&, const std::string&,
                              int)>::Bind(this,
                                          [](const Placement&, engine::services::OfferwallActionRequest& r,
                                             const std::string&, int) {
                                              Debug::Log("Reward request");
                                              r.Completed();
                                          });
    e.videoStart += engine::Delegate<void(const Placement&)>::Bind(this, [this](const Placement&) {
        Debug::Log("Video start");
        // Cleared at the start so that an earlier completed video doesn't count for one that is
        // broken off.
        videoCompleted = false;
    });
    e.videoError += engine::Delegate<void(const Placement&, const std::string&)>::Bind(
        this, [this](const Placement&, const std::string& error) {
            Debug::Log("Video error: " + error);
            videoCompleted = false;
        });
    e.videoComplete += engine::Delegate<void(const Placement&)>::Bind(this, [this](const Placement&) {
        Debug::Log("Video complete");
        videoCompleted = true;
    });
    e.awardCurrencyResponse += engine::Delegate<void(const std::string&, int)>::Bind(
        this,
        [](const std::string& c, int n) { Debug::Log("Award currency " + c + ": " + std::to_string(n)); });
    e.awardCurrencyFailure += engine::Delegate<void(const std::string&)>::Bind(
        this, [](const std::string& error) { Debug::Log("Award currency failed: " + error); });
    e.spendCurrencyResponse += engine::Delegate<void(const std::string&, int)>::Bind(
        this,
        [](const std::string& c, int n) { Debug::Log("Spend currency " + c + ": " + std::to_string(n)); });
    e.spendCurrencyFailure += engine::Delegate<void(const std::string&)>::Bind(
        this, [](const std::string& error) { Debug::Log("Spend currency failed: " + error); });
    e.currencyBalanceResponse +=
        engine::Delegate<void(const std::string&, int)>::Bind(this, [](const std::string& c, int balance) {
            Debug::Log("Currency balance " + c + ": " + std::to_string(balance));
            // Stores the total as reported, replacing the old value instead of adding to it: 100
            // followed by 150 leaves 150.
            engine::PlayerPrefs::SetInt(BalanceKey, balance);
        });
    e.currencyBalanceFailure += engine::Delegate<void(const std::string&)>::Bind(
        this, [](const std::string& error) { Debug::Log("Currency balance failed: " + error); });
    // Passes on the amount gained, not the total, and leaves the stored balance to the balance
    // response.
    e.earnedCurrency +=
        engine::Delegate<void(const std::string&, int)>::Bind(this, [this](const std::string& c, int amount) {
            Debug::Log("Earned currency " + c + ": " + std::to_string(amount));
            if (onOfferwallCreditAvaible.HasHandlers()) onOfferwallCreditAvaible.Invoke(amount);
        });
    e.connectFailure += engine::Delegate<void(const std::string&)>::Bind(
        this, [](const std::string& error) { Debug::Log("Connect Failed: " + error); });
}

// The placement is created on the first call and reused later, but content is requested anew each
// time.
void TapJoyOfferwall::ShowOfferwall() {
    if (offerwallPlacement) {
        Offerwall::RequestContent(offerwallPlacement);
        engine::Debug::Log("OPEN OFFERWALL 1");
        return;
    }
    offerwallPlacement = Offerwall::CreatePlacement(PlacementName);
    // On failure the member stays empty, so the next call tries to create the placement again.
    if (!offerwallPlacement) {
        engine::Debug::Log("CANT CONNECT TO OFFERWALL");
        return;
    }
    Offerwall::RequestContent(offerwallPlacement);
    engine::Debug::Log("OPEN OFFERWALL 2");
}

// Gets the result of each content request, including those for other placements, hence the name
// checks. The error pointer is used only during the call.
void TapJoyOfferwall::ContentRequestFinished(const Placement& placement, const std::string* error) {
    if (error != nullptr) {
        engine::Debug::Log("Content request failed for placement " + placement->name + ": " + *error);
        // The loaded event fires on failure as well, so listeners should read it as the end of the
        // wait, not as proof that a wall is opening.
        if (placement->name == PlacementName && onOfferwallLoadedS.HasHandlers()) onOfferwallLoadedS.Invoke();
        return;
    }
    // A request can succeed and still bring nothing to show, so success alone isn't enough to open
    // the wall.
    if (!Offerwall::IsContentAvailable(placement)) {
        engine::Debug::Log("No content available for placement " + placement->name);
        return;
    }
    engine::Debug::Log("Content available for placement " + placement->name);
    if (placement->name == PlacementName) {
        // Listeners are told first, so they can clear a waiting screen before the wall covers the
        // game.
        if (onOfferwallLoadedS.HasHandlers()) onOfferwallLoadedS.Invoke();
        Offerwall::ShowContent(placement);
    }
}
