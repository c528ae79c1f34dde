/*
 * Fills the listing entries for cheats, turns cheat arguments into typed text and back, and reads
 * the QA server's reply. An entry is copied from the registry's class and method and their
 * attributes. An invocation stores its arguments through WriteArgument and gives them back through
 * ParseArgument, with the full type name linking the two. A reply is read in two stages:
 * TryParseData for the outer object, then TryParseCheat for the JSON text held in a message, which
 * yields further invocations.
 */
#include "qa/cheats/CheatMethodInfo.h"

#include "engine/base/Convert.h"
#include "engine/base/DateTime.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"
#include "qa/cheats/CheatDefinition.h"
#include "qa/cheats/CheatSystemUtility.h"

namespace DuvorOvudoreva::Cheats {

CheatMethodInfo::CheatMethodInfo(const engine::services::ReflectedClass& classType,
                                 const CheatClassAttribute& classAttribute,
                                 const engine::services::ReflectedMethod& method,
                                 const CheatMethodAttribute& methodAttribute, bool internal) {
    Initialize(classType, classAttribute, method, methodAttribute, internal);
}

// The class comes first because the method is searched within it. Each lookup also hands back the
// attribute, which is used only after its null check. Throwing here means no half-filled entry is
// ever left behind.
CheatMethodInfo::CheatMethodInfo(const std::string& classGuid, const std::string& methodGuid, bool internal) {
    const CheatClassAttribute* classAttribute = nullptr;
    const auto* classType = CheatSystemUtility::GetClassByGuid(classGuid, &classAttribute);
    if (classType == nullptr)
        throw engine::ArgumentException("There's no Cheat Class with the GUID " + classGuid);
    const CheatMethodAttribute* methodAttribute = nullptr;
    const auto* method = CheatSystemUtility::GetMethodInfoByGuid(*classType, methodGuid, &methodAttribute);
    if (method == nullptr)
        throw engine::ArgumentException("There's no Cheat Method in the class " + classType->name +
                                        " with the GUID " + methodGuid);
    Initialize(*classType, *classAttribute, *method, *methodAttribute, internal);
}

// Copies the texts, so the entry can be written out without the registry. isInternal comes from
// the caller's argument, not from the method attribute's own flag.
void CheatMethodInfo::Initialize(const engine::services::ReflectedClass& classType,
                                 const CheatClassAttribute& classAttribute,
                                 const engine::services::ReflectedMethod& method,
                                 const CheatMethodAttribute& methodAttribute, bool internal) {
    classGUID = classAttribute.guid;
    className = classType.name;
    classDescription = classAttribute.description;
    methodGUID = methodAttribute.guid;
    methodName = method.name;
    methodDescription = methodAttribute.description;
    isInternal = internal;
    parameters.clear();
    // The full type name goes to internalType and the short one to type. In an invocation's
    // ParameterInfo it is `type` that holds the full name, so match that against internalType.
    for (const auto& parameter : method.parameters)
        parameters.push_back({parameter.fullTypeName, parameter.typeName, parameter.name});
}

CheatMethodInvokeInfo::CheatMethodInvokeInfo(std::string classGuid, std::string methodGuid,
                                             const std::vector<std::any>& arguments)
    : classGUID(std::move(classGuid)), methodGUID(std::move(methodGuid)) {
    // One record per argument, empty ones included, so positions still line up with the method's
    // parameters.
    for (const auto& argument : arguments) parameters.push_back(WriteArgument(argument));
}

// any_cast matches the exact type only: an int32_t 5 is written as "5", while a string literal
// held as const char* matches none of the tests and ends up as empty text.
CheatMethodInvokeInfo::ParameterInfo CheatMethodInvokeInfo::WriteArgument(const std::any& argument) {
    using engine::services::ReflectedTypeName;
    if (const auto* v = std::any_cast<std::string>(&argument))
        return {ReflectedTypeName<std::string>::Full(), *v};
    if (const auto* v = std::any_cast<bool>(&argument))
        return {ReflectedTypeName<bool>::Full(), *v ? "True" : "False"};
    if (const auto* v = std::any_cast<float>(&argument))
        return {ReflectedTypeName<float>::Full(), engine::Convert::ToString(*v)};
    if (const auto* v = std::any_cast<int32_t>(&argument))
        return {ReflectedTypeName<int32_t>::Full(), std::to_string(*v)};
    if (const auto* v = std::any_cast<double>(&argument))
        return {ReflectedTypeName<double>::Full(), engine::Convert::ToString(*v)};
    if (const auto* v = std::any_cast<engine::DateTime>(&argument))
        return {ReflectedTypeName<engine::DateTime>::Full(), v->ToString()};
    // No value, or a type the registry does not carry: an empty text keeps the record whole.
    return {ReflectedTypeName<std::string>::Full(), ""};
}

// An empty result means the text did not parse or the type is unknown. Text under System.String is
// returned as it is, so an argument written as empty comes back as a string of length zero, not as
// an empty std::any.
std::any CheatMethodInvokeInfo::ParseArgument(const ParameterInfo& parameter) {
    const std::string& text = parameter.value;
    if (parameter.type == "System.String") return text;
    if (parameter.type == "System.Boolean") {
        // Case is ignored, so both the "True" that WriteArgument produces and a plain "true" are
        // read; "1" gives an empty result.
        const std::string lower = engine::text::ToLowerInvariant(text);
        if (lower == "true") return true;
        if (lower == "false") return false;
        return {};
    }
    if (parameter.type == "System.Single") {
        float v = 0;
        return engine::Convert::TryParseFloat(text, v) ? std::any(v) : std::any();
    }
    if (parameter.type == "System.Int32") {
        int32_t v = 0;
        return engine::Convert::TryParseInt32(text, v) ? std::any(v) : std::any();
    }
    if (parameter.type == "System.Double") {
        double v = 0;
        return engine::Convert::TryParseDouble(text, v) ? std::any(v) : std::any();
    }
    if (parameter.type == "System.DateTime") {
        engine::DateTime v;
        return engine::DateTime::TryParse(text, v) ? std::any(v) : std::any();
    }
    return {};
}

// An argument that fails to parse keeps its place as an empty value, so the ones after it do not
// shift.
std::vector<std::any> CheatMethodInvokeInfo::GetArgumentObjects() const {
    std::vector<std::any> arguments;
    for (const auto& parameter : parameters) arguments.push_back(ParseArgument(parameter));
    return arguments;
}

// Null when no class has this GUID.
const engine::services::ReflectedClass* CheatMethodInvokeInfo::GetClassType() const {
    return CheatSystemUtility::GetClassByGuid(classGUID);
}

// The reply is cleared first so that fields absent from the text do not keep old values. The
// separate parse is there for the shape check: text such as [1] or 5 is valid JSON but gives
// false.
bool CheatDefinition::CheatResponseParser::TryParseData(std::string_view data, CheatResponse& response) {
    response = CheatResponse{};
    try {
        const auto json = nlohmann::ordered_json::parse(data);
        if (!json.is_object()) return false;
        engine::JsonUtility::FromJsonOverwrite(std::string(data), response);
        return true;
    } catch (const std::exception&) {
        // The overwrite may have filled some fields before it threw.
        response = CheatResponse{};
        return false;
    }
}

// The outcome is dropped, so bad text looks the same as a reply with success 0 and no messages;
// use TryParseData to tell them apart.
CheatDefinition::CheatResponse CheatDefinition::CheatResponseParser::ParseData(std::string_view data) {
    CheatResponse response;
    TryParseData(data, response);
    return response;
}

// Follows the same steps as TryParseData for the inner document: clear, check for an object, fill,
// and clear again on an exception.
bool CheatDefinition::CheatResponseParser::TryParseCheat(std::string_view json, cheat& result) {
    result = cheat{};
    try {
        const auto parsed = nlohmann::ordered_json::parse(json);
        if (!parsed.is_object()) return false;
        engine::JsonUtility::FromJsonOverwrite(std::string(json), result);
        return true;
    } catch (const std::exception&) {
        result = cheat{};
        return false;
    }
}

}  // namespace DuvorOvudoreva::Cheats
