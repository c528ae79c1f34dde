/*
 * Keeps the list of snapshot records and their save text files in step. Records form chains
 * through prevFile and nextFile, which hold file names and not pointers, so the links survive both
 * a reload and a move inside the vector. Adding first makes room under the cap, then links the
 * record and writes its text; the new record reaches "SHDB.txt" at the next Save. Removing
 * re-links the neighbours, deletes the text file and saves at once. Pointers and references into
 * the list hold only until the list next changes.
 */
#include "qa/snapshots/SnapShotDB.h"

#include <algorithm>
#include <exception>

#include <nlohmann/json.hpp>

#include "core/time/NTimeManager.h"
#include "engine/base/Debug.h"
#include "engine/base/SystemClock.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "qa/cheats/CheatsManager.h"

namespace DuvorOvudoreva::Cheats {

namespace fs = std::filesystem;
using engine::Files;

namespace {

constexpr const char* kPresentName = "Present";
// The store is small; a larger file is no store of ours.
constexpr size_t kMaxDBBytes = size_t{16} << 20;
constexpr size_t kMaxSaveTextBytes = size_t{64} << 20;

}  // namespace

fs::path SnapShotDB::Root() { return fs::path(Files::PersistentDataPath()); }
fs::path SnapShotDB::DBPath() { return Root() / "SHDB.txt"; }
fs::path SnapShotDB::SnapshotsDir() { return Root() / "SnapShots"; }
fs::path SnapShotDB::ImportDir() { return Root() / "SnapShotsToAdd"; }

// The check covers the name with its extension, exactly as it is used on disk. Callers must test
// the result for empty before they touch a file.
fs::path SnapShotDB::SaveTextPath(const std::string& file) {
    if (!Files::IsPlainName(file + ".txt")) return {};
    return SnapshotsDir() / (file + ".txt");
}

SnapShotDB SnapShotDB::Load() {
    SnapShotDB db;
    std::optional<std::string> text;
    try {
        text = Files::ReadAllText(DBPath(), kMaxDBBytes);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("The snapshot store cannot be read: ") + e.what());
    }
    // Both a missing file and a failed read leave text unset and end here with an empty store.
    if (!text) return db;
    try {
        // This parse only proves that the text is a JSON object; the records themselves are filled
        // in by the call below.
        const auto json = nlohmann::ordered_json::parse(*text);
        if (!json.is_object()) throw std::runtime_error("not an object");
        engine::JsonUtility::FromJsonOverwrite(*text, db);
    } catch (const std::exception&) {
        // Keep the damaged file for a look; the store starts afresh beside it.
        const fs::path aside =
            DBPath().string() + ".damaged-" + std::to_string(engine::SystemClock::Now().Ticks());
        // With an error code the rename reports failure without throwing, so Load still returns a
        // store.
        std::error_code ec;
        fs::rename(DBPath(), aside, ec);
        engine::Debug::LogError("The snapshot store is damaged; it was kept aside as " +
                                aside.filename().string());
        // A fresh store is returned because db may be half filled when the conversion throws.
        return SnapShotDB{};
    }
    const auto before = db.snapShot.size();
    // File names from the store end up in paths that are read, overwritten and deleted, so a
    // record without a usable path must not get past loading.
    std::erase_if(db.snapShot, [](const SnapShot& record) { return SaveTextPath(record.file).empty(); });
    if (db.snapShot.size() != before)
        engine::Debug::LogWarning("Snapshot records with unsafe file names were dropped");
    return db;
}

void SnapShotDB::Save() const { Files::WriteAllTextAtomic(DBPath(), engine::JsonUtility::ToJson(*this)); }

// True while one more unimportant record still fits. With a cap of 10, a count of 9 passes; a
// count of 10 fails, and the add then removes one record to make room. Important records do not
// count.
bool SnapShotDB::CheckSpace() const { return CountNotImportant() < CheatsManager::MaxSnapShots(); }

int SnapShotDB::CountNotImportant() const {
    return static_cast<int>(
        std::count_if(snapShot.begin(), snapShot.end(), [](const SnapShot& s) { return !s.important; }));
}

SnapShot& SnapShotDB::AddSnapshot(const std::string& saveText, TypeSH kind, const std::string& spare) {
    // Room is made before the predecessor is looked up, because erasing a record shifts the others
    // and would leave that pointer wrong.
    if (!CheckSpace()) RemoveOldSnapshot(spare);
    const int32_t branch = CheatsManager::currentBranchId();
    SnapShot* predecessor = nullptr;
    // The loop runs on to the end, so the last match wins: the most recently added record of this
    // branch.
    for (auto& record : snapShot)
        if (record.branch == branch) predecessor = &record;
    std::string prevFile;
    // The first record on a branch other than 0 continues from the file name kept under
    // RestoresKey. On branch 0 it has no predecessor and becomes a chain head.
    if (predecessor != nullptr)
        prevFile = predecessor->file;
    else if (branch != 0)
        prevFile = engine::PlayerPrefs::GetString(CheatsManager::RestoresKey);
    // The name is copied because emplace_back may reallocate the list and invalidate predecessor;
    // the record is then found again by name.
    const std::string predecessorFile = predecessor ? predecessor->file : std::string();
    const int32_t number = CheatsManager::lastSnapshotID();
    // After a restore the game clock can stand where an earlier snapshot was taken; a shared
    // file name would overwrite that snapshot's save text, so the moment moves on by a tick.
    engine::DateTime moment = NTimeManager::CurrentTime();
    while (Find(SnapShot::FileNameFor(moment)) != nullptr)
        moment = engine::DateTime(moment.Ticks() + 1, moment.Kind());
    snapShot.emplace_back(moment, prevFile, "", kind, number);
    CheatsManager::SetLastSnapshotID(number + 1);
    SnapShot& added = snapShot.back();
    if (!predecessorFile.empty())
        if (SnapShot* p = Find(predecessorFile)) p->nextFile = added.file;
    Files::WriteAllTextAtomic(SaveTextPath(added.file), saveText);
    return added;
}

