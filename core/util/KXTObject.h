#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "core/util/IKXTObject.h"
#include "core/util/KXTEntryBase.h"

namespace kxt {

// The standard entry: a weight, the three flags and the three events. Reward entries, customer
// types and order entries derive from it.
class KXTObject : public KXTEntryBase {
public:
    using IKXTObject::ToString;

    // Weight 0, not unique, not always, enabled, no table.
    KXTObject() = default;
    explicit KXTObject(double probability) : KXTEntryBase(probability) {}
    KXTObject(double probability, bool unique, bool always, bool enabled)
        : KXTEntryBase(probability, unique, always, enabled) {}

    // "(KXTObject)<type> Prob:<weight>,UAE:<unique><always><enabled>", the flags as 1 or 0.
    std::string ToString(int32_t indentationlevel) const override;
};

// The line a plain entry describes itself with, whatever its base: 4 blanks a level, then
// "(KXTObject)<type> Prob:<weight>,UAE:<unique><always><enabled>", <type> the entry's own class.
std::string KXTObjectLine(const IKXTObject& entry, int32_t indentationlevel);

// An entry whose draw puts a fresh default-made object of its own concrete type into the result:
// `class Loot : public kxt::KXTCreatableObject<Loot>`. KXTCreatableObject<> makes plain copies of
// itself. The hit event is raised on the drawn entry, not on the new object.
template <class Derived = void>
class KXTCreatableObject : public KXTObject, public IKXTObjectCreator {
public:
    using KXTObject::ToString;
    KXTCreatableObject() = default;

    KXTEntry kxtCreateInstance() override {
        using Made = std::conditional_t<std::is_void_v<Derived>, KXTCreatableObject, Derived>;
        static_assert(std::is_default_constructible_v<Made>,
                      "a creatable drop-table entry needs a parameterless constructor");
        return std::make_shared<Made>();
    }
};

namespace detail {
// 4 blanks per level; a negative level is an ArgumentOutOfRangeException.
std::string Indent(int32_t indentationlevel);
inline const char* Flag(bool value) { return value ? "1" : "0"; }
}  // namespace detail

}  // namespace kxt
