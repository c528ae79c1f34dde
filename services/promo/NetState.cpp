/*
 * Claims a promo code at the server and announces the outcome through static events. CallPromoCode
 * posts the code with the device identifier and the game's name, OnPromoLoad separates failed
 * exchanges from completed ones, and NetState parses a completed one into a Reward. A malformed
 * answer is sent to FailedCall too, so listeners have one failure path.
 */
#include "services/promo/NetState.h"

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/base/Text.h"
#include "engine/runtime/Ref.h"
#include "engine/services/SystemInfo.h"
#include "services/promo/HttpRequestCore.h"
#include "services/promo/MakerServer.h"
#include "services/promo/NimboCrossActions.h"

namespace Corvane::NetPromo {

namespace {

engine::Ref<NimboNetActions>& First() {
    static engine::Ref<NimboNetActions> instance;
    return instance;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<Corvane::NetPromo::NetState>(), [] {
                                   NetState::Reset();
                                   First().reset();
                               }};

}  // namespace

std::string NetState::REWARD_URL() { return MakerServer::Url(Path, MakerServer::claimPort()); }

void NetState::SuccesfullCall(const std::string& response) {
    auto document = nlohmann::ordered_json::parse(response, nullptr, false);
    Reward reward;
    std::string why;
    if (document.is_discarded() || !document.is_object()) {
        FailedCall("the answer is not a JSON object");
        return;
    }
    try {
        // Read before the token is erased below, so the reward given to listeners still carries
        // it.
        engine::JsonUtility::FromJsonValue(document, reward);
    } catch (const std::exception& e) {
        FailedCall(std::string("the answer cannot be read: ") + e.what());
        return;
    }
    // The claim's token stays out of the log.
    document.erase("token");
    engine::Debug::Log(engine::text::Format("WWW Succes: {0}", document.dump()));
    if (SuccesfullPromoEvent.HasHandlers()) SuccesfullPromoEvent.Invoke(reward);
}

void NetState::FailedCall(const std::string& error) {
    engine::Debug::Log(engine::text::Format("WWW Error: {0}", error));
    if (FailedPromoEvent.HasHandlers()) FailedPromoEvent.Invoke(error);
}

// Only the space character is removed, wherever it stands: "Free Gems" becomes "freegems", while a
// tab would remain.
std::string NetState::SlugKey(std::string_view s) {
    std::string lower = engine::text::ToLowerInvariant(s);
    std::erase(lower, ' ');
    return lower;
}

void NetState::Reset() {
    SuccesfullPromoEvent.Clear();
    FailedPromoEvent.Clear();
}

NimboNetActions* NimboNetActions::instance() { return First().get(); }

void NimboNetActions::Awake() {
    // The first component to wake keeps the place; a later one does not replace it while the
    // reference holds.
    if (!First()) First() = this;
}

// An empty code, a missing game name or a missing HTTP component ends the call without raising
// either event, so a caller cannot count on FailedPromoEvent in those cases.
void NimboNetActions::CallPromoCode(const std::string& promoCode) {
    if (promoCode.empty()) return;
    auto* actions = Corvane::CrossPromotion::NimboCrossActions::Instance();
    const std::string gameName = actions != nullptr ? actions->GameName() : std::string();
    if (gameName.empty()) return;
    auto* http = Corvane::Http::HttpRequestCore::Instance();
    if (http == nullptr) return;
    Corvane::Http::WWWForm form;
    form.AddField("uuid", engine::services::SystemInfo::deviceUniqueIdentifier());
    form.AddField("reward", promoCode);
    form.AddField("gameName", gameName);
    // The answer arrives in a later frame, when this component may be gone, so the callback holds
    // a Ref and tests it instead of keeping a plain pointer.
    http->HTTPPOST(
        NetState::REWARD_URL(), form,
        [self = engine::Ref<NimboNetActions>(this)](const engine::net::HttpRequest& r) {
            if (self) self->OnPromoLoad(r);
        },
        NetState::kMaxAnswerBytes);
}

void NimboNetActions::OnPromoLoad(const engine::net::HttpRequest& response) {
    if (!response.isHttpError() && !response.isNetworkError()) {
        NetState::SuccesfullCall(response.text());
    } else {
        NetState::FailedCall(response.error());
    }
}

}  // namespace Corvane::NetPromo
