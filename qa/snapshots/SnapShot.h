#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/DateTime.h"
#include "engine/base/JsonUtility.h"

namespace DuvorOvudoreva::Cheats {

// The kinds of snapshot, stored as their numbers.
enum class TypeSH : int32_t { time = 0, trigger = 1, demand = 2, online = 3, backup = 4 };

const char* TypeSHName(TypeSH type);

// One saved state: the record in "SHDB.txt"; its save text lives in "SnapShots/<file>.txt".
class SnapShot {
public:
    SnapShot() = default;
    // A snapshot made here, on the current branch, named "Snapshot-<branch>-<listNumber>".
    SnapShot(const engine::DateTime& moment, std::string prevFile, std::string nextFile, TypeSH kind,
             int32_t listNumber);
    // A snapshot made elsewhere (a download, an import); it joins the current branch's id.
    SnapShot(const engine::DateTime& moment, std::string file, TypeSH kind, std::string author,
             std::string prevFile, std::string nextFile, std::string name, std::string description,
             bool important, std::string version, std::string os, int32_t idServer);

    // "Snapshot_" + the date text with blanks as "T" and "/" and ":" as "-".
    static std::string FileNameFor(const engine::DateTime& moment);

    engine::DateTime Timestamp() const { return engine::DateTime(timestamp); }
    // The save text of "SnapShots/<file>.txt"; nullopt when it is missing (or the name is unsafe).
    std::optional<std::string> GetJSON() const;

    int32_t idServer = -1;
    int32_t branch = 0;
    int64_t timestamp = 0;
    std::string file;
    TypeSH type = TypeSH::time;
    std::string author;
    std::string prevFile;
    std::string nextFile;
    std::string name;
    std::string description;
    bool important = false;
    std::string version;
    std::string os;
};

ENGINE_RECORD(SnapShot, idServer, branch, timestamp, file, type, author, prevFile, nextFile, name,
              description, important, version, os)

}  // namespace DuvorOvudoreva::Cheats
