/*
 * Sends a promo code to the maker's server and decides whether the answer is a valid claim. Send
 * posts the form, Classify turns the finished request into a kind and a parsed record, and Accept
 * checks both against this game and the codes kept in PlayerPrefs. IsCodeUsed reads the
 * comma-separated list that Accept extends, so the two must agree on its format.
 */
#include "services/promo/RewardResponse.h"

#include "engine/base/Text.h"
#include "engine/services/SystemInfo.h"
#include "engine/services/UrlHandler.h"
#include "engine/storage/PlayerPrefs.h"
#include "qa/keys/KeysFile.h"
#include "services/promo/MakerServer.h"

namespace Corvane::Http {

bool RewardResponseParser::TryParseData(std::string_view data, RewardResponse& response) {
    response = RewardResponse{};
    const auto document = nlohmann::ordered_json::parse(data, nullptr, false);
    // A parse error gives a discarded value here and no exception, because exceptions are switched
    // off in the call above.
    if (document.is_discarded() || !document.is_object()) return false;
    // A `bundles` that is not an array does not make a claim result.
    RewardResponse read;
    // A mismatch may throw after some fields are set; reading into a separate record keeps a
    // half-filled one from the caller.
    try {
        engine::JsonUtility::FromJsonValue(document, read);
    } catch (const std::exception&) {
        return false;
    }
    response = std::move(read);
    return true;
}

RewardResponse RewardResponseParser::ParseData(std::string_view data) {
    RewardResponse response;
    TryParseData(data, response);
    return response;
}

std::string PromoClaimV2::RewardsURL() { return MakerServer::Url(Path); }

WWWForm PromoClaimV2::Form(std::string_view code) {
    WWWForm form;
    form.AddField("uuid", engine::services::SystemInfo::deviceUniqueIdentifier());
    // Escaped here and once more by the form: the maker's server reads the code unescaped once.
    form.AddField("reward", engine::services::UrlHandler::EscapeURL(engine::text::ToLowerInvariant(code)));
    return form;
}

bool PromoClaimV2::Send(std::string_view code, RequestAction action) {
    auto* http = HttpRequestCore::Instance();
    if (http == nullptr || code.empty()) return false;
    http->HTTPPOST(RewardsURL(), Form(code), std::move(action), kMaxAnswerBytes);
    return true;
}

PromoClaimV2::Kind PromoClaimV2::Classify(const engine::net::HttpRequest& request, RewardResponse& response) {
    response = RewardResponse{};
    if (request.isNetworkError() || request.isHttpError()) return Kind::Failed;
    if (!RewardResponseParser::TryParseData(request.text(), response)) return Kind::Failed;
    return response.bundles ? Kind::ClaimResult : Kind::NoBundles;
}

bool PromoClaimV2::IsCodeUsed(std::string_view code) {
    const std::string wanted = engine::text::ToLowerInvariant(code);
    const std::string used = engine::PlayerPrefs::GetString(CodesUsedKey);
    size_t start = 0;
    // For the list "Abc,xyz," and the code ABC, the entry at 0 to 3 matches once lower-cased. The
    // empty piece after the last comma fails end > start, so an empty code matches nothing.
    while (start <= used.size()) {
        size_t end = used.find(',', start);
        if (end == std::string::npos) end = used.size();
        if (end > start &&
            engine::text::ToLowerInvariant(std::string_view(used).substr(start, end - start)) == wanted)
            return true;
        start = end + 1;
    }
    return false;
}

PromoClaimV2::Outcome PromoClaimV2::Accept(std::string_view code, Kind kind, const RewardResponse& response) {
    if (kind != Kind::ClaimResult) return {false, std::string(WrongCode)};
    // Another game's code, an empty one and a used one all get the same text, and nothing is
    // stored for them.
    if (response.game != DuvorOvudoreva::KeysFile::ProjectName() || code.empty() || IsCodeUsed(code))
        return {false, std::string(Refused)};
    // Kept as typed: the list is the player's own record of what they entered.
    engine::PlayerPrefs::SetString(CodesUsedKey,
                                   engine::PlayerPrefs::GetString(CodesUsedKey) + std::string(code) + ",");
    return {true, response.reply};
}

}  // namespace Corvane::Http
