#pragma once

#include <string>
#include <vector>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/InputField.h"
#include "services/promo/NetState.h"

namespace DuvorOvudoreva::Cheats {

struct SecretPassword {
    std::string secret;
    int32_t roomID = 0;
    int32_t secretID = 0;
    std::vector<int32_t> itemIDs;
    std::string answer;
};

// The older promo field: claims through the claim-reward client.
class NimboNetInputField : public engine::MonoBehaviour {
public:
    std::vector<SecretPassword> secretKeys;
    engine::Ref<engine::ui::InputField> _inputField;
    // The game whose rewards this field accepts (a different game's name in this build).
    std::string acceptedGame = "Another Game";

    engine::ui::InputField* inputField();

    void CallPromoCode();
    void OnRewardSuccess(const Corvane::NetPromo::Reward& reward);
    void OnRewardFailed(const std::string& data);
    bool IsGameSecret(const std::string& text) const;
    bool IsCheat(const std::string& text) const;

    bool Shaking() const { return shaking_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Routine Shake();
    void SetText(const std::string& text);
    bool shaking_ = false;
};

}  // namespace DuvorOvudoreva::Cheats
