#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/save/SaveManager.h"
#include "engine/base/JsonUtility.h"
#include "qa/cheats/CheatMethodInfo.h"

namespace DuvorOvudoreva::Cheats {

// Base of every cheat class: no state of its own. It scopes the QA server's redeem reply.
class CheatDefinition {
public:
    // One message of a redeem reply: a JSON document held as text, the cheat to apply.
    struct jsonMSG {
        std::string json;
    };
    struct CheatResponse {
        int32_t success = 0;
        std::vector<jsonMSG> message;
    };
    // The document in the first message.
    struct cheat {
        std::vector<SaveManager::OperationOnVariable> Variables;
        std::vector<CheatMethodInvokeInfo> Methods;
    };
    class CheatResponseParser {
    public:
        // False (and an empty reply) for text that is not a JSON object of that shape.
        static bool TryParseData(std::string_view data, CheatResponse& response);
        static CheatResponse ParseData(std::string_view data);
        static bool TryParseCheat(std::string_view json, cheat& result);
    };
};

ENGINE_RECORD(CheatDefinition::jsonMSG, json)
ENGINE_RECORD(CheatDefinition::CheatResponse, success, message)
ENGINE_RECORD(CheatDefinition::cheat, Variables, Methods)

// The attributes that mark a cheat class and its functions.
struct CheatClassAttribute {
    std::string guid;
    std::string description;
    const std::string& GUID() const { return guid; }
    const std::string& Description() const { return description; }
};

struct CheatMethodAttribute {
    std::string guid;
    std::string description;
    bool isInternal = false;
    const std::string& GUID() const { return guid; }
    const std::string& Description() const { return description; }
    bool IsInternal() const { return isInternal; }
};

// The registry's name of the base class.
inline constexpr const char* kCheatDefinitionName = "DuvorOvudoreva.Cheats.CheatDefinition";

}  // namespace DuvorOvudoreva::Cheats
