#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/JsonUtility.h"

// The previous save format, kept by collection name and variable name in parallel key and value
// lists. The same shape is the old definition asset, whose idData holds the GUID of the new
// variable that takes each old value.
class OldSave {
public:
    struct MValue2 {
        int32_t Type = 0;         // carried along, not used by the migration
        std::string defaultData;  // the player's value (old save) or the old default (asset)
        std::string idData;       // the new variable's GUID (asset)
    };
    struct Collection {
        std::vector<std::string> m_keys;  // variable names
        std::vector<MValue2> m_values;    // parallel to m_keys
    };
    struct MValue {
        OldSave::Collection Collection;
    };
    struct Database {
        std::vector<std::string> m_keys;  // collection names
        std::vector<MValue> m_values;     // parallel to m_keys
    };

    Database DataBase;
};

ENGINE_RECORD(OldSave::MValue2, Type, defaultData, idData)
ENGINE_RECORD(OldSave::Collection, m_keys, m_values)
ENGINE_RECORD(OldSave::MValue, Collection)
ENGINE_RECORD(OldSave::Database, m_keys, m_values)
ENGINE_RECORD(OldSave, DataBase)
