/*
 * Renders a store's drop table entry through the shared line formatter.
 */
#include "economy/framework/StoreObjectData.h"

#include "core/util/KXTObject.h"

std::string StoreObjectData::ToString(int32_t indentationlevel) const {
    return kxt::KXTObjectLine(*this, indentationlevel);
}
