/*
 * Starts the QA tooling, keeps the count of redeemed codes and registers the device with the QA
 * server. Init loads the counters from the preferences into the static map, and AddCheatUses
 * changes the map and writes the whole set back. A counter under the gate key opens the snapshot
 * store, either during Init or as soon as that code is redeemed. Counters, store and events are
 * shared by the process, while the menu button and the snapshot routine belong to the instance.
 */
#include "qa/cheats/CheatsManager.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/services/SystemInfo.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "presentation/hub/ModalPopup.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/hub/PopupNavigationController.h"
#include "qa/codes/QaSettings.h"
#include "services/promo/HttpRequestCore.h"

namespace DuvorOvudoreva::Cheats {

using engine::PlayerPrefs;
using engine::services::SystemInfo;

namespace {

const engine::AutoReset kReset{engine::QualifiedTypeName<DuvorOvudoreva::Cheats::CheatsManager>(),
                               [] { CheatsManager::ResetStatics(); }};

}  // namespace

// Restores the defaults declared in the header, such as 0 for the time and 100 for the maximum. A
// new static member needs its line here too, or its value carries over into the next test.
// Resetting SHDB drops the store from memory only; its files stay.
void CheatsManager::ResetStatics() {
    cheats.clear();
    SHDB.reset();
    timeToSnapshotDefault = 0;
    MaxDefault = 100;
    OnResultNotifyCheatSystem.Clear();
    disableSnapShotsTimer = false;
    OnUploadSetSuccess.Clear();
    OnUploadSetFail.Clear();
    OnUpdateSetSuccess.Clear();
    OnUpdateSetFail.Clear();
    OnDownloadSetSuccess.Clear();
    OnDownloadSetFail.Clear();
    OnSnapshotCreated.Clear();
    OnUploadDefSuccess.Clear();
}

CheatsManager* CheatsManager::Instance() {
    Nimbo* hub = Nimbo::Instance();
    if (hub == nullptr) return nullptr;
    return dynamic_cast<CheatsManager*>(hub->cheatsManager.get());
}

void CheatsManager::Init() {
    // A second pass must not get further: ShowButtonInMenu makes a new copy on each call and would
    // leave two buttons.
    if (!FirstInit()) return;
    if (!QaSettings::Enabled()) {
        // A player's build keeps no snapshot of a tester's: whatever a QA build left goes.
        DeleteStoreFiles();
        return;
    }
    if (PlayerPrefs::HasKey(QaMenuKey) &&
        PlayerPrefs::GetString(QaMenuKey) == SystemInfo::deviceUniqueIdentifier())
        ShowButtonInMenu();
    if (PlayerPrefs::HasKey(CemsKey)) {
        try {
            // Filled into a local map and moved over only when every entry has converted. With
            // {"A":2,"B":"x"} the conversion of B throws, and cheats stays as it was instead of
            // holding A alone.
            const auto json = nlohmann::json::parse(PlayerPrefs::GetString(CemsKey));
            std::map<std::string, int32_t> counters;
            for (const auto& [key, value] : json.items()) counters[key] = value.get<int32_t>();
            cheats = std::move(counters);
        } catch (const std::exception&) {
            engine::Debug::LogError(
                "The redeem counters (CEMS) are not a JSON object of counts; starting without");
        }
    }
    // Has to follow the loading of the counters. Only the presence of the gate key matters, not
    // its count, and an empty key keeps the store shut.
    const std::string gate = QaSettings::GateKey();
    if (!gate.empty() && cheats.count(gate) != 0)
        OpenStore();
    else
        DeleteStoreFiles();
}

void CheatsManager::OpenStore() {
    engine::Files::CreateDirectory(SnapShotDB::ImportDir());
    engine::Files::CreateDirectory(SnapShotDB::SnapshotsDir());
    // From here on StoreOpen() is true; the routine is started only afterwards.
    SHDB = std::make_unique<SnapShotDB>(SnapShotDB::Load());
    StartAutomaticRoutine();
}

void CheatsManager::DeleteStoreFiles() {
    engine::Files::DeleteDirectory(SnapShotDB::ImportDir());
    engine::Files::DeleteDirectory(SnapShotDB::SnapshotsDir());
    engine::Files::Delete(SnapShotDB::DBPath());
    SHDB.reset();
}

void CheatsManager::StartAutomaticRoutine() {
    // Ends a routine already under way, since overwriting its handle would leave it running with
    // no means to stop it.
    StopAutomaticRoutine();
    routine_ = StartRoutine(SaveSnapshot(TypeSH::time));
}

void CheatsManager::StopAutomaticRoutine() {
    if (routine_) StopRoutine(*routine_);
    // AutomaticRoutineRunning() looks at this handle, so it has to be emptied along with the stop.
    routine_.reset();
}

void CheatsManager::OnDestroy() {
    // Handlers bound to this manager end with it; the routine ends with the behaviour.
    routine_.reset();
}

void CheatsManager::ShowButtonInMenu() {
    if (!MenuToShow) {
        engine::Debug::LogWarning("The QA button has no template or no menu to sit in");
        return;
    }
    engine::GameObject* copy = engine::Object::Instantiate(buttonTemplate, MenuToShow->transform());
    // Kept so that HideButtonMenu can destroy this very copy later.
    menu = copy;
    if (copy->transform()->childCount() == 0) return;
    // The button is expected on the first child, not on the copy itself, which is how BuildManager
    // lays out the template. Without it the copy stays in the menu but does nothing.
    auto* button = copy->transform()->GetChild(0)->gameObject()->GetComponent<engine::ui::Button>();
    if (button != nullptr)
        button->onClick.AddListener(engine::Delegate<void()>::Bind<&CheatsManager::OpenCheatsMenu>(this));
}

void CheatsManager::HideButtonMenu() {
    if (menu) engine::Object::Destroy(menu.get());
    // Emptied at once, so a second call finds nothing to destroy.
    menu = nullptr;
}

void CheatsManager::PushCheatsPopup() {
    auto* stack = Nimbo::PopUp();
    if (stack == nullptr) return;
    auto* popup = stack->GetPopup<Corvane::CentrilizedManager::ModalWithClosePopup>("CheatsPopup");
    if (popup == nullptr) return;
    // Accept and close share one delegate, bound to the stack and not to a manager, which lets
    // this function be static.
    auto pop = engine::Delegate<void()>::Bind<
        &Corvane::CentrilizedManager::PopupNavigationController::PopNavigationItem>(stack);
    popup->SetOnAccept(pop);
    popup->SetonClose(pop);
    stack->PushNavigationItem(popup);
}

void CheatsManager::OpenCheatsMenu() {
    // Asked again at every press, because PushCheatsPopup makes no such check itself.
    if (!QaSettings::Enabled()) return;
    PushCheatsPopup();
}

void CheatsManager::AddCheatUses(const std::string& code) {
    // A code not seen before is created with 0 and so becomes 1.
    cheats[code] += 1;
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : cheats) json[key] = value;
    const std::string gate = QaSettings::GateKey();
    // Runs after the count went up, so the first redeem of the gate code opens the store without a
    // restart. A store already open is left alone; opening it again would reload it and restart
    // the routine.
    if (QaSettings::Enabled() && !gate.empty() && cheats.count(gate) != 0 && !SHDB) OpenStore();
    PlayerPrefs::SetString(CemsKey, json.dump());
}

