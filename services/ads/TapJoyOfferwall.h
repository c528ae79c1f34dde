#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Event.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/services/Offerwall.h"

// The offerwall component: connects to the offerwall service at its first start, opens the
// offerwall on request, keeps the last reported balance in "currentEarnedCurrencyBalance" and
// tells its listener (the ads facade) when currency was earned.
class TapJoyOfferwall : public engine::MonoBehaviour {
public:
    static constexpr const char* PlacementName = "offerwall_unit";
    static constexpr const char* BalanceKey = "currentEarnedCurrencyBalance";

    engine::services::Offerwall::PlacementRef offerwallPlacement;
    bool videoCompleted = false;
    engine::Event<void(int32_t)> onOfferwallCreditAvaible;
    engine::Event<void()> onOfferwallLoadedS;

    void ShowOfferwall();
    void ShowOfferwallPopUp() {}

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void AttachServiceEvents();
    void ContentRequestFinished(const engine::services::Offerwall::PlacementRef& placement,
                                const std::string* error);
};
