#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// A four-part version number: major, minor, build, revision.
class NimboVersion {
public:
    NimboVersion() = default;
    NimboVersion(int32_t major, int32_t minor, int32_t build, int32_t revision);
    // See SetVersion(std::string_view).
    explicit NimboVersion(std::string_view value);

    void SetVersion(int32_t major, int32_t minor, int32_t build, int32_t revision);
    // The runs of decimal digits in the text fill the places in order ("v10-beta0.3_5" is
    // 10.0.3.5); missing places are 0 and runs past the fourth are ignored. A run too large for
    // an int throws engine::OverflowException and leaves the version as it was.
    void SetVersion(std::string_view value);

    int32_t Major() const { return codeVersion[0]; }
    int32_t Minor() const { return codeVersion[1]; }
    int32_t Build() const { return codeVersion[2]; }
    int32_t Revision() const { return codeVersion[3]; }

    // The stored places themselves.
    std::array<int32_t, 4>& GetArray() { return codeVersion; }
    const std::array<int32_t, 4>& GetArray() const { return codeVersion; }

    std::string ToString() const;  // "major.minor.build.revision"

    bool Equals(const NimboVersion& other) const { return codeVersion == other.codeVersion; }
    // From the four places, so equal versions hash alike wherever they are held.
    std::size_t GetHashCode() const;

    // Equality is by the four places; order is lexicographic, major first.
    friend bool operator==(const NimboVersion& a, const NimboVersion& b) { return a.Equals(b); }
    friend std::strong_ordering operator<=>(const NimboVersion& a, const NimboVersion& b) {
        return a.codeVersion <=> b.codeVersion;
    }

    // Adds 1 to the revision of this version (wrapping at the int range, as the game's int arithmetic does).
    NimboVersion& operator++();

private:
    std::array<int32_t, 4> codeVersion{};
};

template <>
struct std::hash<NimboVersion> {
    std::size_t operator()(const NimboVersion& v) const noexcept { return v.GetHashCode(); }
};
