/*
 * Builds snapshot records and finds their save text. A record made on this device derives its file
 * name from the moment and its display name from the branch and a running number, while one from
 * elsewhere brings its own names; both take the current branch id. The record holds metadata
 * alone, and GetJSON reads the text from disk at each call, through the path that SnapShotDB
 * builds.
 */
#include "qa/snapshots/SnapShot.h"

#include "core/save/SaveManager.h"
#include "engine/base/Text.h"
#include "engine/runtime/Application.h"
#include "engine/storage/Files.h"
#include "qa/cheats/CheatsManager.h"
#include "qa/snapshots/SnapShotDB.h"

namespace DuvorOvudoreva::Cheats {

// A number outside the enum, as a cast can give, matches no case and falls through to "time".
const char* TypeSHName(TypeSH type) {
    switch (type) {
        case TypeSH::time:
            return "time";
        case TypeSH::trigger:
            return "trigger";
        case TypeSH::demand:
            return "demand";
        case TypeSH::online:
            return "online";
        case TypeSH::backup:
            return "backup";
    }
    return "time";
}

std::string SnapShot::FileNameFor(const engine::DateTime& moment) {
    std::string text = SaveManager::FormatDate(moment);
    // Slashes would split the name into folders, and some file systems refuse colons; a text "7/3
    // 9:05" becomes "7-3T9-05".
    for (char& c : text) {
        if (c == ' ')
            c = 'T';
        else if (c == '/' || c == ':')
            c = '-';
    }
    return "Snapshot_" + text;
}

// The class declares branch before name, so branch is already set when name is built from it:
// branch 3 and list number 12 give "Snapshot-3-12".
SnapShot::SnapShot(const engine::DateTime& moment, std::string prev, std::string next, TypeSH kind,
                   int32_t listNumber)
    : idServer(-1),
      branch(CheatsManager::currentBranchId()),
      timestamp(moment.Ticks()),
      file(FileNameFor(moment)),
      type(kind),
      prevFile(std::move(prev)),
      nextFile(std::move(next)),
      name("Snapshot-" + std::to_string(branch) + "-" + std::to_string(listNumber)),
      important(false),
      version(engine::Application::version()),
      os("Android") {}

SnapShot::SnapShot(const engine::DateTime& moment, std::string fileName, TypeSH kind, std::string authorText,
                   std::string prev, std::string next, std::string nameText, std::string descriptionText,
                   bool isImportant, std::string versionText, std::string osText, int32_t server)
    : idServer(server),
      branch(CheatsManager::currentBranchId()),
      timestamp(moment.Ticks()),
      file(std::move(fileName)),
      type(kind),
      author(std::move(authorText)),
      prevFile(std::move(prev)),
      nextFile(std::move(next)),
      name(std::move(nameText)),
      description(std::move(descriptionText)),
      important(isImportant),
      version(std::move(versionText)),
      os(std::move(osText)) {}

std::optional<std::string> SnapShot::GetJSON() const {
    const auto path = SnapShotDB::SaveTextPath(file);
    // An empty path means the file name was refused, so no read is tried.
    if (path.empty()) return std::nullopt;
    return engine::Files::ReadAllText(path);
}

}  // namespace DuvorOvudoreva::Cheats
