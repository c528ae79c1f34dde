#pragma once

#include <cstdint>
#include <string>

#include "engine/runtime/MonoBehaviour.h"

// Fresh scene ids for placed objects and countdowns: the Hashids text of a counter kept in the
// save store ("TesseraFramework"/"IndexSceneID"), so ids never repeat within one save.
class SceneIDsManager : public engine::MonoBehaviour {
public:
    static constexpr const char* kCollection = "TesseraFramework";
    static constexpr const char* kIndexSceneID = "IndexSceneID";
    static constexpr const char* kSalt = "GlenHarbor";
    static constexpr std::size_t kMinLength = 8;

    // Created on first use on an object "SceneIdsManager" kept across scene loads.
    static SceneIDsManager* Instance();

    // The last number handed out; 0 in a new save.
    int32_t IndexSceneID() const;
    void SetIndexSceneID(int32_t value);

    // Moves the counter on by one and answers the id of the new value.
    std::string GenerateNewHashId();
    // The id text of a number; the empty text for a negative one.
    static std::string GenerateHashId(int32_t intID);
    static std::string GenerateTagID(int32_t intTAG);
};
