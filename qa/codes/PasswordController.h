#pragma once

#include <string>
#include <vector>

#include "qa/codes/HttpPasswordRequest.h"

namespace DuvorOvudoreva::Cheats {

// The field's local debug codes: a code in `cheats` acts on the device and never reaches a server.
class PasswordsControllerBase : public HttpPasswordRequest {
public:
    std::vector<std::string> cheats;

    virtual void OnRewardSuccess(const RewardResponse& reward) = 0;
    virtual void OnRewardFail(const RewardResponse& reward) = 0;
    // Exact match (letter case counts).
    virtual bool IsCheat(const std::string& code) const;
    virtual void OnRewardFailed(const std::string& data) = 0;
};

class PasswordController : public PasswordsControllerBase {
public:
    // The accept button's action.
    void SendReward();

    void OnRewardSuccess(const RewardResponse& reward) override;
    void OnRewardFail(const RewardResponse& reward) override;
    void OnRewardFailed(const std::string& data) override;
    virtual void CheckExistingRewardBundlesAndDo(const RewardResponse& reward);
    virtual void CheckLocalCheats(const std::string& code);
    virtual void GimmeAllCheat();
    virtual void GiveGems(const Corvane::Http::RewardResponseData& bundle);
    virtual void GiveCoins(const Corvane::Http::RewardResponseData& bundle);
    virtual void SubscribeMeCheat();
    virtual void OpenCheats();
    virtual void DoSpecialReward(int quantity);

protected:
    void Awake() override;
};

}  // namespace DuvorOvudoreva::Cheats
