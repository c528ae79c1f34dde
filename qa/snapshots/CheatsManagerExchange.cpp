// The cheats manager's exchange of snapshots with the QA server.
#include <exception>

#include <nlohmann/json.hpp>

#include "core/save/SaveFormats.h"
#include "core/save/SaveManager.h"
#include "engine/base/Convert.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Application.h"
#include "engine/services/SystemInfo.h"
#include "qa/cheats/CheatsManager.h"
#include "qa/codes/QaSettings.h"
#include "qa/keys/KeysFile.h"
#include "services/promo/HttpRequestCore.h"

namespace DuvorOvudoreva::Cheats {

namespace {

// Snapshots carry a whole save text.
constexpr std::size_t kMaxReplyBytes = std::size_t{64} << 20;

// Reduces a finished request to a JSON object or nothing. Transport errors, HTTP error statuses,
// malformed text and JSON of another kind, such as an array, all end in a warning and an empty
// result, so callers have a single failure case to handle.
std::optional<nlohmann::ordered_json> ReadObject(const engine::net::HttpRequest& request) {
    if (request.isNetworkError() || request.isHttpError()) {
        engine::Debug::LogWarning("The QA server's request failed: " + request.error());
        return std::nullopt;
    }
    try {
        auto json = nlohmann::ordered_json::parse(request.text());
        if (json.is_object()) return json;
    } catch (const std::exception&) {
    }
    engine::Debug::LogWarning("The QA server's reply is not a JSON object");
    return std::nullopt;
}

}  // namespace

// Sends one record as a form post and returns at once; the outcome arrives later through
// OnUploadSuccess. A null record, a missing HTTP instance or an unset host ends the call without
// raising an event.
void CheatsManager::UploadSnapshot(const SnapShot* record, const std::optional<std::string>& saveText) {
    auto* http = Corvane::Http::HttpRequestCore::Instance();
    if (record == nullptr || http == nullptr) return;
    const std::string url = QaSettings::Url("/api/survey/public/AddSnapshot");
    if (url.empty()) {
        engine::Debug::LogWarning("The QA server's host (qa.serverHost) is not set");
        return;
    }
    // An idServer of -1 marks a record without a server id, which is sent as a new snapshot. With
    // any other value the id goes along and the request counts as an update.
    const bool update = record->idServer != -1;
    Corvane::Http::WWWForm form;
    if (update) form.AddField("idSnapshot", record->idServer);
    // A text given by the caller takes precedence over the record's own, even if it is empty. The
    // record's text is read only when none was given.
    form.AddField("json", saveText ? *saveText : record->GetJSON().value_or(""));
    form.AddField("name", record->name);
    form.AddField("description", record->description);
    form.AddField("deviceUniqueIdentifier", engine::services::SystemInfo::deviceUniqueIdentifier());
    form.AddField("version", engine::Application::version());
    form.AddField("idGame", KeysFile::IDGame());
    form.AddField("creationTime", SaveManager::FormatDate(record->Timestamp()));
    http->HTTPPOST(url, form,
                   [update](const engine::net::HttpRequest& request) { OnUploadSuccess(request, update); });
}

// Turns the reply into exactly one of four events once the request is done. The update flag picks
// the event only when the reply cannot be read; otherwise the wording of the reply decides.
void CheatsManager::OnUploadSuccess(const engine::net::HttpRequest& request, bool update) {
    if (!request.isDone()) return;
    engine::Debug::Log(request.text());
    const auto json = ReadObject(request);
    // No readable answer: the kind that was sent failed.
    if (!json) {
        if (update)
            OnUpdateSetFail.Invoke();
        else
            OnUploadSetFail.Invoke();
        return;
    }
    // Stays 0, which means failure, when the field is missing or is not an integer, for instance
    // the text "1" or the value true.
    int32_t success = 0;
    if (json->contains("success") && (*json)["success"].is_number_integer())
        success = (*json)["success"].get<int32_t>();
    // The QA server words its update replies with "Update"; everything else answers an upload.
    if (request.text().find("Update") != std::string::npos) {
        if (success != 0)
            OnUpdateSetSuccess.Invoke();
        else
            OnUpdateSetFail.Invoke();
        return;
    }
    SnapshotMessageResponce response;
    bool read = false;
    // A message that is not an object, such as a plain string, is never read into the response,
    // and the upload is reported as failed.
    if (json->contains("message") && (*json)["message"].is_object()) {
        try {
            engine::JsonUtility::FromJsonOverwrite(request.text(), response);
            read = true;
        } catch (const std::exception&) {
        }
    }
    // Listeners receive the id the server gave the snapshot.
    if (read && response.success != 0)
        OnUploadSetSuccess.Invoke(response.message.idSnapshot);
    else
        OnUploadSetFail.Invoke();
}

void CheatsManager::DownloadSnapshot(const std::string& id) {
    engine::Debug::Log(id);
    auto* http = Corvane::Http::HttpRequestCore::Instance();
    if (http == nullptr || id.empty()) return;
    int32_t number = 0;
    // The id comes as text and has to be a 32-bit integer. Other text ends the call here, before
    // any request and without an event.
    if (!engine::Convert::TryParseInt32(id, number)) return;
    const std::string url = QaSettings::Url("/api/survey/public/GetSnapshot");
    if (url.empty()) {
        engine::Debug::LogWarning("The QA server's host (qa.serverHost) is not set");
        return;
    }
    engine::Debug::Log(std::to_string(number));
    Corvane::Http::WWWForm form;
    form.AddField("idSnapshot", number);
    form.AddField("deviceUniqueIdentifier", engine::services::SystemInfo::deviceUniqueIdentifier());
    // The larger reply limit of 64 MiB is passed because this answer contains the save text
    // itself.
    http->HTTPPOST(
        url, form, [](const engine::net::HttpRequest& request) { OnDownloadSuccess(request); },
        kMaxReplyBytes);
}

void CheatsManager::OnDownloadSuccess(const engine::net::HttpRequest& request) {
    if (!request.isDone()) return;
    engine::Debug::Log(request.text());
    SnapshotData data;
    bool read = false;
    if (const auto json = ReadObject(request); json && (*json)["message"].is_object()) {
        try {
            engine::JsonUtility::FromJsonOverwrite(request.text(), data);
            read = true;
        } catch (const std::exception&) {
        }
    }
    engine::DateTime moment;
    // The checks run from left to right, so the date is parsed only from a reply that was read and
    // reports success as exactly 1. The date is required because the record's timestamp and file
    // name are made from it.
    if (!read || data.success != 1 || !SaveFormats::TryParseDate(data.message.creationTime, moment) ||
        !SHDB) {
        // The test above joins several causes; a closed store is logged separately because the
        // server's reply was good in that case.
        if (read && data.success == 1 && !SHDB) engine::Debug::Log(ClosedStoreMessage);
        OnDownloadSetFail.Invoke();
        return;
    }
    const Snapshot& message = data.message;
    SnapShot record(moment, SnapShot::FileNameFor(moment), TypeSH::online, message.deviceDescription, "", "",
                    message.name, message.description, true, message.version, message.OS, message.idSnapshot);
    // An empty result means that the store did not take the snapshot. The failure is raised before
    // SaveDB, so only an added record leads to a save.
    if (SHDB->AddExternalSnapshot(message.json, record).empty()) {
        OnDownloadSetFail.Invoke();
        return;
    }
    SaveDB();
    OnDownloadSetSuccess.Invoke();
}

}  // namespace DuvorOvudoreva::Cheats
