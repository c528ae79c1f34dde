#pragma once

#include <string>
#include <vector>

#include "core/records/FarmObjectData.h"
#include "engine/base/JsonUtility.h"
#include "engine/storage/AssetReference.h"
#include "engine/storage/ScriptableObject.h"

// A named set of decorations, unlocked together by a level.
class SetData : public engine::ScriptableObject {
public:
    std::string _myId;
    std::vector<engine::AssetLink<DecorationData>> myDecorationList;

    const std::string& myId() const { return _myId; }
};
ENGINE_RECORD(SetData, _myId, myDecorationList)
