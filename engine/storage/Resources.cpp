/*
 * Turns checked asset paths into shared objects through one process-wide state, a cache and a
 * template table behind a single mutex. A load looks in the cache, reads and parses the file with
 * the lock released, then offers the result to the cache, which settles races between threads.
 * Templates skip both file and cache: they are copied out of their table on each request. Missing
 * files give null quietly, while read and parse failures are logged here, so callers see null for
 * both.
 */
#include "engine/storage/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/storage/Files.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// A registered template; builtIn is true when it was registered before the first reset, and such
// entries survive every ResetForTests.
struct TemplateEntry {
    Template original;
    bool builtIn;
};

struct State {
    std::mutex mutex;
    // The type is part of the key, so one path can hold a text asset and a data record side by
    // side. Each void pointer must be cast back to the type it was stored from.
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>, std::less<>> cache;
    std::map<std::string, TemplateEntry, std::less<>> templates;
    // Registrations before the first reset are the program's own; later ones are a test's.
    bool resetOnce = false;
};

// Built on first use, so a registration made during static initialisation in another source file
// finds the state ready.
State& S() {
    static State s;
    return s;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::Resources>(),
                               [] { Resources::ResetForTests(); }};

std::pair<std::string, std::type_index> Key(std::string_view path, std::type_index type) {
    return {std::string(path), type};
}

fs::path FileOf(std::string_view path, std::string_view extension) {
    fs::path file = fs::path(Files::AssetRoot()) / std::string(path);
    // Appending keeps any dot already in the name, where replace_extension would cut the name at
    // its last dot.
    file += std::string(extension);
    return file;
}

}  // namespace

