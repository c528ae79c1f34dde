#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/JsonUtility.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/MonoBehaviour.h"

namespace Corvane::NetPromo {

enum class eRewardType : int32_t { GEMS = 0, COINS = 1 };

struct RewardBundle {
    std::string reward_type;
    int32_t quantity = 0;
};
ENGINE_RECORD(RewardBundle, reward_type, quantity)

// The claim-reward endpoint's answer.
struct Reward {
    std::string slug;
    std::string game;
    std::string token;
    std::string status;
    std::string created;
    std::string reply;
    std::vector<RewardBundle> bundles;
};
ENGINE_RECORD(Reward, slug, game, token, status, created, reply, bundles)

// The claim-reward exchange's results, for the older promo field.
class NetState {
public:
    static constexpr std::string_view Path = "/api/claim-reward";
    static constexpr std::size_t kMaxAnswerBytes = 16u * 1024u;

    using RewardSuccessEvent = void(const Reward& netReward);
    using RewardFailedEvent = void(const std::string& response);
    static inline engine::Event<RewardSuccessEvent> SuccesfullPromoEvent;
    static inline engine::Event<RewardFailedEvent> FailedPromoEvent;

    // https, the claim port, "/api/claim-reward"; empty while the maker's host is not set.
    static std::string REWARD_URL();

    // An answer that is not a JSON object readable as a Reward fails like a network error.
    static void SuccesfullCall(const std::string& response);
    static void FailedCall(const std::string& error);
    static std::string SlugKey(std::string_view s);

    static void Reset();
};

// Claims a promo code at the claim-reward endpoint.
class NimboNetActions : public engine::MonoBehaviour {
public:
    static NimboNetActions* instance();

    void CallPromoCode(const std::string& promoCode);
    void OnPromoLoad(const engine::net::HttpRequest& response);

protected:
    void Awake() override;
};

}  // namespace Corvane::NetPromo
