// The snapshot operations of the cheats manager: taking, listing, removing and restoring save
// snapshots, the automatic routine and the import folder.
#include <exception>

#include <nlohmann/json.hpp>

#include "core/save/SaveManager.h"
#include "engine/base/Debug.h"
#include "engine/base/SystemClock.h"
#include "engine/runtime/Application.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "qa/cheats/CheatsManager.h"

namespace DuvorOvudoreva::Cheats {

using engine::PlayerPrefs;

namespace {

// Reads a number that may not have been stored yet. With writeWhenAbsent the default is stored at
// the first read and stays fixed from then on; without it nothing is written, and a later change
// of the default takes effect wherever no value was set.
int32_t ReadInt(const char* key, int32_t defaultValue, bool writeWhenAbsent) {
    if (!PlayerPrefs::HasKey(key)) {
        if (writeWhenAbsent) PlayerPrefs::SetInt(key, defaultValue);
        return defaultValue;
    }
    return PlayerPrefs::GetInt(key, defaultValue);
}

// Accepts only text whose top level is a JSON array. An object, a bare value or malformed text
// gives false, and no exception leaves the function.
bool IsSavedTable(const std::string& text) {
    try {
        return nlohmann::json::parse(text).is_array();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// The key has to stay spelled the same in getter and setter; a changed key would no longer find
// values already stored on a device.
int32_t CheatsManager::MaxSnapShots() { return ReadInt("MasSnapShots", MaxDefault, false); }
void CheatsManager::SetMaxSnapShots(int32_t value) { PlayerPrefs::SetInt("MasSnapShots", value); }
int32_t CheatsManager::TimeToSnapshot() { return ReadInt("timeToSnapshot", timeToSnapshotDefault, false); }
void CheatsManager::SetTimeToSnapshot(int32_t value) { PlayerPrefs::SetInt("timeToSnapshot", value); }
int32_t CheatsManager::lastBranchId() { return ReadInt("branchId", 0, true); }
void CheatsManager::SetLastBranchId(int32_t value) { PlayerPrefs::SetInt("branchId", value); }
int32_t CheatsManager::currentBranchId() { return ReadInt("currBranchId", 0, true); }
void CheatsManager::SetCurrentBranchId(int32_t value) { PlayerPrefs::SetInt("currBranchId", value); }
int32_t CheatsManager::lastSnapshotID() { return ReadInt("lastSnapshotID", 0, false); }
void CheatsManager::SetLastSnapshotID(int32_t value) { PlayerPrefs::SetInt("lastSnapshotID", value); }

// Takes the current save as a new record and stores it. Returns null when the store is closed, so
// callers have to test the pointer.
SnapShot* CheatsManager::MakeSnapshot(TypeSH kind, const std::string& spare) {
    if (!SHDB) {
        engine::Debug::Log(ClosedStoreMessage);
        return nullptr;
    }
    // Listeners run before the backup is made, so the store does not contain the new record yet.
    OnSnapshotCreated.Invoke();
    engine::Debug::Log(std::string("Snapshot ") + TypeSHName(kind));
    // The backup writes pending changes first, so the snapshot holds every change made so far.
    const std::string text = SaveManager::MakeBackup();
    SnapShot& added = SHDB->AddSnapshot(text, kind, spare);
    // The name is copied and the record looked up again after saving, so the returned pointer does
    // not depend on the reference still being valid.
    const std::string file = added.file;
    SaveDB();
    return SHDB->Find(file);
}

void CheatsManager::SaveDB() {
    if (SHDB) SHDB->Save();
}

int CheatsManager::GetSnapshotsCount() { return SHDB ? SHDB->CountNotImportant() : 0; }

// Hands out the store's own list, so changes by the caller reach the store. With a closed store it
// gives a shared empty list, cleared on each call so that nothing a caller added remains.
std::vector<SnapShot>& CheatsManager::GetAllSnapShots() {
    static std::vector<SnapShot> none;
    if (SHDB) return SHDB->snapShot;
    none.clear();
    return none;
}

void CheatsManager::RemoveSnapshot(const SnapShot* record) {
    if (!SHDB) return;
    SHDB->RemoveSnapshot(record);
    SaveDB();
}

bool CheatsManager::RestoreSnapshot(const std::string& file) {
    if (!SHDB) {
        engine::Debug::Log(ClosedStoreMessage);
        return false;
    }
    const SnapShot* record = SHDB->Find(file);
    if (record == nullptr) return false;
    // Passes a copy, since the found record lives in the store and the restore adds or removes
    // records there.
    return RestoreSnapshot(SnapShot(*record));
}

// Replaces the current save with a snapshot and remembers the way back. The first restore keeps
// the state before it as "Present" under OriginalKey, further restores leave that key alone, and
// restoring the "Present" file itself ends the excursion.
bool CheatsManager::RestoreSnapshot(const SnapShot& requested) {
    if (!SHDB) {
        engine::Debug::Log(ClosedStoreMessage);
        return false;
    }
    // Read and check the target before anything changes: a failed restore leaves the keys, the
    // branch and the store as they were, and the automatic routine running.
    const SnapShot target = requested;
    if (!SHDB->CheckSnapshotFile(target)) {
        engine::Debug::LogError("The snapshot " + target.name + " has no save text; nothing was restored");
        SaveDB();
        return false;
    }
    std::optional<std::string> text;
    try {
        text = target.GetJSON();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("The snapshot's save text cannot be read: ") + e.what());
    }
    if (!text || !IsSavedTable(*text)) {
        engine::Debug::LogError("The snapshot " + target.name +
                                " holds no saved table; nothing was restored");
        return false;
    }

    // From here on state is changed. The routine is stopped first so that no automatic snapshot
    // falls between the steps below.
    StopAutomaticRoutine();
    engine::Debug::Log(SaveManager::FormatDate(target.Timestamp()));
    const std::string now = SaveManager::FormatDate(engine::SystemClock::Now());
    bool backToPresent = false;
    if (PlayerPrefs::HasKey(OriginalKey)) {
        // The target is the remembered present, so all four markers go and the next restore starts
        // a new excursion.
        if (PlayerPrefs::GetString(OriginalKey) == target.file) {
            PlayerPrefs::DeleteKey("SnapShotDateTime");
            PlayerPrefs::DeleteKey(OriginalKey);
            PlayerPrefs::DeleteKey(RestoresKey);
            PlayerPrefs::DeleteKey("SnapShotRealTime");
            backToPresent = true;
        } else {
            // Moving from one old snapshot to another updates only where we are; OriginalKey still
            // names the state to return to.
            PlayerPrefs::SetString("SnapShotDateTime", SaveManager::FormatDate(target.Timestamp()));
            PlayerPrefs::SetString(RestoresKey, target.file);
            PlayerPrefs::SetString("SnapShotRealTime", now);
        }
    } else {
        // Has to happen before RestoreBackup, which replaces the state this snapshot keeps. If no
        // snapshot could be made, OriginalKey stays unset.
        SnapShot* present = MakeSnapshot(TypeSH::trigger, target.file);
        if (present != nullptr) {
            present->name = "Present";
            SaveDB();
            PlayerPrefs::SetString(OriginalKey, present->file);
        }
        PlayerPrefs::SetString("SnapShotDateTime", SaveManager::FormatDate(target.Timestamp()));
        PlayerPrefs::SetString(RestoresKey, target.file);
        PlayerPrefs::SetString("SnapShotRealTime", now);
    }
    // The target's links as they stand now: the "Present" snapshot may just have followed it.
    const SnapShot* current = SHDB->Find(target.file);
    const std::string nextFile = current ? current->nextFile : target.nextFile;
    engine::Debug::Log("Restore to " + nextFile);
    // A target with a successor already has a history after it, so play continues on a new branch:
    // with a last branch of 2, both stored numbers become 3. A target without one goes on in its
    // own branch.
    if (!nextFile.empty()) {
        const int32_t branch = lastBranchId() + 1;
        SetLastBranchId(branch);
        SetCurrentBranchId(branch);
    } else {
        SetCurrentBranchId(target.branch);
    }
    // The "Present" record has served its purpose. Its save text was read into memory above, so
    // the restore below still works after the removal.
    if (backToPresent) SHDB->RemoveSnapshot(target.file);
    SaveDB();
    return SaveManager::RestoreBackup(*text);
}

void CheatsManager::ReciveSnapshot(const std::string& saveText, const SnapShot& record) {
    if (SHDB)
        SHDB->AddExternalSnapshot(saveText, record);
    else
        engine::Debug::Log(ClosedStoreMessage);
    SaveDB();
}

// Takes files from the import folder into the store. Files whose text or creation time cannot be
// read, and files whose name is already used there, stay in the folder and are tried again at the
// next call.
void CheatsManager::AnalizePublicSnapshotsFolder() {
    if (!SHDB) return;
    for (const auto& name : engine::Files::ListFiles(SnapShotDB::ImportDir())) {
        const auto source = SnapShotDB::ImportDir() / name;
        const auto text = engine::Files::ReadAllText(source);
        const auto created = engine::Files::CreationTime(source);
        if (!text || !created) continue;
        if (engine::Files::Exists(SnapShotDB::SaveTextPath(name))) {
            engine::Debug::LogWarning("An imported snapshot of that name exists already: " + name);
            continue;
        }
        // The file name serves as both the record's file and its name. The final -1 stands where a
        // downloaded snapshot has its server id.
        SnapShot record(*created, name, TypeSH::backup, "manual backup", "", "", name,
                        "backup " + SaveManager::FormatDate(*created), true, engine::Application::version(),
                        "???", -1);
        SHDB->AddExternalSnapshot(*text, record);
        engine::Files::Delete(source);
    }
    SaveDB();
}

// Runs without an end of its own and has to be stopped from outside. The first snapshot is taken
// before the first wait.
engine::Routine CheatsManager::SaveSnapshot(TypeSH kind) {
    while (true) {
        const int32_t interval = TimeToSnapshot();
        // An interval of zero or below takes no snapshots.
        if (interval > 0 && !disableSnapShotsTimer) MakeSnapshot(kind);
        // The setting is read again each round, so a new interval counts after the current wait. A
        // value of 0 waits 30 seconds instead, which keeps the loop from spinning and lets it
        // notice when snapshots are switched on.
        co_await engine::WaitForSeconds{static_cast<float>(TimeToSnapshot() > 0 ? TimeToSnapshot() : 30)};
    }
}

}  // namespace DuvorOvudoreva::Cheats
