#include "economy/framework/StoreObjectData.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"
#include "engine/base/TypeName.h"

std::string StoreObjectData::ToString(int32_t indentationlevel) const {
    if (indentationlevel < 0)
        throw engine::ArgumentOutOfRangeException("indentationlevel: must not be negative (" +
                                                  std::to_string(indentationlevel) + ")");
    auto flag = [](bool value) { return value ? "1" : "0"; };
    return std::string(static_cast<size_t>(indentationlevel) * 4, ' ') +
           engine::text::Format("(KXTObject){0} Prob:{1},UAE:{2}{3}{4}", engine::TypeName(typeid(*this)),
                                kxtProbability(), flag(kxtUnique()), flag(kxtAlways()), flag(kxtEnabled()));
}
