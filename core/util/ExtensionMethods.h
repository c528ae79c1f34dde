#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Transform;
}  // namespace engine

// The framework's small text and object helpers. Characters are code points of UTF-8 text; case
// mapping is engine::text's invariant one; a byte that is not valid UTF-8 is kept as it is and is
// neither a letter nor a digit.
namespace QTR_Framework::ExtensionMethods {

// "MyValueTwo" -> "My Value Two": a blank before every upper-case letter but the first character.
std::string SplitByCapital(std::string_view text);
// "myValue2" -> "My Value 2": the first character upper-cased, and a blank after a digit that is
// followed by an upper-case letter and after a lower-case letter followed by an upper-case letter
// or a digit.
std::string ToTitleCase(std::string_view text);
// The first character lower-cased.
std::string ToCamelCase(std::string_view text);
// ToTitleCase, lower-cased, with a blank put before every digit ("myValue2" -> "my value  2").
std::string ToTitleLowerCase(std::string_view text);
// "my value" -> "MyValue": blanks dropped, the first character and each one after a blank
// upper-cased. Empty text throws engine::ArgumentException.
std::string ToPascalCase(std::string_view text);

// World position zero, no rotation, scale one. The engine keeps no world scale of its own, so
// "scale one" is the local scale, as it is for LocalReset. A null transform throws
// engine::ArgumentNullException.
void GlobalReset(engine::Transform* transform);
// Local position zero, no local rotation, local scale one.
void LocalReset(engine::Transform* transform);

// A shallow member-wise copy; null for null.
template <class T>
std::unique_ptr<T> CloneObject(const T* obj) {
    if (obj == nullptr) return nullptr;
    return std::make_unique<T>(*obj);
}

}  // namespace QTR_Framework::ExtensionMethods
