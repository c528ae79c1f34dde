#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "qa/snapshots/SnapShot.h"

namespace DuvorOvudoreva::Cheats {

// The snapshot store: the records in the order they were added, kept in "SHDB.txt" in the
// player data folder, each record's save text in "SnapShots/".
class SnapShotDB {
public:
    using TypeSH = Cheats::TypeSH;

    std::vector<SnapShot> snapShot;

    static std::filesystem::path Root();
    static std::filesystem::path DBPath();        // SHDB.txt
    static std::filesystem::path SnapshotsDir();  // SnapShots
    static std::filesystem::path ImportDir();     // SnapShotsToAdd
    // "SnapShots/<file>.txt"; empty for a file name that is not a plain name.
    static std::filesystem::path SaveTextPath(const std::string& file);

    // Reads "SHDB.txt": a missing file gives an empty store; a damaged one is moved aside (and
    // logged) and the store starts empty; records whose `file` is not a plain name are dropped.
    static SnapShotDB Load();
    void Save() const;

    // Appends a local record on the current branch and writes its save text. `spare` names a
    // record the cap must not remove (the one being restored).
    SnapShot& AddSnapshot(const std::string& saveText, TypeSH kind, const std::string& spare = {});
    // Appends a record made elsewhere; empty (nothing added) when its `file` is not a plain name.
    std::string AddExternalSnapshot(const std::string& saveText, const SnapShot& record);
    bool CheckSpace() const;
    // Drops the oldest removable chain head; `spare` and the "Present" snapshot are never removed.
    void RemoveOldSnapshot(const std::string& spare = {});
    bool CheckSnapshotFile(const SnapShot& record);
    SnapShot* ExistServerSnapshot(int32_t idServer);
    SnapShot* Find(const std::string& file);
    void RemoveSnapshot(const SnapShot* record);
    void RemoveSnapshot(const std::string& file);
    void RemoveSnapshotAt(size_t index);
    int CountNotImportant() const;
};

ENGINE_RECORD(SnapShotDB, snapShot)

}  // namespace DuvorOvudoreva::Cheats
