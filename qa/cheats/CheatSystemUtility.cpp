/*
 * Finds cheat classes and their functions in the method registry by GUID and runs them. The
 * invoker's listing walks the classes and then their methods, and a chosen entry is turned into an
 * invoke record that carries GUIDs and arguments rather than pointers. Invoke therefore resolves
 * class and method afresh before it hands the arguments to the registry. Each walk over the
 * classes goes through GetAllCheatClasses, which registers the shipped cheats first, so callers
 * need no setup of their own.
 */
#include "qa/cheats/CheatSystemUtility.h"

#include <exception>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"
#include "qa/cheats/DuvorovudorevaCheats.h"

namespace DuvorOvudoreva::Cheats {

using engine::services::MethodRegistry;

namespace {

bool SameGuid(const std::string& a, const std::string& b) {
    return engine::text::ToLowerInvariant(a) == engine::text::ToLowerInvariant(b);
}

// Compares exact full type names. Only the invoker's listing applies this test; Invoke does not
// repeat it.
bool AcceptedType(const std::string& fullName) {
    return fullName == "System.String" || fullName == "System.Boolean" || fullName == "System.Single" ||
           fullName == "System.Int32" || fullName == "System.Double" || fullName == "System.DateTime";
}

}  // namespace

void CheatSystemUtility::EnsureShippedCheats() {
    // The base definition doubles as the mark that registration is done. If the registry no longer
    // holds it, the next call registers all three classes again.
    if (MethodRegistry::Find(kCheatDefinitionName) != nullptr) return;
    engine::services::ReflectedClass base;
    base.fullName = kCheatDefinitionName;
    base.name = "CheatDefinition";
    MethodRegistry::Register(std::move(base));
    MethodRegistry::Register(DuvorovudorevaCheats::Reflect());
    MethodRegistry::Register(Tests::TestCheatsDefinition::Reflect());
}

void CheatSystemUtility::RegisterCheatClass(Class cheatClass) {
    EnsureShippedCheats();
    MethodRegistry::Register(std::move(cheatClass));
}

std::vector<const CheatSystemUtility::Class*> CheatSystemUtility::GetAllCheatClasses() {
    EnsureShippedCheats();
    // Holds addresses of the registry's own entries, not copies, so the result must not be used
    // after those entries are gone.
    std::vector<const Class*> classes;
    for (const auto& held : MethodRegistry::Classes())
        if (held.DerivesFrom(kCheatDefinitionName) && !held.isAbstract) classes.push_back(&held);
    return classes;
}

std::vector<const CheatSystemUtility::Method*> CheatSystemUtility::GetAllCheatMethods(
    const Class& cheatClass) {
    // The pointers lead into cheatClass.methods; the class has to outlive the returned list.
    std::vector<const Method*> methods;
    for (const auto& method : cheatClass.methods)
        if (method.isPublic && method.isStatic && method.Attribute<CheatMethodAttribute>() != nullptr)
            methods.push_back(&method);
    return methods;
}

const CheatClassAttribute* CheatSystemUtility::GetAttributteFromClass(const Class& cheatClass) {
    return cheatClass.Attribute<CheatClassAttribute>();
}

const CheatMethodAttribute* CheatSystemUtility::GetAttributteFromMethod(const Method& method) {
    return method.Attribute<CheatMethodAttribute>();
}

const CheatSystemUtility::Class* CheatSystemUtility::GetClassByGuid(const std::string& guid,
                                                                    const CheatClassAttribute** attribute) {
    // Cleared before the search, so a miss leaves the caller with null and not with a value from
    // an earlier call.
    if (attribute) *attribute = nullptr;
    for (const Class* cheatClass : GetAllCheatClasses()) {
        const CheatClassAttribute* found = GetAttributteFromClass(*cheatClass);
        // A class without the attribute has no GUID and is passed over. If two classes share a
        // GUID, the one registered first wins.
        if (found != nullptr && SameGuid(found->guid, guid)) {
            if (attribute) *attribute = found;
            return cheatClass;
        }
    }
    return nullptr;
}

const CheatSystemUtility::Method* CheatSystemUtility::GetMethodInfoByGuid(
    const Class& classType, const std::string& guid, const CheatMethodAttribute** attribute) {
    if (attribute) *attribute = nullptr;
    for (const Method* method : GetAllCheatMethods(classType)) {
        const CheatMethodAttribute* found = GetAttributteFromMethod(*method);
        // Needs no null check, because GetAllCheatMethods returns only methods that carry the
        // attribute.
        if (SameGuid(found->guid, guid)) {
            if (attribute) *attribute = found;
            return method;
        }
    }
    return nullptr;
}

std::vector<CheatMethodInfo> CheatMethodInvoker::GetAllCheatMethods() {
    std::vector<CheatMethodInfo> listing;
    for (const auto* cheatClass : CheatSystemUtility::GetAllCheatClasses()) {
        const CheatClassAttribute* classAttribute = CheatSystemUtility::GetAttributteFromClass(*cheatClass);
        // Such a class could be listed but never found again by GUID, so it is left out.
        if (classAttribute == nullptr) continue;
        for (const auto* method : CheatSystemUtility::GetAllCheatMethods(*cheatClass)) {
            // One unaccepted parameter drops the whole method: (System.Int32, System.Int64) goes
            // true, then false. A method without parameters stays accepted.
            bool accepted = true;
            for (const auto& parameter : method->parameters)
                accepted = accepted && AcceptedType(parameter.fullTypeName);
            if (!accepted) continue;
            const CheatMethodAttribute* attribute = CheatSystemUtility::GetAttributteFromMethod(*method);
            // Internal cheats are listed too, with the flag passed along for the caller to filter
            // on.
            listing.emplace_back(*cheatClass, *classAttribute, *method, *attribute, attribute->isInternal);
        }
    }
    return listing;
}

CheatMethodInvokeInfo CheatMethodInvoker::GetInvokeInfo(const CheatMethodInfo& methodInfo,
                                                        const std::vector<std::any>& parameterObjects) {
    // Checks neither the number nor the types of the arguments; a mismatch shows only in Invoke.
    return CheatMethodInvokeInfo(methodInfo.classGUID, methodInfo.methodGUID, parameterObjects);
}

bool CheatMethodInvoker::Invoke(const CheatMethodInvokeInfo& info) {
    const auto* cheatClass = CheatSystemUtility::GetClassByGuid(info.classGUID);
    // An unknown class or method returns false without a log entry, unlike a failed call below.
    if (cheatClass == nullptr) return false;
    const auto* method = CheatSystemUtility::GetMethodInfoByGuid(*cheatClass, info.methodGUID);
    if (method == nullptr) return false;
    std::string error;
    if (!MethodRegistry::Invoke(*method, info.GetArgumentObjects(), &error)) {
        engine::Debug::LogError("The cheat " + cheatClass->name + "." + method->name +
                                " did not run: " + error);
        return false;
    }
    return true;
}

}  // namespace DuvorOvudoreva::Cheats