int32_t CheatsManager::GetCheatUses(const std::string& code) {
    // Uses find and not the index operator, which would insert the code with 0. For the gate key
    // such an entry alone would count as redeemed.
    auto it = cheats.find(code);
    return it == cheats.end() ? 0 : it->second;
}

void CheatsManager::SubscribeMe() {
    auto* http = Corvane::Http::HttpRequestCore::Instance();
    if (http == nullptr) return;
    const std::string url = QaSettings::Url("/api/survey/cheats/AddDevice");
    if (url.empty()) {
        engine::Debug::LogWarning("The QA server's host (qa.serverHost) is not set");
        return;
    }
    Corvane::Http::WWWForm form;
    form.AddField("uniqueDeviceId", SystemInfo::deviceUniqueIdentifier());
    form.AddField("deviceDescription", SystemInfo::deviceModel());
    form.AddField("OS", "Android");
    form.AddField("idUser", 1);
    // The callback captures no manager, so the reply can arrive after the manager is gone.
    http->HTTPPOST(url, form, [](const engine::net::HttpRequest& request) { OnSusbcribedSuccess(request); });
}

namespace {

// The reply as a JSON object of type T; false (logged) for anything else.
template <class T>
bool ReadReply(const engine::net::HttpRequest& request, T& record) {
    if (request.isNetworkError() || request.isHttpError()) {
        engine::Debug::LogWarning("The QA server's request failed: " + request.error());
        return false;
    }
    try {
        const auto json = nlohmann::ordered_json::parse(request.text());
        // Valid JSON such as [1] gets past the parser but is no object; the throw sends it to the
        // same handler as a syntax error.
        if (!json.is_object()) throw std::runtime_error("not an object");
        engine::JsonUtility::FromJsonOverwrite(request.text(), record);
        return true;
    } catch (const std::exception&) {
        engine::Debug::LogWarning("The QA server's reply is not the JSON object expected");
        return false;
    }
}

}  // namespace

void CheatsManager::OnSusbcribedSuccess(const engine::net::HttpRequest& request) {
    // A request that has not finished is ignored and records nothing.
    if (!request.isDone()) return;
    engine::Debug::Log(request.text());
    Response response;
    if (!ReadReply(request, response)) {
        engine::Debug::Log("Not subscribed");
        return;
    }
    if (response.success != 0) {
        engine::Debug::Log("Subscribed");
        PlayerPrefs::SetInt(RegisteredKey, 1);
    } else if (response.message.find("Duplicate entry") != std::string::npos) {
        PlayerPrefs::SetInt(RegisteredKey, 1);
        engine::Debug::Log("Already subscribed");
    } else {
        engine::Debug::Log("Not subscribed");
    }
}

void CheatsManager::TriggerResultNotification(const std::string& message) {
    if (OnResultNotifyCheatSystem.HasHandlers()) OnResultNotifyCheatSystem.Invoke(message);
}

}  // namespace DuvorOvudoreva::Cheats
