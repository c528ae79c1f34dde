/*
 * Keeps one process-wide table from "$type" names to factories and builds data assets from JSON
 * documents with it. Register wraps a type in a factory and passes it to RegisterFactory; Create
 * checks the document, looks its "$type" up and runs the factory found. One mutex guards the
 * table, and it is released before a factory runs or an error is logged.
 */
#include "engine/storage/AssetTypes.h"

#include <map>
#include <mutex>
#include <typeindex>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"

namespace engine {
namespace {

// The type is kept beside the factory so that RegisterFactory can tell a repeat from a clash and
// NameOf can search by type.
struct Entry {
    std::type_index type;
    AssetTypes::Factory factory;
    bool builtIn;
};

struct State {
    std::mutex mutex;
    std::map<std::string, Entry, std::less<>> byName;
    // Registrations before the first reset are the program's own; later ones are a test's.
    bool resetOnce = false;
};

State& S() {
    static State s;
    return s;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::AssetTypes>(),
                               [] { AssetTypes::ResetForTests(); }};

}  // namespace

void AssetTypes::RegisterFactory(std::string typeName, const std::type_info* type, Factory factory) {
    std::string error;
    {
        std::lock_guard lock(S().mutex);
        auto it = S().byName.find(typeName);
        if (it == S().byName.end()) {
            S().byName.emplace(std::move(typeName),
                               Entry{std::type_index(*type), std::move(factory), !S().resetOnce});
            return;
        }
        if (it->second.type == std::type_index(*type)) return;  // the same type again is harmless
        error = "AssetTypes: \"" + typeName + "\" is already registered for another type; keeping the first";
    }
    // Logged after the lock is released: the mutex is not recursive, so a log listener that called
    // back into this class would block.
    Debug::LogError(error);
}

bool AssetTypes::IsRegistered(std::string_view typeName) {
    std::lock_guard lock(S().mutex);
    return S().byName.find(typeName) != S().byName.end();
}

std::string AssetTypes::NameOf(const ScriptableObject& asset) {
    std::lock_guard lock(S().mutex);
    const std::type_index type(typeid(asset));
    // A type registered under two names, say "Tree" and "Plant", answers "Plant", the first in the
    // map's order.
    for (const auto& [name, entry] : S().byName)
        if (entry.type == type) return name;
    return {};
}

std::shared_ptr<ScriptableObject> AssetTypes::Create(const nlohmann::ordered_json& document) {
    if (!document.is_object()) throw ArgumentException("AssetTypes: an asset is a JSON object");
    auto it = document.find("$type");
    if (it == document.end()) throw ArgumentException("AssetTypes: the asset has no \"$type\"");
    if (!it->is_string()) throw ArgumentException("AssetTypes: \"$type\" is not a string");
    const auto& typeName = it->get_ref<const std::string&>();
    Factory factory;
    {
        std::lock_guard lock(S().mutex);
        auto entry = S().byName.find(typeName);
        if (entry == S().byName.end())
            throw ArgumentException("AssetTypes: unknown \"$type\" \"" + typeName + "\"");
        // Copied, because a reset may erase the entry as soon as the lock is gone.
        factory = entry->second.factory;
    }
    // Outside the lock: reading fields may build nested assets of registered types.
    return factory(document);
}

void AssetTypes::ResetForTests() {
    std::lock_guard lock(S().mutex);
    // From here on RegisterFactory marks new entries as not built in, so the next reset drops
    // them.
    S().resetOnce = true;
    for (auto it = S().byName.begin(); it != S().byName.end();) {
        if (it->second.builtIn) {
            ++it;
        } else {
            it = S().byName.erase(it);
        }
    }
}

}  // namespace engine
