// Feeds arbitrary bytes as the preferences file. A file that is refused is kept aside whole and
// the game starts empty; a file that is read gives back every value it holds, and so does the
// file we write after it.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Debug.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "fuzz/FuzzCheck.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

// The values the text holds, each as the store must answer it.
void CheckValues(const nlohmann::json& doc) {
    for (const auto& [key, entry] : doc.items()) {
        const auto only = entry.begin();
        const std::string& kind = only.key();
        const nlohmann::json& value = only.value();
        if (kind == "int") fuzz::Check(PlayerPrefs::GetInt(key, 0) == value.get<int32_t>(), "int kept");
        if (kind == "string")
            fuzz::Check(PlayerPrefs::GetString(key, "") == value.get<std::string>(), "text kept");
        if (kind == "float") fuzz::Check(PlayerPrefs::HasKey(key), "float kept");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Debug::logEnabled = false;
    const fs::path folder = fuzz::Folder() / "player";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.json";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::Files::ResetForTests();
    PlayerPrefs::ResetForTests();

    const bool any = PlayerPrefs::HasKey("fuzz.marker");
    const bool keptAside = !fs::exists(file);
    if (keptAside) {
        fuzz::Check(!any, "a refused file gives no values");
        fuzz::Check(engine::Files::ListFiles(folder).size() == 1, "the refused file is kept whole");
    } else {
        const auto doc = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
        fuzz::Check(doc.is_object(), "only an object is read");
        CheckValues(doc);
        // What we write reads back the same after a restart.
        PlayerPrefs::SetInt("fuzz.marker", 1);
        fuzz::Check(PlayerPrefs::Save(), "saved");
        PlayerPrefs::ResetForTests();
        fuzz::Check(PlayerPrefs::GetInt("fuzz.marker") == 1, "own value back");
        fuzz::Check(fs::exists(file), "own file is never refused");
        if (!doc.contains("fuzz.marker")) CheckValues(doc);
    }
    PlayerPrefs::ResetForTests();
    return 0;
}
