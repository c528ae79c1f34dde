#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/base/JsonUtility.h"
#include "engine/services/MethodRegistry.h"

namespace DuvorOvudoreva::Cheats {

struct CheatClassAttribute;
struct CheatMethodAttribute;

// The listing entry of one cheat, for the method runner.
class CheatMethodInfo {
public:
    struct ParameterInfo {
        std::string internalType;
        std::string type;
        std::string name;
        const std::string& InternalType() const { return internalType; }
        const std::string& Type() const { return type; }
        const std::string& Name() const { return name; }
    };

    CheatMethodInfo() = default;
    CheatMethodInfo(const engine::services::ReflectedClass& classType,
                    const CheatClassAttribute& classAttribute,
                    const engine::services::ReflectedMethod& method,
                    const CheatMethodAttribute& methodAttribute, bool isInternal);
    // Looks both up; throws engine::ArgumentException naming what was not found.
    CheatMethodInfo(const std::string& classGuid, const std::string& methodGuid, bool isInternal);

    const std::string& ClassGUID() const { return classGUID; }
    const std::string& ClassName() const { return className; }
    const std::string& ClassDescription() const { return classDescription; }
    const std::string& MethodGUID() const { return methodGUID; }
    const std::string& MethodName() const { return methodName; }
    const std::string& MethodDescription() const { return methodDescription; }
    const std::vector<ParameterInfo>& Parameters() const { return parameters; }

    std::string classGUID;
    std::string className;
    std::string classDescription;
    std::string methodGUID;
    std::string methodName;
    std::string methodDescription;
    bool isInternal = false;
    std::vector<ParameterInfo> parameters;

private:
    void Initialize(const engine::services::ReflectedClass& classType,
                    const CheatClassAttribute& classAttribute,
                    const engine::services::ReflectedMethod& method,
                    const CheatMethodAttribute& methodAttribute, bool internal);
};

// One invocation, as the method runner builds it and the QA server sends it.
class CheatMethodInvokeInfo {
public:
    struct ParameterInfo {
        std::string type;
        std::string value;
    };

    CheatMethodInvokeInfo() = default;
    // Each argument must hold one of the six accepted types; an empty one is written as an
    // empty System.String.
    CheatMethodInvokeInfo(std::string classGuid, std::string methodGuid,
                          const std::vector<std::any>& arguments);

    const std::string& ClassGUID() const { return classGUID; }
    const std::string& MethodGUID() const { return methodGUID; }
    const std::vector<ParameterInfo>& Parameters() const { return parameters; }

    // The arguments parsed back by type; an argument that does not parse, or of another type,
    // is empty.
    std::vector<std::any> GetArgumentObjects() const;
    const engine::services::ReflectedClass* GetClassType() const;

    static std::any ParseArgument(const ParameterInfo& parameter);
    static ParameterInfo WriteArgument(const std::any& argument);

    std::string classGUID;
    std::string methodGUID;
    std::vector<ParameterInfo> parameters;
};

ENGINE_RECORD(CheatMethodInfo::ParameterInfo, internalType, type, name)
ENGINE_RECORD(CheatMethodInfo, classGUID, className, classDescription, methodGUID, methodName,
              methodDescription, isInternal, parameters)
ENGINE_RECORD(CheatMethodInvokeInfo::ParameterInfo, type, value)
ENGINE_RECORD(CheatMethodInvokeInfo, classGUID, methodGUID, parameters)

namespace Tests {
struct ExportedCheatMethodsData {
    std::vector<CheatMethodInfo> methods;
};
struct ImportedCheatMethodsData {
    std::vector<CheatMethodInvokeInfo> methods;
};
ENGINE_RECORD(ExportedCheatMethodsData, methods)
ENGINE_RECORD(ImportedCheatMethodsData, methods)
}  // namespace Tests

}  // namespace DuvorOvudoreva::Cheats
