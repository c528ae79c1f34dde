/*
 * Turns the slider's position into a whole age, shows it, and on confirmation stores it and
 * reports a clamped copy.
 */
#include "services/analytics/AgeGate.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/services/EngineAnalytics.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/analytics/CCPA.h"

void AgeGate::Start() { engine::services::EngineAnalytics::StandardCustomEvent("AgeGate_Show"); }

void AgeGate::SetAgeText() {
    const float value = ageSlider ? ageSlider->value() : 0.0f;
    // Non-finite values become 0, and the clamp keeps the cast within int32_t. Fractions are cut:
    // 17.9 gives 17, while 0.6 gives 0, which shows "- -" and hides the button.
    ageInt = std::isfinite(value) ? static_cast<int32_t>(std::trunc(std::clamp(value, -1.0e9f, 1.0e9f))) : 0;
    if (engine::ui::Text* label = ageTxt.get()) {
        if (ageInt == 65) {
            label->SetText("65+");
        } else if (ageInt < 1) {
            label->SetText("- -");
        } else {
            label->SetText(std::to_string(ageInt));
        }
    }
    if (engine::GameObject* ok = okButton.get()) ok->SetActive(ageInt != 0);
}

// Uses the age last read by SetAgeText. An age of 9 is stored as 9 but reported as 12.
void AgeGate::SetAge() {
    engine::PlayerPrefs::SetInt(CCPA::PlayerAgeKey, ageInt);
    engine::services::EngineAnalytics::StandardCustomEvent(
        "AgeGate_Set",
        nlohmann::ordered_json{{"age", std::clamp<int32_t>(ageInt, kEventMinAge, kEventMaxAge)}});
}
