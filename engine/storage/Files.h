#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/DateTime.h"

// File access for player data and assets. Every failure is an engine::IOException carrying the
// path and the system's reason; "not there" is not a failure (ReadAllText answers nullopt).
namespace engine {

class Files {
public:
    // The player data folder: $SUNNYACRE_DATA_DIR, else $XDG_DATA_HOME/sunnyacre, else
    // $HOME/.local/share/sunnyacre. Resolved and created on first use, then kept for the run.
    static std::string PersistentDataPath();
    // The authored assets: $SUNNYACRE_ASSET_DIR, else the repository's data/ folder.
    // $SUNNYACRE_ASSET_DIR, else a "data" folder beside the executable, else the source tree's.
    static std::string AssetRoot();
    // That choice, from the variable's value and the executable's folder.
    static std::string FindAssetRoot(std::string_view environmentDir,
                                     const std::filesystem::path& executableDir);

    // Replaces the file's content so that a crash at any moment leaves either the old content or
    // the new, never a mix: temporary file beside it, write, flush to disk, rename over, flush the
    // folder. Creates missing parent folders. The file ends up readable by the player only.
    static void WriteAllTextAtomic(const std::filesystem::path& path, std::string_view text);
    // The whole file; nullopt when there is no such file. Only regular files are read (a FIFO
    // would block, a device never ends), and never more than `maxBytes`. Any other failure
    // throws: not a regular file (errorCode EINVAL), larger than the cap (EFBIG), no access
    // (EACCES or EPERM), ...
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path,
                                                  size_t maxBytes = kDefaultMaxReadBytes);
    // Large enough for any asset we ship; readers of the player data folder pass their own.
    static constexpr size_t kDefaultMaxReadBytes = size_t{256} << 20;
    static bool Exists(const std::filesystem::path& path);
    // Removes a file (or an empty folder); false when there was nothing to remove.
    static bool Delete(const std::filesystem::path& path);
    static void CreateDirectory(const std::filesystem::path& path);
    // Removes a folder with everything in it (a file too); false when there was nothing there.
    // A symbolic link is removed itself, never followed.
    static bool DeleteDirectory(const std::filesystem::path& path);
    // When the file was made, as local time: its birth time where the file system keeps one,
    // else its last change. nullopt when there is no such file.
    static std::optional<DateTime> CreationTime(const std::filesystem::path& path);
    // Names of the regular files directly inside the folder, sorted ordinally; only those ending
    // in `extension` when one is given (".json"). Empty for a missing folder.
    static std::vector<std::string> ListFiles(const std::filesystem::path& folder,
                                              std::string_view extension = {});

    // True for a name that can safely become one component of a path: not empty, at most
    // kMaxNameLength bytes, no '/', '\\' or NUL, and not "." or "..".
    static bool IsPlainName(std::string_view name);
    static constexpr size_t kMaxNameLength = 255;

    // Forgets the resolved folders so the next use reads the environment again.
    static void ResetForTests();
};

}  // namespace engine
