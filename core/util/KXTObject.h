#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "core/util/IKXTObject.h"

namespace kxt {

// The standard entry: a weight, the three flags and the three events. Reward entries, customer
// types and order entries derive from it.
class KXTObject : public virtual IKXTObject {
public:
    using IKXTObject::ToString;

    // Weight 0, not unique, not always, enabled, no table.
    KXTObject() = default;
    explicit KXTObject(double probability) : probability_(probability) {}
    KXTObject(double probability, bool unique, bool always, bool enabled)
        : probability_(probability), unique_(unique), always_(always), enabled_(enabled) {}

    double kxtProbability() const override { return probability_; }
    void kxtProbability(double value) override { probability_ = value; }
    bool kxtUnique() const override { return unique_; }
    void kxtUnique(bool value) override { unique_ = value; }
    bool kxtAlways() const override { return always_; }
    void kxtAlways(bool value) override { always_ = value; }
    bool kxtEnabled() const override { return enabled_; }
    void kxtEnabled(bool value) override { enabled_ = value; }
    KXTTable* kxtTable() const override { return table_.get(); }
    void kxtTable(KXTTable* table) override { table_ = table; }

    KXTEvent& kxtPreResultEvaluation() override { return preResultEvaluation_; }
    KXTEvent& kxtHit() override { return hit_; }
    KXTResultEvent& kxtPostResultEvaluation() override { return postResultEvaluation_; }

    void OnKXTPreResultEvaluation(const EventArgs& e) override;
    void OnKXTHit(const EventArgs& e) override;
    void OnKXTPostResultEvaluation(const ResultEventArgs& e) override;

    // "(KXTObject)<type> Prob:<weight>,UAE:<unique><always><enabled>", the flags as 1 or 0.
    std::string ToString(int32_t indentationlevel) const override;

private:
    KXTEvent preResultEvaluation_;
    KXTEvent hit_;
    KXTResultEvent postResultEvaluation_;
    double probability_ = 0.0;
    bool unique_ = false;
    bool always_ = false;
    bool enabled_ = true;
    KXTTableLink table_;
};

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
