#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

// Shared by the fuzz targets: a failed property stops the run at once (the fuzzer keeps the
// input), and a private player data folder for targets that go through files.
namespace fuzz {

inline void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// Created once per process and used as the player data folder and the asset root.
inline const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "sunnyacre-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        const std::filesystem::path root = pattern;
        std::filesystem::create_directories(root / "player");
        std::filesystem::create_directories(root / "assets");
        ::setenv("SUNNYACRE_DATA_DIR", (root / "player").c_str(), 1);
        ::setenv("SUNNYACRE_ASSET_DIR", (root / "assets").c_str(), 1);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Folder(), ignored);
        });
        return root;
    }();
    return folder;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