std::string SnapShotDB::AddExternalSnapshot(const std::string& saveText, const SnapShot& record) {
    // Refusing the name comes first, so a rejected record does not cost an old snapshot its place.
    if (SaveTextPath(record.file).empty()) {
        engine::Debug::LogWarning("A snapshot with an unsafe file name was not stored");
        return {};
    }
    // A snapshot downloaded on the device it was uploaded from comes back with the same moment,
    // so the same file name: it gets a file of its own, or removing one would delete the other.
    SnapShot added = record;
    // If "A" is taken the copy becomes "A_2", and if that is taken too, "A_3".
    for (int n = 2; Find(added.file) != nullptr; ++n) added.file = record.file + "_" + std::to_string(n);
    if (!CheckSpace()) RemoveOldSnapshot();
    snapShot.push_back(added);
    Files::WriteAllTextAtomic(SaveTextPath(added.file), saveText);
    return added.file;
}

// Removing a head promotes its follower: in the chain A, B, C, dropping A empties the prevFile of
// B, which makes B the next candidate. Records behind an important head keep a prevFile and are
// passed over. When no head qualifies the store is left as it is, and the add that asked for room
// still goes ahead.
void SnapShotDB::RemoveOldSnapshot(const std::string& spare) {
    const std::string present = engine::PlayerPrefs::GetString(CheatsManager::OriginalKey);
    auto head = std::find_if(snapShot.begin(), snapShot.end(), [&](const SnapShot& s) {
        return !s.important && s.prevFile.empty() && s.file != spare &&
               (present.empty() || s.file != present);
    });
    if (head == snapShot.end()) {
        engine::Debug::LogError("Nothing to delete!!(SNAPSHOTS exceed the indicated size: " +
                                std::to_string(CheatsManager::MaxSnapShots()) + ")");
        return;
    }
    const std::string file = head->file;
    RemoveSnapshot(&*head);
    (void)file;
}

// False means the record has been removed and the store saved, so a reference into the list no
// longer stands for that record afterwards.
bool SnapShotDB::CheckSnapshotFile(const SnapShot& record) {
    const fs::path path = SaveTextPath(record.file);
    if (!path.empty() && Files::Exists(path)) return true;
    RemoveSnapshot(&record);
    return false;
}

SnapShot* SnapShotDB::ExistServerSnapshot(int32_t idServer) {
    for (auto& record : snapShot)
        if (record.idServer == idServer) return &record;
    return nullptr;
}

SnapShot* SnapShotDB::Find(const std::string& file) {
    for (auto& record : snapShot)
        if (record.file == file) return &record;
    return nullptr;
}

void SnapShotDB::RemoveSnapshot(const SnapShot* record) {
    if (record == nullptr) return;
    // Copy first: `record` may point into the list.
    const SnapShot removed = *record;
    // Removing B from A, B, C gives C the prevFile A and A the nextFile C. The loop does not stop
    // at the first match, since several records can follow the same one when branches start from
    // it.
    for (auto& other : snapShot) {
        if (&other == record) continue;
        if (other.prevFile == removed.file) other.prevFile = removed.prevFile;
        // Every predecessor is re-linked, also when nothing follows (no stale name is left).
        if (other.nextFile == removed.file) other.nextFile = removed.nextFile;
    }
    const fs::path path = SaveTextPath(removed.file);
    if (!path.empty() && Files::Exists(path)) Files::Delete(path);
    // The address is tried first, which picks the exact record in the list. A caller may also pass
    // a copy from outside the list, and then the file name decides.
    auto it = std::find_if(snapShot.begin(), snapShot.end(), [&](const SnapShot& s) { return &s == record; });
    if (it == snapShot.end())
        it = std::find_if(snapShot.begin(), snapShot.end(),
                          [&](const SnapShot& s) { return s.file == removed.file; });
    if (it != snapShot.end()) snapShot.erase(it);
    Save();
}

void SnapShotDB::RemoveSnapshot(const std::string& file) {
    // An unknown name changes nothing and does not save.
    if (SnapShot* record = Find(file)) RemoveSnapshot(record);
}

void SnapShotDB::RemoveSnapshotAt(size_t index) {
    if (index < snapShot.size()) RemoveSnapshot(&snapShot[index]);
}

}  // namespace DuvorOvudoreva::Cheats
