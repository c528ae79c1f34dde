/*
 * Plays an offerwall's answers out of one shared state. Connecting, asking for content or the
 * balance, spending and awarding each post a step to the main thread, and that step raises the
 * success or failure event. ShowContent and the calls that act for the player raise theirs
 * directly. Placements, balance answers, spending and awards need a connection first; content must
 * then be requested and answered before it can be shown.
 */
#include "engine/services/Offerwall.h"

#include "engine/base/ResetRegistry.h"
#include "engine/runtime/MainThread.h"

namespace engine::services {

namespace {

struct State {
    Offerwall::Events events;
    Offerwall::TestMode mode;
    bool connected = false;
    int connectAttempts = 0;
    int balance = 0;
    int spent = 0;
    int balanceRequests = 0;
};

// Built on first use, so another file's static initialiser can reach it whatever the start-up
// order.
State& S() {
    static State state;
    return state;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::services::Offerwall>(),
                               [] { Offerwall::Reset(); }};

}  // namespace

Offerwall::Events& Offerwall::events() { return S().events; }
Offerwall::TestMode& Offerwall::testMode() { return S().mode; }

// The outcome is fixed at the call, but the connected flag changes in the posted step. A failed
// attempt leaves an earlier connection standing.
void Offerwall::Connect(std::string_view sdkKey) {
    ++S().connectAttempts;
    const bool fail = S().mode.failConnect || sdkKey.empty();
    MainThread::Post([fail] {
        if (fail) {
            S().events.connectFailure.Invoke("Connect failed: invalid SDK key or no network");
            return;
        }
        S().connected = true;
        S().events.connectSuccess.Invoke();
    });
}

bool Offerwall::IsConnected() { return S().connected; }
int Offerwall::connectAttempts() { return S().connectAttempts; }

// Two calls with one name give two separate placements, each with its own counters and content
// flag.
Offerwall::PlacementRef Offerwall::CreatePlacement(std::string_view name) {
    if (!S().connected || S().mode.noPlacement) return nullptr;
    auto placement = std::make_shared<OfferwallPlacement>();
    placement->name = std::string(name);
    return placement;
}

void Offerwall::RequestContent(const PlacementRef& placement) {
    if (!placement) return;
    ++placement->contentRequests;
    // Copied now, so a script change before the answer affects later requests, not this one. The
    // posted step also shares ownership of the placement.
    const std::optional<std::string> failure = S().mode.failRequest;
    const bool content = !S().mode.noContent;
    MainThread::Post([placement, failure, content] {
        if (failure) {
            S().events.requestFailure.Invoke(placement, *failure);
            return;
        }
        // Set before the events, so a handler can show the content at once. An answer without
        // content clears an earlier true.
        placement->contentAvailable = content;
        S().events.requestSuccess.Invoke(placement);
        if (content) S().events.contentReady.Invoke(placement);
    });
}

bool Offerwall::IsContentAvailable(const PlacementRef& placement) {
    return placement && placement->contentAvailable;
}

void Offerwall::ShowContent(const PlacementRef& placement) {
    if (!IsContentAvailable(placement)) return;
    ++placement->shows;
    S().events.contentShown.Invoke(placement);
}

void Offerwall::GetCurrencyBalance() {
    ++S().balanceRequests;
    MainThread::Post([] {
        if (!S().connected) {
            S().events.currencyBalanceFailure.Invoke("Not connected");
            return;
        }
        S().events.currencyBalanceResponse.Invoke(S().mode.currencyName, S().balance);
    });
}

int Offerwall::balanceRequests() { return S().balanceRequests; }

// Check and deduction share one posted step: with a balance of 100, two spends of 60 leave 40 and
// the second fails.
void Offerwall::SpendCurrency(int amount) {
    MainThread::Post([amount] {
        if (!S().connected || amount < 0 || amount > S().balance) {
            S().events.spendCurrencyFailure.Invoke("Balance too low or not connected");
            return;
        }
        S().balance -= amount;
        S().spent += amount;
        S().events.spendCurrencyResponse.Invoke(S().mode.currencyName, S().balance);
    });
}

void Offerwall::AwardCurrency(int amount) {
    MainThread::Post([amount] {
        if (!S().connected || amount < 0) {
            S().events.awardCurrencyFailure.Invoke("Not connected");
            return;
        }
        S().balance += amount;
        S().events.awardCurrencyResponse.Invoke(S().mode.currencyName, S().balance);
    });
}

int Offerwall::balance() { return S().balance; }
int Offerwall::spent() { return S().spent; }

// Needs no connection, and reports the amount earned, not the new total.
void Offerwall::Earn(int amount) {
    S().balance += amount;
    S().events.earnedCurrency.Invoke(S().mode.currencyName, amount);
}

void Offerwall::Dismiss(const PlacementRef& placement) { S().events.contentDismissed.Invoke(placement); }

void Offerwall::PlayVideo(const PlacementRef& placement, bool toTheEnd) {
    S().events.videoStart.Invoke(placement);
    if (toTheEnd) {
        S().events.videoComplete.Invoke(placement);
    } else {
        S().events.videoError.Invoke(placement, "Video interrupted");
    }
}

void Offerwall::RequestPurchase(const PlacementRef& placement, OfferwallActionRequest& request,
                                const std::string& productId) {
    S().events.purchaseRequest.Invoke(placement, request, productId);
}

// Drops subscribers and script too. Assigning into the same object keeps references from events()
// and testMode() valid.
void Offerwall::Reset() { S() = State{}; }

}  // namespace engine::services
