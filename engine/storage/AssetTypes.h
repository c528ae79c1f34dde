#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/JsonUtility.h"
#include "engine/storage/ScriptableObject.h"

// Factories of the concrete data-asset types, by the name their assets carry in "$type":
//
//     struct TreeData : HarvestableData { ... };
//     ENGINE_RECORD_DERIVED(TreeData, HarvestableData, ...)
//     engine::AssetTypes::Register<TreeData>("TreeData");   // in the program's start-up list
//
// Types registered while the program starts (before the first test reset) stay registered;
// those a test registers are removed by the reset. The program's own kinds are listed in its
// start-up (engine::RegisterModules, the game's GameModules), not in static initialisers.
namespace engine {

class AssetTypes {
public:
    using Factory = std::function<std::shared_ptr<ScriptableObject>(const nlohmann::ordered_json&)>;

    template <class Derived>
    static void Register(std::string typeName) {
        static_assert(std::is_base_of_v<ScriptableObject, Derived>,
                      "a polymorphic asset type derives from engine::ScriptableObject");
        static_assert(json_detail::Record<Derived>, "list the asset's fields with ENGINE_RECORD_DERIVED");
        static_assert(!std::is_abstract_v<Derived>, "only concrete asset types are built");
        RegisterFactory(std::move(typeName), &typeid(Derived), [](const nlohmann::ordered_json& doc) {
            auto asset = std::make_shared<Derived>();
            JsonUtility::FromJsonValue(doc, *asset);
            return std::shared_ptr<ScriptableObject>(std::move(asset));
        });
    }

    template <class Derived>
    struct Registrar {
        explicit Registrar(std::string typeName) { Register<Derived>(std::move(typeName)); }
    };

    static bool IsRegistered(std::string_view typeName);
    // The registered name of the object's concrete type, empty when it has none.
    static std::string NameOf(const ScriptableObject& asset);

    // Builds the type named by the document's "$type" and reads its fields. An ArgumentException
    // when "$type" is missing, not a string or not registered, or a field does not read.
    static std::shared_ptr<ScriptableObject> Create(const nlohmann::ordered_json& document);

    static void ResetForTests();

private:
    // A second registration of a name with another type is an error and keeps the first.
    static void RegisterFactory(std::string typeName, const std::type_info* type, Factory factory);
};

}  // namespace engine
