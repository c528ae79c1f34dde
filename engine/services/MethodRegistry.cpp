/*
 * Holds a list of reflected classes, one per full name, and calls their methods with type-erased
 * arguments after checking them. Classes register first; a caller then finds a class, picks one of
 * its methods and hands it to Invoke, which reports a problem as false plus an optional text.
 */
#include "engine/services/MethodRegistry.h"

#include <exception>

#include "engine/base/ResetRegistry.h"

namespace engine::services {

namespace {

std::vector<ReflectedClass>& Held() {
    static std::vector<ReflectedClass> classes;
    return classes;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::services::MethodRegistry>(),
                               [] { MethodRegistry::Reset(); }};

}  // namespace

void MethodRegistry::Register(ReflectedClass reflectedClass) {
    for (auto& held : Held()) {
        if (held.fullName == reflectedClass.fullName) {
            held = std::move(reflectedClass);
            return;
        }
    }
    Held().push_back(std::move(reflectedClass));
}

const std::vector<ReflectedClass>& MethodRegistry::Classes() { return Held(); }

// The pointer leads into the list itself: registering a new name may move the entries, and Reset
// destroys them, so look the class up again after either.
const ReflectedClass* MethodRegistry::Find(std::string_view fullName) {
    for (const auto& held : Held())
        if (held.fullName == fullName) return &held;
    return nullptr;
}

bool MethodRegistry::Invoke(const ReflectedMethod& method, const std::vector<std::any>& arguments,
                            std::string* error) {
    auto fail = [&](std::string reason) {
        if (error) *error = std::move(reason);
        return false;
    };
    if (!method.call) return fail(method.name + " cannot be called");
    if (arguments.size() != method.parameters.size())
        return fail(method.name + " takes " + std::to_string(method.parameters.size()) + " arguments, not " +
                    std::to_string(arguments.size()));
    for (size_t i = 0; i < arguments.size(); ++i) {
        // Types must match exactly, with no conversion: an int does not pass for a double
        // parameter. The message counts from 1, so index 0 is reported as argument 1.
        if (!arguments[i].has_value() || std::type_index(arguments[i].type()) != method.parameters[i].type)
            return fail(method.name + ": argument " + std::to_string(i + 1) + " is not of type " +
                        method.parameters[i].fullTypeName);
    }
    try {
        method.call(arguments);
    } catch (const std::exception& e) {
        return fail(method.name + " failed: " + e.what());
    }
    return true;
}

void MethodRegistry::Reset() { Held().clear(); }

}  // namespace engine::services
