#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/util/KXTObject.h"
#include "engine/base/Convert.h"
#include "engine/base/Text.h"
#include "engine/base/TypeName.h"

namespace kxt {

namespace detail {

// Pointers and optionals: what they hold, for the "(null)" check and the held value's text.
template <class T>
struct IsNullable : std::false_type {};
template <class T>
struct IsNullable<T*> : std::true_type {
    using Pointee = std::remove_cv_t<T>;
};
template <class T>
struct IsNullable<std::shared_ptr<T>> : std::true_type {
    using Pointee = std::remove_cv_t<T>;
};
template <class T>
struct IsNullable<std::unique_ptr<T>> : std::true_type {
    using Pointee = std::remove_cv_t<T>;
};
template <class T>
struct IsNullable<std::optional<T>> : std::true_type {
    using Pointee = T;
};

template <class T>
concept HasToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};

// The value's text in the entry's debug line: "(null)" for none, numbers invariant, texts as
// they are, anything else by its ToString or, lacking one, its type name.
template <class T>
std::string ValueText(const T& value) {
    if constexpr (IsNullable<T>::value) {
        if (!value) return "(null)";
        using Pointee = typename IsNullable<T>::Pointee;
        if constexpr (std::is_void_v<Pointee>) {
            return "(object)";
        } else {
            return ValueText<Pointee>(*value);
        }
    } else if constexpr (std::same_as<T, bool>) {
        return engine::Convert::ToString(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return engine::text::Format("{0}", value);
    } else if constexpr (std::is_enum_v<T>) {
        return engine::text::Format("{0}", static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (HasToString<T>) {
        return value.ToString();
    } else {
        return engine::TypeName(typeid(T));
    }
}

}  // namespace detail

// An entry that carries a value.
template <class T>
class KXTValue : public KXTObject, public IKXTValue<T> {
public:
    using KXTObject::ToString;

    KXTValue(T value, double probability) : KXTObject(probability), value_(std::move(value)) {}
    KXTValue(T value, double probability, bool unique, bool always, bool enabled)
        : KXTObject(probability, unique, always, enabled), value_(std::move(value)) {}

    const T& kxtValue() const override { return value_; }
    void kxtValue(T value) override { value_ = std::move(value); }

    // (KXTValue)<type> "<value>",Prob:<weight>,UAE:<flags>
    std::string ToString(int32_t indentationlevel) const override {
        return detail::Indent(indentationlevel) +
               engine::text::Format("(KXTValue){0} \"{1}\",Prob:{2},UAE:{3}{4}{5}",
                                    engine::TypeName(typeid(*this)), detail::ValueText(value_),
                                    this->kxtProbability(), detail::Flag(this->kxtUnique()),
                                    detail::Flag(this->kxtAlways()), detail::Flag(this->kxtEnabled()));
    }

private:
    T value_;
};

// "Nothing" as a weighted outcome: a pick that lands here uses up the pick, puts nothing into
// the result and raises the entry's hit event.
class KXTNullValue final : public KXTValue<std::shared_ptr<void>> {
public:
    explicit KXTNullValue(double probability) : KXTValue(nullptr, probability) {}
};

}  // namespace kxt
