#pragma once

#include <string>

#include "engine/base/JsonUtility.h"
#include "engine/storage/ScriptableObject.h"

// Every catalogued definition: found by its text id.
class AssetReference_SO : public engine::ScriptableObject {
public:
    virtual const std::string& ID() const = 0;
    virtual void ID(std::string value) = 0;
};
ENGINE_RECORD(AssetReference_SO)
