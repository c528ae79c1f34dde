/*
 * Ties an entry to its table's lifetime and writes the text line that describes an entry.
 */
#include "core/util/KXTObject.h"

#include "core/util/KXTTable.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"
#include "engine/base/TypeName.h"

namespace kxt {

KXTTableLink::KXTTableLink(KXTTable* table) {
    // The default-made weak pointer already counts as expired, so get() gives null.
    if (table == nullptr) return;
    table_ = table;
    // Watching the token lets get() notice the table's end without touching the table.
    life_ = table->LifeToken();
}

std::string KXTObject::ToString(int32_t indentationlevel) const {
    return KXTObjectLine(*this, indentationlevel);
}

// typeid on the reference yields the run-time class. A unique, not always, enabled entry ends in
// "UAE:101".
std::string KXTObjectLine(const IKXTObject& entry, int32_t indentationlevel) {
    return detail::Indent(indentationlevel) +
           engine::text::Format("(KXTObject){0} Prob:{1},UAE:{2}{3}{4}", engine::TypeName(typeid(entry)),
                                entry.kxtProbability(), detail::Flag(entry.kxtUnique()),
                                detail::Flag(entry.kxtAlways()), detail::Flag(entry.kxtEnabled()));
}

namespace detail {

std::string Indent(int32_t indentationlevel) {
    // Checked before the cast below, which would turn a negative level into a huge size.
    if (indentationlevel < 0) {
        throw engine::ArgumentOutOfRangeException("indentationlevel: must not be negative (" +
                                                  std::to_string(indentationlevel) + ")");
    }
    return std::string(static_cast<std::size_t>(indentationlevel) * 4, ' ');
}

}  // namespace detail

}  // namespace kxt
