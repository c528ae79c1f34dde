/*
 * Looks up enumeration members through their class's record, compares them and fills in missing
 * names. Constructing an EnumerationType adds it to one process-wide list, while look-ups walk a
 * record's members in declaration order and read ids and names at that moment. A member without a
 * name borrows that of the first declared member sharing its id.
 */
#include "core/util/Enumeration.h"

#include "engine/base/MathUtil.h"

namespace QTR_Framework {

EnumerationType::EnumerationType(std::string name, std::initializer_list<const Enumeration*> members)
    : name_(std::move(name)), members_(members) {
    // The list keeps the bare address, so a record must outlive its readers; the static in
    // StaticType() does.
    Enumeration::Definitions().push_back(this);
}

std::vector<const EnumerationType*>& Enumeration::Definitions() {
    // Built on the first call, so records made during the start-up of other source files find a
    // ready list.
    static std::vector<const EnumerationType*> definitions;
    return definitions;
}

const std::string& Enumeration::Name() const {
    if (name.empty()) {
        // The first declared member with this id; when that is this object there is no other
        // name to take, and asking it again would never end.
        const Enumeration* declared = GetMemberByID(Type(), id);
        // The borrowed name is cached; a later SetID does not replace it.
        if (declared != nullptr && declared != this) name = declared->Name();
    }
    return name;
}

bool Enumeration::Equals(const Enumeration* obj) const {
    return obj != nullptr && &obj->Type() == &Type() && obj->id == id;
}

std::size_t Enumeration::GetHashCode() const {
    // Mixes in the same two things Equals compares, id and record address, so equal members hash
    // alike.
    const auto mixed = static_cast<uint32_t>(engine::math::WrapMul<int32_t>(id, 397));
    return static_cast<std::size_t>(mixed) ^ std::hash<const EnumerationType*>{}(&Type());
}

std::string Enumeration::ToString() const {
    return Type().Name() + ", ID: " + std::to_string(id) + ", Name: " + Name();
}

int32_t Enumeration::CompareTo(const Enumeration& other) const {
    return id < other.id ? -1 : (id > other.id ? 1 : 0);
}

bool Enumeration::Equals(const Enumeration* a, const Enumeration* b) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return a->Equals(b);
}

std::vector<const Enumeration*> Enumeration::GetMerbersOf(const EnumerationType& type) {
    return type.Members();
}

const Enumeration* Enumeration::GetMemberByID(const EnumerationType& type, int32_t id) {
    for (const Enumeration* member : type.Members()) {
        if (member->id == id) return member;
    }
    return nullptr;
}

const Enumeration* Enumeration::GetMemberByName(const EnumerationType& type, std::string_view name) {
    for (const Enumeration* member : type.Members()) {
        if (member->Name() == name) return member;
    }
    return nullptr;
}

std::vector<const EnumerationType*> Enumeration::GetAllDefinitions() { return Definitions(); }

}  // namespace QTR_Framework
