#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/JsonUtility.h"
#include "engine/net/HttpClient.h"
#include "services/promo/HttpRequestCore.h"

namespace Corvane::Http {

struct RewardResponseData {
    std::string reply;
    int32_t quantity = 0;
    std::string reward_type;
    std::string reward_name;
};
ENGINE_RECORD(RewardResponseData, reply, quantity, reward_type, reward_name)

// The claimV2 endpoint's answer. A `bundles` array, even an empty one, marks a claim result.
struct RewardResponse {
    int32_t success = 0;
    std::string reply;
    std::string message;
    std::string game;
    std::optional<std::vector<RewardResponseData>> bundles;
};
ENGINE_RECORD(RewardResponse, success, reply, message, game, bundles)

// An event a scene author can wire to a claimV2 answer.
using OnRewardResponse = engine::Event<void(const RewardResponse&)>;

class RewardResponseParser {
public:
    // The answer read as a RewardResponse; false (and an empty record) when it is not a JSON
    // object of that shape.
    static bool TryParseData(std::string_view data, RewardResponse& response);
    // As TryParseData, an unreadable answer giving an empty record (no bundles: not a claim).
    static RewardResponse ParseData(std::string_view data);
};

// The claimV2 exchange of the code-entry field: the request and the acceptance of its answer.
class PromoClaimV2 {
public:
    static constexpr std::string_view Path = "/api/claimV2/";
    static constexpr std::string_view CodesUsedKey = "CodesUsed";
    static constexpr std::size_t kMaxAnswerBytes = 16u * 1024u;
    static constexpr std::string_view Refused = "u.u";
    static constexpr std::string_view WrongCode = "WRONG CODE!";

    // The claimV2 address; empty while the maker's host is not set.
    static std::string RewardsURL();
    // "uuid", then "reward": the code lower-cased and escaped (and escaped again by the form).
    static WWWForm Form(std::string_view code);
    // Posts the claim; false (nothing sent) for an empty code or without the request component.
    static bool Send(std::string_view code, RequestAction action);

    enum class Kind {
        ClaimResult,  // a `bundles` array: the claim went through
        NoBundles,    // a readable answer without bundles: the code is wrong
        Failed,       // no answer, an error status, or not a JSON object
    };
    static Kind Classify(const engine::net::HttpRequest& request, RewardResponse& response);

    // Whether the code (compared lower-cased, entry by entry) is in "CodesUsed".
    static bool IsCodeUsed(std::string_view code);

    struct Outcome {
        bool accepted = false;
        std::string shown;  // the server's reply, "u.u" or "WRONG CODE!"
    };
    // Accepts a claim result for this game and an unused code: records the code as typed and answers
    // the reply to show. Credits nothing.
    static Outcome Accept(std::string_view code, Kind kind, const RewardResponse& response);
};

}  // namespace Corvane::Http
