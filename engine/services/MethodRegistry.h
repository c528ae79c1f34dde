#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/TypeName.h"

// What the game would otherwise learn by reflection over its own code: classes registered with
// their ancestors, attributes and static functions, each function with its parameters' types
// and names and a way to call it with an argument list. Only registered functions can be called,
// and a call whose arguments do not match the parameters in number and type calls nothing.
namespace engine::services {

// The runtime's full and simple type names for the parameter types the game's tools take.
template <class T>
struct ReflectedTypeName {
    static std::string Full() { return engine::TypeName<T>(); }
    static std::string Simple() { return engine::TypeName<T>(); }
};
#define ENGINE_REFLECTED_TYPE(Type, FullName, SimpleName)  \
    template <>                                            \
    struct ReflectedTypeName<Type> {                       \
        static std::string Full() { return FullName; }     \
        static std::string Simple() { return SimpleName; } \
    };
ENGINE_REFLECTED_TYPE(std::string, "System.String", "String")
ENGINE_REFLECTED_TYPE(bool, "System.Boolean", "Boolean")
ENGINE_REFLECTED_TYPE(float, "System.Single", "Single")
ENGINE_REFLECTED_TYPE(int32_t, "System.Int32", "Int32")
ENGINE_REFLECTED_TYPE(int64_t, "System.Int64", "Int64")
ENGINE_REFLECTED_TYPE(double, "System.Double", "Double")
ENGINE_REFLECTED_TYPE(engine::DateTime, "System.DateTime", "DateTime")
#undef ENGINE_REFLECTED_TYPE

struct ReflectedParameter {
    std::string fullTypeName;
    std::string typeName;
    std::string name;
    std::type_index type = typeid(void);
};

struct ReflectedMethod {
    std::string name;
    bool isPublic = true;
    bool isStatic = true;
    std::vector<ReflectedParameter> parameters;
    std::vector<std::any> attributes;
    // Receives arguments already checked against `parameters`.
    std::function<void(const std::vector<std::any>&)> call;

    // The first attribute of type A (or derived, when A is listed as such); null when none.
    template <class A>
    const A* Attribute() const {
        for (const auto& attribute : attributes)
            if (const A* found = std::any_cast<A>(&attribute)) return found;
        return nullptr;
    }
};

struct ReflectedClass {
    std::string fullName;  // "Namespace.Name"
    std::string name;      // the simple name
    // Full names of every ancestor, nearest first.
    std::vector<std::string> bases;
    bool isAbstract = false;
    std::vector<std::any> attributes;
    // The class's own functions, in declaration order (inherited ones belong to their class).
    std::vector<ReflectedMethod> methods;

    bool DerivesFrom(std::string_view baseFullName) const {
        for (const auto& base : bases)
            if (base == baseFullName) return true;
        return false;
    }
    template <class A>
    const A* Attribute() const {
        for (const auto& attribute : attributes)
            if (const A* found = std::any_cast<A>(&attribute)) return found;
        return nullptr;
    }
};

class MethodRegistry {
public:
    // Appends the class (load order); a class of the same full name is replaced in place.
    static void Register(ReflectedClass reflectedClass);
    static const std::vector<ReflectedClass>& Classes();
    static const ReflectedClass* Find(std::string_view fullName);

    // Calls the function when the arguments fit its parameters exactly; otherwise calls nothing,
    // puts the reason in `error` and answers false. An exception of the function itself is
    // caught, reported the same way, and answered false.
    static bool Invoke(const ReflectedMethod& method, const std::vector<std::any>& arguments,
                       std::string* error);

    // A public static function, its parameter types taken from the function itself.
    template <class... Args>
    static ReflectedMethod Static(std::string name, void (*function)(Args...),
                                  std::vector<std::string> parameterNames, std::vector<std::any> attributes) {
        ReflectedMethod method;
        method.name = std::move(name);
        method.attributes = std::move(attributes);
        size_t index = 0;
        (method.parameters.push_back(ReflectedParameter{
             ReflectedTypeName<std::decay_t<Args>>::Full(), ReflectedTypeName<std::decay_t<Args>>::Simple(),
             index < parameterNames.size() ? parameterNames[index++] : "", typeid(std::decay_t<Args>)}),
         ...);
        method.call = [function](const std::vector<std::any>& arguments) {
            CallWith(function, arguments, std::index_sequence_for<Args...>{});
        };
        return method;
    }

    static void Reset();

private:
    template <class... Args, size_t... I>
    static void CallWith(void (*function)(Args...), const std::vector<std::any>& arguments,
                         std::index_sequence<I...>) {
        function(std::any_cast<const std::decay_t<Args>&>(arguments[I])...);
    }
};

}  // namespace engine::services
