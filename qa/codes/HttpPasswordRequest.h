#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "services/promo/RewardResponse.h"

namespace DuvorOvudoreva::Cheats {

// The code-entry field's two exchanges: the promo claim (claimV2) and the QA server's redeem.
// Each submission keeps its own code, so a reply that arrives after the player typed something
// else still answers for the code that was sent.
class HttpPasswordRequest : public engine::MonoBehaviour {
public:
    using RewardResponse = Corvane::Http::RewardResponse;
    using SuccessCheatEvent = engine::Event<void(const RewardResponse&)>;
    using FailCheatEvent = engine::Event<void(const RewardResponse&)>;

    // What one submission has seen so far.
    struct Submission {
        std::string code;
    };

    engine::Ref<engine::ui::Button> _acceptButton;
    engine::Ref<engine::ui::InputField> _inputField;
    SuccessCheatEvent OnSuccessCheat;
    FailCheatEvent OnFailCheat;
    Corvane::Http::OnRewardResponse OnRequestSuccess;
    engine::Event<void()> OnRequestError;

    static std::string RewardsURL();
    static std::string RewardsNewURL();
    static constexpr std::size_t kMaxRedeemReplyBytes = 256u * 1024u;

    void OnButtonClick();
    void OnSuccess(const engine::net::HttpRequest& request, const std::shared_ptr<Submission>& submission);
    void OnSuccessNew(const engine::net::HttpRequest& request, const std::string& cheat,
                      const std::shared_ptr<Submission>& submission);

    std::string FieldText() const { return _inputField ? _inputField->text() : std::string(); }
    void SetFieldText(const std::string& text) {
        if (_inputField) _inputField->SetText(text);
    }

protected:
    void Awake() override;
    // The claim acceptance of a submission (the field's own answer).
    virtual void OnClaim(const RewardResponse& response, Corvane::Http::PromoClaimV2::Kind kind,
                         const std::shared_ptr<Submission>& submission);

    // The lower-cased code of the last redeem sent (tests, debugging).
    std::string lastRedeemCode_;

private:
    // True when the GUID text is in qa.redeemAllowList (letter case ignored).
    static bool Allowed(const std::vector<std::string>& allowList, const std::string& guid);
};

}  // namespace DuvorOvudoreva::Cheats
