#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

// One text. A persistent variable of this type keeps its stored text as it is instead of
// reading it as JSON.
class genericClass {
public:
    genericClass() = default;
    explicit genericClass(std::string text) : value(std::move(text)) {}

    bool Equals(const genericClass& other) const { return value == other.value; }
    bool operator==(const genericClass& other) const { return Equals(other); }

    // The text's hash shifted by a fixed amount, so a wrapper never hashes like its bare text.
    size_t GetHashCode() const { return std::hash<std::string>{}(value) - static_cast<size_t>(1584136870); }

    const std::string& ToString() const { return value; }

    std::string value;
};

template <>
struct std::hash<genericClass> {
    size_t operator()(const genericClass& g) const noexcept { return g.GetHashCode(); }
};
