#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The game's settings: data/settings.json (the shipped defaults, from the asset root) with the
// player data folder's settings.json laid over it, object by object. Values are addressed by a
// dotted path ("http.localisationHost"). Settings hold hosts, keys and tokens, so nothing here
// ever logs a value: messages name the path only. A file that is no JSON object, or that gives
// one key twice in an object, is ignored with an error (the other file still counts). Loaded on
// first use; safe from any thread.
namespace engine {

class Settings {
public:
    // The value at the path converted to T, or the default when the path is absent or the value
    // is of another kind (the latter logged as a warning, by path).
    template <typename T>
    static T Get(std::string_view path, T defaultValue) {
        nlohmann::json value;
        if (!Find(path, value)) return defaultValue;
        try {
            return value.get<T>();
        } catch (const nlohmann::json::exception&) {
            WarnWrongKind(path);
            return defaultValue;
        }
    }
    static std::string Get(std::string_view path, const char* defaultValue) {
        return Get<std::string>(path, std::string(defaultValue));
    }
    static std::string GetString(std::string_view path, std::string_view defaultValue) {
        return Get<std::string>(path, std::string(defaultValue));
    }

    static bool Has(std::string_view path);
    // The merged document.
    static nlohmann::json Document();

    // Replaces one value for this run only (never written), e.g. a test's loopback port.
    // Intermediate objects are created; a non-object on the way is replaced by one.
    static void Set(std::string_view path, nlohmann::json value);

    // Forgets the loaded settings and run-only values; the next use reads the files again.
    static void ResetForTests();

private:
    static bool Find(std::string_view path, nlohmann::json& out);
    static void WarnWrongKind(std::string_view path);
};

}  // namespace engine
