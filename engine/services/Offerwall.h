#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Event.h"

// The offerwall service as its test mode behaves: it connects with the SDK key, hands out
// placements by name, answers content requests and balance questions on a later frame, and
// keeps the player's offerwall currency (earned by script, spent by the game). Main thread only.
namespace engine::services {

struct OfferwallPlacement {
    std::string name;
    bool contentAvailable = false;
    int contentRequests = 0;
    int shows = 0;
};

// A purchase or reward request from inside the content; the game marks it done.
struct OfferwallActionRequest {
    std::string id;
    bool completed = false;
    void Completed() { completed = true; }
};

class Offerwall {
public:
    using PlacementRef = std::shared_ptr<OfferwallPlacement>;
    struct Events {
        Event<void()> connectSuccess;
        Event<void(const std::string&)> connectFailure;
        Event<void(const PlacementRef&)> requestSuccess;
        Event<void(const PlacementRef&, const std::string&)> requestFailure;
        Event<void(const PlacementRef&)> contentReady;
        Event<void(const PlacementRef&)> contentShown;
        Event<void(const PlacementRef&)> contentDismissed;
        Event<void(const PlacementRef&, OfferwallActionRequest&, const std::string&)> purchaseRequest;
        Event<void(const PlacementRef&, OfferwallActionRequest&, const std::string&, int)> rewardRequest;
        Event<void(const PlacementRef&)> videoStart;
        Event<void(const PlacementRef&, const std::string&)> videoError;
        Event<void(const PlacementRef&)> videoComplete;
        Event<void(const std::string&, int)> awardCurrencyResponse;
        Event<void(const std::string&)> awardCurrencyFailure;
        Event<void(const std::string&, int)> spendCurrencyResponse;
        Event<void(const std::string&)> spendCurrencyFailure;
        Event<void(const std::string&, int)> currencyBalanceResponse;
        Event<void(const std::string&)> currencyBalanceFailure;
        Event<void(const std::string&, int)> earnedCurrency;
    };
    static Events& events();

    struct TestMode {
        bool failConnect = false;
        bool noPlacement = false;
        bool noContent = false;
        std::optional<std::string> failRequest;
        std::string currencyName = "Coins";
    };
    static TestMode& testMode();

    static void Connect(std::string_view sdkKey);
    static bool IsConnected();
    static int connectAttempts();
    // None when the service cannot make one (scripted).
    static PlacementRef CreatePlacement(std::string_view name);
    static void RequestContent(const PlacementRef& placement);
    static bool IsContentAvailable(const PlacementRef& placement);
    static void ShowContent(const PlacementRef& placement);
    static void GetCurrencyBalance();
    static int balanceRequests();
    static void SpendCurrency(int amount);
    static void AwardCurrency(int amount);
    static int balance();
    static int spent();

    // Tests: what the player does inside the offerwall.
    static void Earn(int amount);
    static void Dismiss(const PlacementRef& placement);
    static void PlayVideo(const PlacementRef& placement, bool toTheEnd);
    static void RequestPurchase(const PlacementRef& placement, OfferwallActionRequest& request,
                                const std::string& productId);

    static void Reset();
};

}  // namespace engine::services