// Checks the path part by part: for "Items/Carrot" the slash is at 5, so "Items" is tested, then
// start becomes 6 and "Carrot" is tested as the last part.
bool Resources::IsValidPath(std::string_view path) {
    if (path.empty()) return false;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        if (!Files::IsPlainName(path.substr(start, slash == std::string_view::npos ? slash : slash - start)))
            return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

bool Resources::CheckPath(std::string_view path) {
    if (IsValidPath(path)) return true;
    Debug::LogError("Resources: refused the asset path \"" + std::string(path) +
                    "\" (a relative path of plain names is expected)");
    return false;
}

std::string Resources::AssetName(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::shared_ptr<void> Resources::Find(std::string_view path, std::type_index type) {
    std::lock_guard lock(S().mutex);
    auto it = S().cache.find(Key(path, type));
    return it == S().cache.end() ? nullptr : it->second;
}

std::shared_ptr<void> Resources::Store(std::string_view path, std::type_index type,
                                       std::shared_ptr<void> asset) {
    std::lock_guard lock(S().mutex);
    // emplace leaves an existing entry alone, so the answer may differ from the object passed in;
    // callers must go on with the returned one.
    auto [it, inserted] = S().cache.emplace(Key(path, type), std::move(asset));
    return it->second;
}

std::optional<nlohmann::ordered_json> Resources::ReadDocument(std::string_view path) {
    const fs::path file = FileOf(path, ".json");
    std::optional<std::string> text;
    try {
        text = Files::ReadAllText(file);
    } catch (const IOException& e) {
        LogDamaged(path, e.what());
        return std::nullopt;
    }
    if (!text) return std::nullopt;
    try {
        return JsonUtility::Parse(*text);
    } catch (const ArgumentException& e) {
        LogDamaged(path, e.what());
        return std::nullopt;
    }
}

void Resources::LogDamaged(std::string_view path, std::string_view why) {
    Debug::LogError("Resources: the asset \"" + std::string(path) + "\" is damaged: " + std::string(why));
}

void Resources::LogWrongType(std::string_view path, const ScriptableObject& asset) {
    std::string type = AssetTypes::NameOf(asset);
    Debug::LogError("Resources: the asset \"" + std::string(path) + "\" is " +
                    (type.empty() ? std::string("of another type") : "a " + type) +
                    ", not of the type asked for");
}

// Data records are cached under ScriptableObject rather than the requested type. Without a
// "$type", the first successful load therefore fixes the concrete type for later callers of that
// path, until the entry is dropped.
std::shared_ptr<ScriptableObject> Resources::LoadScriptable(
    std::string_view path,
    const std::function<std::shared_ptr<ScriptableObject>(const nlohmann::ordered_json&)>& direct) {
    const std::type_index key(typeid(ScriptableObject));
    if (auto hit = Find(path, key)) return std::static_pointer_cast<ScriptableObject>(hit);
    auto document = ReadDocument(path);
    if (!document) return nullptr;
    std::shared_ptr<ScriptableObject> asset;
    // Covers both ways of building, so an ArgumentException from either is logged with the path
    // and nothing is cached.
    try {
        if (document->is_object() && document->contains("$type")) {
            asset = AssetTypes::Create(*document);
        } else {
            asset = direct(*document);
            if (!asset) {
                LogDamaged(path, "it has no \"$type\" to say which kind of asset it is");
                return nullptr;
            }
        }
    } catch (const ArgumentException& e) {
        LogDamaged(path, e.what());
        return nullptr;
    }
    // Named before it is stored, because other threads can get the object as soon as it is in the
    // cache.
    asset->SetName(AssetName(path));
    return std::static_pointer_cast<ScriptableObject>(Store(path, key, std::move(asset)));
}

std::vector<std::string> Resources::ListAssets(std::string_view folder,
                                               const std::vector<std::string>& extensions) {
    if (!folder.empty() && !CheckPath(folder)) return {};
    const fs::path dir = fs::path(Files::AssetRoot()) / std::string(folder);
    std::set<std::string> stems;  // ordinal order, one entry per asset whatever its extension
    try {
        // Cuts the extension off by length: "Carrot.json" has 11 characters, less 5 leaves
        // "Carrot". A read failure ends the scan but keeps the stems found so far.
        for (const auto& extension : extensions)
            for (const auto& name : Files::ListFiles(dir, extension))
                stems.insert(name.substr(0, name.size() - extension.size()));
    } catch (const IOException& e) {
        Debug::LogError(std::string("Resources: ") + e.what());
    }
    std::vector<std::string> paths;
    for (const auto& stem : stems) {
        // A file named ".json" has no asset name.
        if (!Files::IsPlainName(stem)) continue;
        paths.push_back(folder.empty() ? stem : std::string(folder) + "/" + stem);
    }
    return paths;
}

void Resources::UnloadUnusedAssets() {
    // Declared before the lock so it is destroyed after the unlock; an asset's destructor that
    // called back into Resources would otherwise block on the held mutex.
    std::vector<std::shared_ptr<void>> dropped;  // destroyed outside the lock
    std::lock_guard lock(S().mutex);
    for (auto it = S().cache.begin(); it != S().cache.end();) {
        // A count of 1 means only the cache holds it. An asset also held by another cached asset
        // counts 2 here, so it can go only in a later call, once its holder is destroyed.
        if (it->second.use_count() == 1) {
            dropped.push_back(std::move(it->second));
            it = S().cache.erase(it);
        } else {
            ++it;
        }
    }
}

void Resources::RegisterTemplate(std::string_view path, TemplateBuilder builder) {
    if (!IsValidPath(path))
        throw ArgumentException("Resources: bad template path \"" + std::string(path) + "\"");
    if (!builder) throw ArgumentNullException("Resources: a template needs a builder");
    std::lock_guard lock(S().mutex);
    S().templates.insert_or_assign(
        std::string(path), TemplateEntry{Template(AssetName(path), std::move(builder)), !S().resetOnce});
}

// Answers a copy made under the lock, so a later registration can replace the entry without
// touching it; an unknown path gives an empty Template.
Template Resources::FindTemplate(std::string_view path) {
    std::lock_guard lock(S().mutex);
    auto it = S().templates.find(path);
    return it == S().templates.end() ? Template{} : it->second.original;
}

void Resources::ResetForTests() {
    // Outlives the lock for the same reason as in UnloadUnusedAssets. Assets still held elsewhere
    // stay alive, but the next load builds new ones.
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>, std::less<>> dropped;
    std::lock_guard lock(S().mutex);
    S().resetOnce = true;
    dropped.swap(S().cache);
    for (auto it = S().templates.begin(); it != S().templates.end();) {
        if (it->second.builtIn) {
            ++it;
        } else {
            it = S().templates.erase(it);
        }
    }
}

std::shared_ptr<TextAsset> AssetLoader<TextAsset>::Load(const std::string& path) {
    // The first extension with a file wins: with both "Notes.txt" and "Notes.json" present, the
    // .txt is read. A file that fails to read ends the search instead of falling through to the
    // next extension.
    for (const auto& extension : Extensions()) {
        try {
            if (auto text = Files::ReadAllText(FileOf(path, extension)))
                return std::make_shared<TextAsset>(Resources::AssetName(path), std::move(*text));
        } catch (const IOException& e) {
            Resources::LogDamaged(path, e.what());
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace engine

namespace engine {

std::shared_ptr<Template> AssetLoader<Template>::Load(const std::string& path) {
    Template found = Resources::FindTemplate(path);
    if (!found) return nullptr;
    return std::make_shared<Template>(std::move(found));
}

}  // namespace engine
