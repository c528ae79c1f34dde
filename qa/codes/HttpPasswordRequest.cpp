/*
 * Sends the typed code out as a promo claim and, in a QA build, also as a redeem to the QA server,
 * then acts on each reply by itself. The claim path runs from OnButtonClick through OnSuccess,
 * which raises the success or fail event and then lets OnClaim write the answer into the field.
 * The redeem path ends in OnSuccessNew, which changes saved variables and runs cheat methods, but
 * just those on the allow list. The two replies may come in either order, so neither handler
 * relies on the other having run.
 */
#include "qa/codes/HttpPasswordRequest.h"

#include "core/save/SaveManager.h"
#include "engine/base/Debug.h"
#include "engine/base/Text.h"
#include "engine/services/SystemInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "qa/cheats/CheatDefinition.h"
#include "qa/cheats/CheatSystemUtility.h"
#include "qa/cheats/CheatsManager.h"
#include "qa/codes/QaSettings.h"
#include "qa/keys/KeysFile.h"
#include "services/promo/HttpRequestCore.h"

namespace DuvorOvudoreva::Cheats {

using Corvane::Http::PromoClaimV2;

std::string HttpPasswordRequest::RewardsURL() { return PromoClaimV2::RewardsURL(); }
std::string HttpPasswordRequest::RewardsNewURL() { return QaSettings::Url("/api/survey/public/Redeem"); }

// A subclass that overrides this without calling it must wire the accept button itself, as
// PasswordController does.
void HttpPasswordRequest::Awake() {
    if (_acceptButton)
        _acceptButton->onClick.AddListener(
            engine::Delegate<void()>::Bind<&HttpPasswordRequest::OnButtonClick>(this));
}

// Both sides are lower-cased, so "AB-1" in the list admits "ab-1". An empty list admits nothing.
bool HttpPasswordRequest::Allowed(const std::vector<std::string>& allowList, const std::string& guid) {
    const std::string wanted = engine::text::ToLowerInvariant(guid);
    for (const auto& entry : allowList)
        if (engine::text::ToLowerInvariant(entry) == wanted) return true;
    return false;
}

void HttpPasswordRequest::OnButtonClick() {
    auto* http = Corvane::Http::HttpRequestCore::Instance();
    const std::string text = FieldText();
    if (http == nullptr || text.empty()) return;
    // Both callbacks hold this object, so the code that was sent outlives this call and later
    // edits of the field.
    auto submission = std::make_shared<Submission>();
    submission->code = text;
    // The callbacks test this reference before use, since a reply can arrive after the component
    // has gone.
    engine::Ref<HttpPasswordRequest> self(this);
    PromoClaimV2::Send(text, [self, submission](const engine::net::HttpRequest& request) {
        if (self) self->OnSuccess(request, submission);
    });
    // The redeem goes to the QA server only in a QA build.
    if (!QaSettings::Enabled()) return;
    // An empty URL means no QA host is set. The claim has already been sent by then, so just the
    // redeem is skipped.
    const std::string url = RewardsNewURL();
    if (url.empty()) return;
    // The claim carries the text as typed, the redeem its lower-cased form: "AbC1" is claimed as
    // "AbC1" and redeemed as "abc1". The use counter is read and raised under this same form, so
    // both must keep it.
    const std::string code = engine::text::ToLowerInvariant(text);
    Corvane::Http::WWWForm form;
    // The device id is sent only when the stored registration flag is 1; a missing flag reads as 0
    // and leaves the field out.
    if (engine::PlayerPrefs::GetInt(CheatsManager::RegisteredKey, 0) == 1)
        form.AddField("deviceUniqueIdentifier", engine::services::SystemInfo::deviceUniqueIdentifier());
    form.AddField("key", code);
    form.AddField("idGame", KeysFile::IDGame());
    form.AddField("localRedeemCounter", CheatsManager::GetCheatUses(code));
    lastRedeemCode_ = code;
    http->HTTPPOST(
        url, form,
        [self, code, submission](const engine::net::HttpRequest& request) {
            if (self) self->OnSuccessNew(request, code, submission);
        },
        kMaxRedeemReplyBytes);
}

void HttpPasswordRequest::OnSuccess(const engine::net::HttpRequest& request,
                                    const std::shared_ptr<Submission>& submission) {
    RewardResponse response;
    const auto kind = PromoClaimV2::Classify(request, response);
    if (kind == PromoClaimV2::Kind::Failed) {
        // No answer to read: nothing is shown and nothing changes.
        engine::Debug::LogWarning("The promo claim got no readable answer");
        return;
    }
    // Listeners run before OnClaim, so whatever they write into the field is replaced by the
    // claim's own text.
    if (kind == PromoClaimV2::Kind::ClaimResult) {
        engine::Debug::Log("Success");
        OnSuccessCheat.Invoke(response);
    } else {
        engine::Debug::Log("Error");
        OnFailCheat.Invoke(response);
    }
    OnClaim(response, kind, submission);
}

void HttpPasswordRequest::OnClaim(const RewardResponse& response, PromoClaimV2::Kind kind,
                                  const std::shared_ptr<Submission>& submission) {
    // Accept gets the code kept in the submission, not what the field holds by now.
    SetFieldText(PromoClaimV2::Accept(submission->code, kind, response).shown);
}

// Each check returns before anything is changed, so a failed, unreadable or refused reply leaves
// the variables and the use count as they were.
void HttpPasswordRequest::OnSuccessNew(const engine::net::HttpRequest& request, const std::string& cheat,
                                       const std::shared_ptr<Submission>&) {
    engine::Debug::Log(request.text());
    if (request.isNetworkError() || request.isHttpError()) {
        engine::Debug::LogWarning("The redeem request failed: " + request.error());
        return;
    }
    CheatDefinition::CheatResponse response;
    if (!CheatDefinition::CheatResponseParser::TryParseData(request.text(), response)) {
        engine::Debug::LogWarning("The redeem reply is not a JSON object");
        return;
    }
    if (response.success != 1) {
        engine::Debug::Log("Error");
        return;
    }
    if (response.message.empty()) return;
    CheatDefinition::cheat document;
    // Just the first message is read, and its json text is parsed in a second step of its own.
    if (!CheatDefinition::CheatResponseParser::TryParseCheat(response.message.front().json, document)) {
        engine::Debug::LogWarning("The redeem's cheat is not a JSON object");
        return;
    }
    engine::Debug::Log("Success");
    const auto allowList = QaSettings::RedeemAllowList();
    std::vector<SaveManager::OperationOnVariable> operations;
    for (const auto& operation : document.Variables) {
        if (Allowed(allowList, operation.idVariable))
            operations.push_back(operation);
        else
            engine::Debug::LogWarning("A redeem may not change the variable " + operation.idVariable);
    }
    // The permitted changes go over in one call, ahead of the methods, so a method runs after the
    // variables were handed in.
    if (!operations.empty()) SaveManager::VariablesAssimilation(operations);
    for (const auto& method : document.Methods) {
        // Either GUID is enough: listing a class admits each of its methods, listing a method
        // admits that one alone.
        if (Allowed(allowList, method.classGUID) || Allowed(allowList, method.methodGUID))
            CheatMethodInvoker::Invoke(method);
        else
            engine::Debug::LogWarning("A redeem may not run the cheat " + method.methodGUID);
    }
    // The field keeps what the claim showed: a redeem answers through what it changed.
    if (auto* manager = CheatsManager::Instance()) manager->AddCheatUses(cheat);
}

}  // namespace DuvorOvudoreva::Cheats
