#pragma once

#include <string>
#include <vector>

#include "engine/services/MethodRegistry.h"
#include "qa/cheats/CheatDefinition.h"

namespace DuvorOvudoreva::Cheats {

// Finds cheat classes and functions in the method registry (the game's stand-in for
// reflection). The shipped cheats are registered at the first look-up.
class CheatSystemUtility {
public:
    using Class = engine::services::ReflectedClass;
    using Method = engine::services::ReflectedMethod;

    // Concrete classes derived from CheatDefinition, in registration order.
    static std::vector<const Class*> GetAllCheatClasses();
    // The class's own public static functions that carry a CheatMethodAttribute.
    static std::vector<const Method*> GetAllCheatMethods(const Class& cheatClass);
    static const CheatClassAttribute* GetAttributteFromClass(const Class& cheatClass);
    static const CheatMethodAttribute* GetAttributteFromMethod(const Method& method);
    // GUIDs compare lower-cased; null when nothing matches.
    static const Class* GetClassByGuid(const std::string& guid,
                                       const CheatClassAttribute** attribute = nullptr);
    static const Method* GetMethodInfoByGuid(const Class& classType, const std::string& guid,
                                             const CheatMethodAttribute** attribute = nullptr);

    // Registers a cheat class after the shipped ones (tests, debug builds).
    static void RegisterCheatClass(Class cheatClass);
    static void EnsureShippedCheats();
};

class CheatMethodInvoker {
public:
    static std::vector<CheatMethodInfo> GetAllCheatMethods();
    static CheatMethodInvokeInfo GetInvokeInfo(const CheatMethodInfo& methodInfo,
                                               const std::vector<std::any>& parameterObjects);
    // Runs the function; an unknown GUID does nothing. Arguments that do not parse or do not fit
    // call nothing and log an error; an error of the cheat itself is logged. True when it ran.
    static bool Invoke(const CheatMethodInvokeInfo& methodInvokeInfo);
};

}  // namespace DuvorOvudoreva::Cheats
