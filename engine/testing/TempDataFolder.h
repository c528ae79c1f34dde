#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace engine::testing {

// A fresh player data folder under the system's temporary folder, pointed at through
// SUNNYACRE_DATA_DIR while it lives; removed afterwards, with the variable the process had put
// back. `sub` names a folder inside it to use as the data folder (the rest is the caller's,
// e.g. for an asset folder beside it).
class TempDataFolder {
public:
    explicit TempDataFolder(const std::string& sub = "") {
        const char* previous = std::getenv("SUNNYACRE_DATA_DIR");
        if (previous != nullptr) previous_ = previous;
        std::string pattern = (std::filesystem::temp_directory_path() / "sunnyacre-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) root_ = pattern;
        dataDir_ = sub.empty() ? root_ : root_ / sub;
        ::setenv("SUNNYACRE_DATA_DIR", dataDir_.c_str(), 1);
    }
    ~TempDataFolder() {
        if (previous_) {
            ::setenv("SUNNYACRE_DATA_DIR", previous_->c_str(), 1);
        } else {
            ::unsetenv("SUNNYACRE_DATA_DIR");
        }
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    // False when the temporary folder could not be made.
    bool ok() const { return !root_.empty(); }
    // The folder made (removed with everything in it at the end).
    const std::filesystem::path& root() const { return root_; }
    // The player data folder.
    const std::filesystem::path& path() const { return dataDir_; }

private:
    std::filesystem::path root_, dataDir_;
    std::optional<std::string> previous_;
};

}  // namespace engine::testing
