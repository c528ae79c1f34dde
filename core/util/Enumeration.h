#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Enumerations written as classes: each member is an object with an id and a name, held in a
// class-wide field of its own class. Without run-time reflection every enumeration class lists
// its declared fields once, in declaration order, and that list is its EnumerationType.
//
//     class QuestType : public QTR_Framework::Enumeration {
//     public:
//         using Enumeration::Enumeration;
//         static const QuestType Repeatable;
//         static const QuestType Milestone;
//         const QTR_Framework::EnumerationType& Type() const override { return StaticType(); }
//         static const QTR_Framework::EnumerationType& StaticType();
//     };
//     // QuestType.cpp
//     const QuestType QuestType::Repeatable{0, "Repeatable"};
//     const QuestType QuestType::Milestone{1, "Milestone"};
//     QTR_ENUMERATION_TYPE(QuestType, &Repeatable, &Milestone)
namespace QTR_Framework {

class Enumeration;

// The class-wide record of one enumeration class: its name and its declared members. Built on
// first use from the addresses of the members only, so it may be asked for before the members
// themselves are constructed; their ids and names are read at look-up time.
class EnumerationType {
public:
    EnumerationType(std::string name, std::initializer_list<const Enumeration*> members);
    EnumerationType(const EnumerationType&) = delete;
    EnumerationType& operator=(const EnumerationType&) = delete;

    const std::string& Name() const { return name_; }
    const std::vector<const Enumeration*>& Members() const { return members_; }

private:
    std::string name_;
    std::vector<const Enumeration*> members_;
};

class Enumeration {
public:
    // Which fields count as members: public, class-wide, declared by the class itself.
    static constexpr int32_t FieldFlags = 26;

    Enumeration(int32_t id, std::string name) : name(std::move(name)), id(id) {}
    virtual ~Enumeration() = default;
    Enumeration(const Enumeration&) = default;
    Enumeration& operator=(const Enumeration&) = default;

    // A member built from an id alone takes its name from the declared member with that id the
    // first time it is read. Without such a member (or when the only match is this very object)
    // there is nothing to take, and the name stays empty.
    const std::string& Name() const;
    void SetName(std::string value) { name = std::move(value); }
    int32_t ID() const { return id; }
    void SetID(int32_t value) { id = value; }

    // Each enumeration class answers its own record; that is how its members are found.
    virtual const EnumerationType& Type() const = 0;

    // Same class and same id; names do not count. A null `obj` is never equal.
    virtual bool Equals(const Enumeration* obj) const;
    virtual std::size_t GetHashCode() const;
    // "<class>, ID: <id>, Name: <name>"
    virtual std::string ToString() const;
    // Orders by id alone (negative, zero, positive), whatever the classes.
    virtual int32_t CompareTo(const Enumeration& other) const;

    // Null-aware equality: both null (or the same object) are equal, one null is not.
    static bool Equals(const Enumeration* a, const Enumeration* b);

    static std::vector<const Enumeration*> GetMerbersOf(const EnumerationType& type);
    static const Enumeration* GetMemberByID(const EnumerationType& type, int32_t id);
    // Exact, case-sensitive match of Name.
    static const Enumeration* GetMemberByName(const EnumerationType& type, std::string_view name);

    template <class T>
    static std::vector<const T*> GetMerbersOf() {
        std::vector<const T*> out;
        for (const Enumeration* member : T::StaticType().Members())
            out.push_back(static_cast<const T*>(member));
        return out;
    }
    template <class T>
    static const T* GetMemberByID(int32_t id) {
        return static_cast<const T*>(GetMemberByID(T::StaticType(), id));
    }
    template <class T>
    static const T* GetMemberByName(std::string_view name) {
        return static_cast<const T*>(GetMemberByName(T::StaticType(), name));
    }

    // Every enumeration class whose record has been made (each class makes its record when the
    // program starts, through QTR_ENUMERATION_TYPE), in the order they were made.
    static std::vector<const EnumerationType*> GetAllDefinitions();

    friend bool operator==(const Enumeration& a, const Enumeration& b) { return &a == &b || a.Equals(&b); }
    friend bool operator<(const Enumeration& a, const Enumeration& b) { return a.CompareTo(b) < 0; }

protected:
    // Mutable so that a const member can fill in its name on first read.
    mutable std::string name;
    int32_t id = 0;

private:
    friend class EnumerationType;
    static std::vector<const EnumerationType*>& Definitions();
};

}  // namespace QTR_Framework

// Defines `Class::StaticType()` listing the declared members in order, and makes the record when
// the program starts so that GetAllDefinitions sees the class.
#define QTR_ENUMERATION_TYPE(Class, ...)                                                        \
    const ::QTR_Framework::EnumerationType& Class::StaticType() {                               \
        static const ::QTR_Framework::EnumerationType type{#Class, {__VA_ARGS__}};              \
        return type;                                                                            \
    }                                                                                           \
    [[maybe_unused]] static const ::QTR_Framework::EnumerationType& qtrEnumerationType##Class = \
        Class::StaticType();
