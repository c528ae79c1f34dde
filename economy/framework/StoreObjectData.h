#pragma once

#include <cstdint>
#include <string>

#include "core/util/KXTEntryBase.h"
#include "engine/base/JsonUtility.h"
#include "engine/storage/ScriptableObject.h"

// Lets a store take part in a drop table. Everything starts at zero, false or nothing.
class StoreObjectData : public engine::ScriptableObject, public kxt::KXTEntryBase {
public:
    using IKXTObject::ToString;

    StoreObjectData() : kxt::KXTEntryBase(0.0, false, false, false) {}

    // "(KXTObject)StoreObjectData Prob:<weight>,UAE:<unique><always><enabled>", 4 blanks a level.
    std::string ToString(int32_t indentationlevel) const override;
};
ENGINE_RECORD(StoreObjectData)
