#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Event.h"
#include "engine/base/JsonUtility.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Template.h"
#include "presentation/hub/NimboToolManager.h"
#include "qa/snapshots/SnapShotDB.h"

namespace DuvorOvudoreva::Cheats {

// The hub's QA tool manager. At start it decides what QA tooling is live on this device: the QA
// button (when "QA_MENU" holds this device's id) and the snapshot store with its automatic
// snapshots (once the QA server accepted the cheats-menu code here). Everything stays off while
// the setting qa.enabled is off; snapshot files left by a QA build are then deleted.
class CheatsManager : public Corvane::CentrilizedManager::NimboToolManager {
public:
    using SnapShotDB = Cheats::SnapShotDB;
    using NotifyCheatSystem = engine::Event<void(const std::string&)>;
    using MyIntEvent = engine::Event<void(int32_t)>;
    using VoidEvent = engine::Event<void()>;

    // The QA server's reply.
    struct Response {
        int32_t success = 0;
        std::string reply;
        std::string message;
        int32_t id = 0;
        int32_t lastInsertedId = 0;
    };
    struct SnapshotResponce {
        int32_t idSnapshot = -1;
    };
    struct SnapshotMessageResponce {
        int32_t success = 0;
        SnapshotResponce message;
    };
    struct Snapshot {
        int32_t idSnapshot = -1;
        int32_t idGame = 0;
        std::string name;
        std::string description;
        int32_t idDevice = 0;
        std::string deviceDescription;
        std::string OS;
        std::string version;
        std::string creationTime;
        std::string json;
    };
    struct SnapshotData {
        int32_t success = 0;
        Snapshot message;
    };

    static constexpr const char* QaMenuKey = "QA_MENU";
    static constexpr const char* CemsKey = "CEMS";
    static constexpr const char* RegisteredKey = "dUIToServer";
    static constexpr const char* OriginalKey = "SnapShotOriginal";
    static constexpr const char* RestoresKey = "SnapShotRestores";
    static constexpr const char* ClosedStoreMessage =
        "Usa ñLanternBook y ñTurnipGate para acceder a las snapshots";

    // ---- scene references ----
    engine::Ref<engine::GameObject> MenuToShow;
    engine::Template buttonTemplate;
    engine::Ref<engine::GameObject> menu;

    // ---- process-wide state ----
    static inline std::map<std::string, int32_t> cheats;
    static inline std::unique_ptr<SnapShotDB> SHDB;
    static inline int32_t timeToSnapshotDefault = 0;
    static inline int32_t MaxDefault = 100;
    static inline NotifyCheatSystem OnResultNotifyCheatSystem;
    static inline bool disableSnapShotsTimer = false;
    static inline MyIntEvent OnUploadSetSuccess;
    static inline VoidEvent OnUploadSetFail;
    static inline VoidEvent OnUpdateSetSuccess;
    static inline VoidEvent OnUpdateSetFail;
    static inline VoidEvent OnDownloadSetSuccess;
    static inline VoidEvent OnDownloadSetFail;
    static inline VoidEvent OnSnapshotCreated;
    static inline MyIntEvent OnUploadDefSuccess;

    // The hub's manager when it is this kind; null otherwise.
    static CheatsManager* Instance();

    void Init() override;
    void ShowButtonInMenu();
    void HideButtonMenu();
    void OpenCheatsMenu();
    void AddCheatUses(const std::string& code);
    static int32_t GetCheatUses(const std::string& code);
    static void SubscribeMe();
    static void OnSusbcribedSuccess(const engine::net::HttpRequest& request);
    void TriggerResultNotification(const std::string& message);
    // "CheatsPopup" from the hub's popup stack, its accept and close popping it, pushed.
    static void PushCheatsPopup();

    // ---- snapshots ----
    static int32_t MaxSnapShots();
    static void SetMaxSnapShots(int32_t value);
    static int32_t TimeToSnapshot();
    static void SetTimeToSnapshot(int32_t value);
    static int32_t lastBranchId();
    static void SetLastBranchId(int32_t value);
    static int32_t currentBranchId();
    static void SetCurrentBranchId(int32_t value);
    static int32_t lastSnapshotID();
    static void SetLastSnapshotID(int32_t value);

    static bool StoreOpen() { return SHDB != nullptr; }
    // `spare`: a record the cap must leave (the one being restored).
    static SnapShot* MakeSnapshot(TypeSH kind, const std::string& spare = {});
    static void SaveDB();
    static int GetSnapshotsCount();
    static std::vector<SnapShot>& GetAllSnapShots();
    static void RemoveSnapshot(const SnapShot* record);
    // True when the state was restored (the app then quits).
    bool RestoreSnapshot(const SnapShot& record);
    bool RestoreSnapshot(const std::string& file);
    static void ReciveSnapshot(const std::string& saveText, const SnapShot& record);
    void AnalizePublicSnapshotsFolder();
    engine::Routine SaveSnapshot(TypeSH kind);
    bool AutomaticRoutineRunning() const { return routine_.has_value(); }

    // ---- exchange with the QA server ----
    static void UploadSnapshot(const SnapShot* record,
                               const std::optional<std::string>& saveText = std::nullopt);
    static void OnUploadSuccess(const engine::net::HttpRequest& request, bool update);
    static void DownloadSnapshot(const std::string& id);
    static void OnDownloadSuccess(const engine::net::HttpRequest& request);

    // Clears the process-wide state (statics reset between tests).
    static void ResetStatics();

protected:
    void OnDestroy() override;

private:
    void OpenStore();
    static void DeleteStoreFiles();
    void StartAutomaticRoutine();
    void StopAutomaticRoutine();

    std::optional<engine::RoutineHandle> routine_;
};

ENGINE_RECORD(CheatsManager::Response, success, reply, message, id, lastInsertedId)
ENGINE_RECORD(CheatsManager::SnapshotResponce, idSnapshot)
ENGINE_RECORD(CheatsManager::SnapshotMessageResponce, success, message)
ENGINE_RECORD(CheatsManager::Snapshot, idSnapshot, idGame, name, description, idDevice, deviceDescription, OS,
              version, creationTime, json)
ENGINE_RECORD(CheatsManager::SnapshotData, success, message)

}  // namespace DuvorOvudoreva::Cheats
