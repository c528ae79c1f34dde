/*
 * Decides on the accept button whether a code acts on the device or goes out as a claim.
 * SendReward hands a listed code to CheckLocalCheats in a QA build and passes anything else to the
 * base's OnButtonClick. Claim answers return through the two events joined in Awake, and a
 * successful one has its bundles sorted by reward type.
 */
#include "qa/codes/PasswordController.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/base/Text.h"
#include "engine/services/EngineAnalytics.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/hub/PopupNavigationController.h"
#include "qa/cheats/CheatsManager.h"
#include "qa/codes/QaSettings.h"
#include "qa/debug/PointerInput.h"
#include "services/ads/ToolAdsManager.h"

namespace DuvorOvudoreva::Cheats {

bool PasswordsControllerBase::IsCheat(const std::string& code) const {
    return std::find(cheats.begin(), cheats.end(), code) != cheats.end();
}

// A list that is already filled is kept; the settings supply one only when it is empty. Calling
// the base version too would leave two listeners on the button, and one press would send the same
// claim twice.
void PasswordController::Awake() {
    // Replaces the base's wiring: the button goes through the local codes first.
    if (cheats.empty()) cheats = QaSettings::LocalCodes();
    OnSuccessCheat +=
        engine::Delegate<void(const RewardResponse&)>::Bind<&PasswordController::OnRewardSuccess>(this);
    OnFailCheat +=
        engine::Delegate<void(const RewardResponse&)>::Bind<&PasswordController::OnRewardFail>(this);
    if (_acceptButton)
        _acceptButton->onClick.AddListener(
            engine::Delegate<void()>::Bind<&PasswordController::SendReward>(this));
}

void PasswordController::SendReward() {
    const std::string text = FieldText();
    if (text.empty()) return;
    // Local codes act only in a QA build; a player's build sends every code as a promo claim.
    if (QaSettings::Enabled() && IsCheat(text)) {
        // Returning here keeps a local code from being sent as a claim or a redeem.
        CheckLocalCheats(text);
        return;
    }
    OnButtonClick();
}

// Runs from the base's OnSuccess before the claim's text is put into the field.
void PasswordController::OnRewardSuccess(const RewardResponse& reward) {
    CheckExistingRewardBundlesAndDo(reward);
}

void PasswordController::OnRewardFail(const RewardResponse&) {}

void PasswordController::OnRewardFailed(const std::string&) { SetFieldText("WRONG CODE!"); }

void PasswordController::CheckExistingRewardBundlesAndDo(const RewardResponse& reward) {
    // A reply may carry no bundle list at all, which is different from an empty one and must be
    // tested before the loop.
    if (!reward.bundles) return;
    for (const auto& bundle : *reward.bundles) {
        // Upper-casing lets "gems" and "Gems" both match; an unknown type is passed over.
        const std::string type = engine::text::ToUpperInvariant(bundle.reward_type);
        if (type == "GEMS")
            GiveGems(bundle);
        else if (type == "COINS")
            GiveCoins(bundle);
    }
}

// The tests are separate ifs, not a chain, so one code can set off several actions. Each fixed
// code is first tested for being empty, because an unset setting reads as an empty string and
// stands for no code.
void PasswordController::CheckLocalCheats(const std::string& code) {
    engine::Debug::Log("CheckLocalCheats");
    nlohmann::ordered_json parameters;
    parameters["Code"] = code;
    engine::services::EngineAnalytics::CustomEvent("Cheater", parameters);
    if (!QaSettings::GiveAllCode().empty() && code == QaSettings::GiveAllCode()) GimmeAllCheat();
    if (!QaSettings::RegisterCode().empty() && code == QaSettings::RegisterCode()) SubscribeMeCheat();
    if (!QaSettings::CheatsMenuCode().empty() && code == QaSettings::CheatsMenuCode()) OpenCheats();
    // Passing the opposite of IsShown lets the same code both show and hide the pointer.
    if (!QaSettings::PointerCode().empty() && code == QaSettings::PointerCode())
        PointerInput::SetActive(!PointerInput::IsShown(), false);
    if (!QaSettings::PointerCrossCode().empty() && code == QaSettings::PointerCrossCode())
        PointerInput::SetActive(!PointerInput::IsShown(), true);
    // Stays null while there is no hub instance, and the two popup codes below then do nothing.
    auto* stack = Nimbo::Instance() ? Nimbo::PopUp() : nullptr;
    // These three look for a part of the code, letter case included, so a listed "CCPA-GDPR" asks
    // for both popups.
    if (code.find("CCPA") != std::string::npos && stack) stack->GetCCPAPopup();
    if (code.find("GDPR") != std::string::npos && stack) stack->GetGDPRPopup();
    if (code.find("ShowAd") != std::string::npos && Nimbo::Instance() && Nimbo::Ads())
        Nimbo::Ads()->ShowVideoAd({}, "");
}

// Claims and local codes grant nothing in this game.
void PasswordController::GimmeAllCheat() {}
void PasswordController::GiveGems(const Corvane::Http::RewardResponseData&) {}
void PasswordController::GiveCoins(const Corvane::Http::RewardResponseData&) {}
void PasswordController::DoSpecialReward(int) {}

// Open popups are closed first; the registration goes ahead even when there is no hub to close
// them on.
void PasswordController::SubscribeMeCheat() {
    if (Nimbo::Instance() && Nimbo::PopUp()) Nimbo::PopUp()->CloseAll();
    CheatsManager::SubscribeMe();
}

void PasswordController::OpenCheats() {
    if (auto* manager = CheatsManager::Instance()) manager->OpenCheatsMenu();
}

}  // namespace DuvorOvudoreva::Cheats
