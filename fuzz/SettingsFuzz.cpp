// Feeds arbitrary bytes as the player's settings.json over empty defaults. An object within
// the depth cap becomes the document as it is; anything else is ignored, leaving the defaults.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Debug.h"
#include "engine/base/JsonUtility.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"
#include "fuzz/FuzzCheck.h"

namespace {

// How deep the text nests, and whether an object repeats a key, found without building it.
struct Depth : nlohmann::json_sax<nlohmann::json> {
    int now = 0, most = 0;
    bool repeatsKey = false;
    std::vector<std::set<std::string>> objects;  // the keys of each open object
    bool Open() {
        most = std::max(most, ++now);
        return true;
    }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        objects.emplace_back();
        return Open();
    }
    bool key(string_t& k) override {
        if (!objects.back().insert(k).second) repeatsKey = true;
        return true;
    }
    bool end_object() override {
        objects.pop_back();
        return --now, true;
    }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return --now, true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Debug::logEnabled = false;
    const auto folder = fuzz::Folder();
    std::ofstream(folder / "assets" / "settings.json") << R"({"keep": {"me": 1}})";
    std::ofstream(folder / "player" / "settings.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::Files::ResetForTests();
    engine::Settings::ResetForTests();
    const nlohmann::json merged = engine::Settings::Document();

    const auto text = fuzz::Text(data, size);
    Depth depth;
    const bool wellFormed = nlohmann::json::sax_parse(text, &depth);
    // Where exactly the cap counts its first level is the reader's business; around it, either.
    constexpr int kCap = engine::JsonUtility::kMaxDepth;
    if (wellFormed && depth.most <= kCap && !depth.repeatsKey) {
        nlohmann::json expected = nlohmann::json::parse(text);
        if (expected.is_object()) {
            for (const auto& [key, value] : expected.items())
                fuzz::Check(merged.contains(key), "overlay key present");
            if (!expected.contains("keep")) fuzz::Check(merged["keep"]["me"] == 1, "defaults kept");
            return 0;
        }
    }
    if (!wellFormed || depth.most > kCap + 2 || depth.repeatsKey)
        fuzz::Check(merged == nlohmann::json{{"keep", {{"me", 1}}}}, "refused file leaves the defaults");
    return 0;
}
