#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"

namespace engine::testing {

// Points the asset root at a folder of the test's own, for tests that write the data files they
// load, and puts the root the process had back afterwards.
class AssetFolder {
public:
    // Makes the folder, points the root at it and drops what Files and Resources had cached.
    void Use(const std::filesystem::path& dir) {
        const char* previous = std::getenv("SUNNYACRE_ASSET_DIR");
        previous_ = previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
        dir_ = dir;
        std::filesystem::create_directories(dir_);
        ::setenv("SUNNYACRE_ASSET_DIR", dir_.c_str(), 1);
        engine::Files::ResetForTests();
        engine::Resources::ResetForTests();
    }

    // The root from before Use(); none when there was none.
    void Restore() const {
        if (previous_) {
            ::setenv("SUNNYACRE_ASSET_DIR", previous_->c_str(), 1);
        } else {
            ::unsetenv("SUNNYACRE_ASSET_DIR");
        }
    }

    // Writes <folder>/<relativePath> byte for byte, making folders as needed.
    void Write(const std::string& relativePath, std::string_view bytes) const {
        const auto path = dir_ / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::optional<std::string> previous_;
};

}  // namespace engine::testing
