#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// A 128-bit identifier. The bytes are kept in the order they appear in the text form, so
// "00112233-4455-..." has bytes()[0] == 0x00, bytes()[1] == 0x11, and ordering by bytes is the
// same as ordinal ordering of the lower-case texts.
class Guid {
public:
    using Bytes = std::array<uint8_t, 16>;

    constexpr Guid() = default;
    constexpr explicit Guid(const Bytes& bytes) : bytes_(bytes) {}
    // Parses any accepted form (see Parse); throws FormatException.
    explicit Guid(std::string_view text);

    static const Guid Empty;

    // A random version-4 identifier from the system's entropy source.
    static Guid NewGuid();

    // Accepts, in any letter case and with blanks around:
    //   N  32 hex digits                       00112233445566778899aabbccddeeff
    //   D  hyphenated 8-4-4-4-12               00112233-4455-6677-8899-aabbccddeeff
    //   B  D in braces, P  D in parentheses    {...}  (...)
    // Parse throws FormatException for anything else; TryParse answers false and sets Empty.
    static Guid Parse(std::string_view text);
    static bool TryParse(std::string_view text, Guid& result);
    // The same, limited to one form: "N", "D", "B" or "P" (either case). An unknown format letter
    // is a FormatException in both.
    static Guid ParseExact(std::string_view text, std::string_view format);
    static bool TryParseExact(std::string_view text, std::string_view format, Guid& result);

    // Lower-case "D" form.
    std::string ToString() const;
    // "N", "D", "B", "P" (either case) or empty for "D"; anything else is a FormatException.
    std::string ToString(std::string_view format) const;

    const Bytes& ToByteArray() const { return bytes_; }
    bool IsEmpty() const { return *this == Empty; }

    friend constexpr bool operator==(const Guid&, const Guid&) = default;
    friend constexpr auto operator<=>(const Guid&, const Guid&) = default;

    size_t Hash() const noexcept;

private:
    Bytes bytes_{};
};

inline constexpr Guid Guid::Empty{};

}  // namespace engine

template <>
struct std::hash<engine::Guid> {
    size_t operator()(const engine::Guid& g) const noexcept { return g.Hash(); }
};
