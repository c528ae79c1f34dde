#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/base/JsonUtility.h"
#include "engine/runtime/Template.h"
#include "engine/storage/AssetTypes.h"
#include "engine/storage/ScriptableObject.h"
#include "engine/storage/TextAsset.h"

// Authored assets by path, relative to the asset root and without extension:
// Resources::Load<LevelTable>("Levels/LevelTable") reads <asset root>/Levels/LevelTable.json.
// Each asset is read once and then shared: later loads of the same path answer the same object
// until UnloadUnusedAssets finds nobody holding it. A missing asset answers null without a
// message (callers say what is missing in their own words); a damaged one is logged as an error
// with its path and answers null. Paths must be relative and plain ("Items/Carrot"): anything
// else is refused with an error, since paths can come from saves and servers.
namespace engine {

// How a type of asset is read from its file. The default reads a JSON data record; other kinds
// (text files, templates, sprites) specialise it with the same two members, and may add
// `static constexpr bool kCached = false;` to be asked on every load.
template <class T>
struct AssetLoader {
    static constexpr bool kDataRecord = true;
    static std::vector<std::string> Extensions() { return {".json"}; }
    // Called with a checked path; answers null when there is no such asset.
    static std::shared_ptr<T> Load(const std::string& path);
};

template <>
struct AssetLoader<TextAsset> {
    static std::vector<std::string> Extensions() { return {".txt", ".json", ".csv", ".bytes"}; }
    static std::shared_ptr<TextAsset> Load(const std::string& path);
};

// Templates are code, registered by path; each load answers a copy sharing the builder.
template <>
struct AssetLoader<Template> {
    static constexpr bool kCached = false;
    static std::vector<std::string> Extensions() { return {}; }
    static std::shared_ptr<Template> Load(const std::string& path);
};

class Resources {
public:
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        if (!CheckPath(path)) return nullptr;
        if constexpr (std::is_base_of_v<ScriptableObject, T> && IsDataRecord<T>()) {
            // One instance per path whatever base it is asked through.
            auto asset = LoadScriptable(
                path, [](const nlohmann::ordered_json& document) { return ReadDirect<T>(document); });
            if (!asset) return nullptr;
            auto typed = std::dynamic_pointer_cast<T>(asset);
            if (!typed) LogWrongType(path, *asset);
            return typed;
        } else if constexpr (!IsCached<T>()) {
            return AssetLoader<T>::Load(std::string(path));
        } else {
            const std::type_index key(typeid(T));
            if (auto hit = Find(path, key)) return std::static_pointer_cast<T>(hit);
            auto loaded = AssetLoader<T>::Load(std::string(path));
            if (!loaded) return nullptr;
            return std::static_pointer_cast<T>(Store(path, key, loaded));
        }
    }

    // Every asset of the type directly in the folder ("" for the root), in ordinal order of file
    // name; damaged ones are logged and left out.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> assets;
        for (const auto& path : ListAssets(folder, AssetLoader<T>::Extensions()))
            if (auto asset = Load<T>(path)) assets.push_back(std::move(asset));
        return assets;
    }

    // Whether Load<T> compiles for the type: a data record, a polymorphic asset, or a kind with a
    // loader of its own.
    template <class T>
    static constexpr bool CanLoad() {
        return !IsDataRecord<T>() || json_detail::Record<T> || std::is_base_of_v<ScriptableObject, T>;
    }

    // A relative path of plain names separated by '/'.
    static bool IsValidPath(std::string_view path);

    // Forgets every asset that nobody else holds, so the next load reads the file again.
    static void UnloadUnusedAssets();

    // Object templates are builders registered by path ("Popups/AppExitPopup");
    // Load<engine::Template>(path) answers them, named after the path's last part, and
    // Object::Instantiate builds copies. A later registration of the same path replaces the
    // builder. A bad path or an empty builder is an ArgumentException.
    using TemplateBuilder = Template::Builder;
    static void RegisterTemplate(std::string_view path, TemplateBuilder builder);

    // Forgets every loaded asset and the templates registered after the program started.
    static void ResetForTests();

    // Internals used by the loaders; not for game code.
    static std::optional<nlohmann::ordered_json> ReadDocument(std::string_view path);
    static void LogDamaged(std::string_view path, std::string_view why);
    static std::string AssetName(std::string_view path);
    static Template FindTemplate(std::string_view path);

private:
    template <class T>
    static constexpr bool IsDataRecord() {
        if constexpr (requires { AssetLoader<T>::kDataRecord; }) {
            return AssetLoader<T>::kDataRecord;
        } else {
            return false;
        }
    }

    // Kinds whose loader is cheap and answers fresh objects (templates) opt out of the cache.
    template <class T>
    static constexpr bool IsCached() {
        if constexpr (requires { AssetLoader<T>::kCached; }) {
            return AssetLoader<T>::kCached;
        } else {
            return true;
        }
    }

    template <class T>
    static std::shared_ptr<ScriptableObject> ReadDirect(const nlohmann::ordered_json& document) {
        if constexpr (!std::is_abstract_v<T> && json_detail::Record<T>) {
            auto asset = std::make_shared<T>();
            JsonUtility::FromJsonValue(document, *asset);
            return asset;
        } else {
            (void)document;
            return nullptr;  // an abstract base: only "$type" can say what to build
        }
    }

    static bool CheckPath(std::string_view path);
    static std::shared_ptr<void> Find(std::string_view path, std::type_index type);
    // Keeps the first stored object when two loads of the same asset race, and answers it.
    static std::shared_ptr<void> Store(std::string_view path, std::type_index type,
                                       std::shared_ptr<void> asset);
    static std::shared_ptr<ScriptableObject> LoadScriptable(
        std::string_view path,
        const std::function<std::shared_ptr<ScriptableObject>(const nlohmann::ordered_json&)>& direct);
    static void LogWrongType(std::string_view path, const ScriptableObject& asset);
    static std::vector<std::string> ListAssets(std::string_view folder,
                                               const std::vector<std::string>& extensions);
};

template <class T>
std::shared_ptr<T> AssetLoader<T>::Load(const std::string& path) {
    static_assert(json_detail::Record<T>,
                  "a data asset lists its fields with ENGINE_RECORD, or its kind specialises AssetLoader");
    auto document = Resources::ReadDocument(path);
    if (!document) return nullptr;
    try {
        auto asset = std::make_shared<T>();
        JsonUtility::FromJsonValue(*document, *asset);
        return asset;
    } catch (const ArgumentException& e) {
        Resources::LogDamaged(path, e.what());
        return nullptr;
    }
}

}  // namespace engine
