/*
 * Takes a typed code and sorts it into a game secret, a known cheat or a promo code to claim.
 * Secrets and cheats end in an analytics event, and the rest goes to the claim client, whose
 * answer comes back later through the NetState events. Awake and OnDestroy add and remove those
 * two handlers as a pair, and the answers are shown in the same input field the code was typed in.
 */
#include "qa/codes/NimboNetInputField.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/base/Text.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/EngineAnalytics.h"
#include "qa/codes/QaSettings.h"

namespace DuvorOvudoreva::Cheats {

using Corvane::NetPromo::NetState;

// Looks the field up on its own object at first use and keeps it. The result can be null, so
// callers test it.
engine::ui::InputField* NimboNetInputField::inputField() {
    if (!_inputField) _inputField = gameObject()->GetComponent<engine::ui::InputField>();
    return _inputField.get();
}

void NimboNetInputField::SetText(const std::string& text) {
    if (auto* field = inputField()) field->SetText(text);
}

void NimboNetInputField::Awake() {
    NetState::SuccesfullPromoEvent +=
        engine::Delegate<void(const Corvane::NetPromo::Reward&)>::Bind<&NimboNetInputField::OnRewardSuccess>(
            this);
    NetState::FailedPromoEvent +=
        engine::Delegate<void(const std::string&)>::Bind<&NimboNetInputField::OnRewardFailed>(this);
}

// Must mirror Awake exactly: a handler left behind would be called on a destroyed component.
void NimboNetInputField::OnDestroy() {
    NetState::SuccesfullPromoEvent -=
        engine::Delegate<void(const Corvane::NetPromo::Reward&)>::Bind<&NimboNetInputField::OnRewardSuccess>(
            this);
    NetState::FailedPromoEvent -=
        engine::Delegate<void(const std::string&)>::Bind<&NimboNetInputField::OnRewardFailed>(this);
}

// Clears the last answer, so it cannot be sent as a code when the field is shown again.
void NimboNetInputField::OnEnable() { SetText(""); }

bool NimboNetInputField::IsGameSecret(const std::string& text) const {
    const std::string lower = engine::text::ToLowerInvariant(text);
    return std::any_of(secretKeys.begin(), secretKeys.end(), [&](const SecretPassword& key) {
        return engine::text::ToLowerInvariant(key.secret) == lower;
    });
}

// Exact match, letter case included, unlike IsGameSecret.
bool NimboNetInputField::IsCheat(const std::string& text) const {
    const auto codes = QaSettings::NetInputCheats();
    return std::find(codes.begin(), codes.end(), text) != codes.end();
}

// The order decides: a text that is both a secret and a cheat counts as a secret. Typing "abc" as
// a secret reports "Secret:_abc" and leaves the field as it is.
void NimboNetInputField::CallPromoCode() {
    auto* actions = Corvane::NetPromo::NimboNetActions::instance();
    if (actions == nullptr) return;
    const std::string text = inputField() ? inputField()->text() : std::string();
    if (IsGameSecret(text)) {
        engine::services::EngineAnalytics::CustomEvent("Secret:_" + text);
        return;
    }
    if (IsCheat(text)) {
        nlohmann::ordered_json parameters;
        parameters["Code"] = text;
        engine::services::EngineAnalytics::CustomEvent("Cheater", parameters);
        SetText("Cheater cheater!");
        return;
    }
    actions->CallPromoCode(text);
}

void NimboNetInputField::OnRewardSuccess(const Corvane::NetPromo::Reward& reward) {
    engine::Debug::Log("Reward: " + reward.game);
    // The reply text is shown only for a reward of the accepted game; the name must match exactly.
    if (reward.game != acceptedGame) {
        SetText("Wrong game!");
        return;
    }
    // The bundles grant nothing in this game.
    SetText(reward.reply);
}

void NimboNetInputField::OnRewardFailed(const std::string&) {
    SetText("u.u");
    StartRoutine(Shake());
}

engine::Routine NimboNetInputField::Shake() {
    // Half a second in steps of 0.03 s; it moves nothing.
    shaking_ = true;
    // Elapsed time is counted in steps, not measured: the waits start at 0, 0.03 and so on up to
    // 0.48, so there are 17 of them, about 0.51 s.
    for (float elapsed = 0; elapsed < 0.5f; elapsed += 0.03f) co_await engine::WaitForSeconds{0.03f};
    shaking_ = false;
}

}  // namespace DuvorOvudoreva::Cheats
