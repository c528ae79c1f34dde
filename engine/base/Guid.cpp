/*
 * Converts 16-byte identifiers to and from text, creates random ones and hashes them. Parsing
 * trims the text, settles on a one-letter form, either from the length or from the caller's
 * format, and then has ParseForm check size and brackets before ReadHex decodes the digits. The
 * throwing parsers wrap the Try versions, and formatting shares the same form letters.
 */
#include "engine/base/Guid.h"

#include <sys/random.h>

#include <cerrno>
#include <random>

#include "engine/base/Exceptions.h"

namespace engine {
namespace {

constexpr char kHex[] = "0123456789abcdef";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

// Reads hex digit pairs into bytes, skipping the hyphens at the D positions when `hyphens` is set.
bool ReadHex(std::string_view s, bool hyphens, Guid::Bytes& out) {
    size_t pos = 0;
    for (size_t b = 0; b < out.size(); ++b) {
        // Hyphens stand before bytes 4, 6, 8 and 10, which are offsets 8, 13, 18 and 23 of the
        // 36-character text.
        if (hyphens && (b == 4 || b == 6 || b == 8 || b == 10)) {
            if (s[pos] != '-') return false;
            ++pos;
        }
        // There is no bounds check here: the caller must pass exactly 32 characters, or 36 with
        // hyphens, as ParseForm ensures.
        const int hi = HexValue(s[pos]);
        const int lo = HexValue(s[pos + 1]);
        if (hi < 0 || lo < 0) return false;
        out[b] = static_cast<uint8_t>(hi * 16 + lo);
        pos += 2;
    }
    return pos == s.size();
}

// The size test comes first in each case, since front, back and ReadHex rely on it. On false, out
// may be partly filled, so callers decode into a local array.
bool ParseForm(std::string_view s, char form, Guid::Bytes& out) {
    switch (form) {
        case 'N':
            return s.size() == 32 && ReadHex(s, false, out);
        case 'D':
            return s.size() == 36 && ReadHex(s, true, out);
        case 'B':
            return s.size() == 38 && s.front() == '{' && s.back() == '}' &&
                   ReadHex(s.substr(1, 36), true, out);
        case 'P':
            return s.size() == 38 && s.front() == '(' && s.back() == ')' &&
                   ReadHex(s.substr(1, 36), true, out);
        default:
            return false;
    }
}

char FormLetter(std::string_view format) {
    if (format.empty()) return 'D';
    if (format.size() == 1) {
        // Clearing bit 0x20 turns 'd' into 'D' and leaves 'D' as it is.
        const char c = static_cast<char>(format[0] & ~0x20);  // upper case for letters
        if (c == 'N' || c == 'D' || c == 'B' || c == 'P') return c;
    }
    throw FormatException("Guid format \"" + std::string(format) + "\" is not one of N, D, B, P.");
}

char FormOfLength(std::string_view s) {
    if (s.size() == 32) return 'N';
    if (s.size() == 36) return 'D';
    // Any opening other than a brace is tried as 'P'; ParseForm then checks both brackets.
    if (s.size() == 38) return s.front() == '{' ? 'B' : 'P';
    // Zero matches no case in ParseForm, so a text of another length is simply refused.
    return 0;
}

[[noreturn]] void BadGuid(std::string_view text) {
    throw FormatException("Guid \"" + std::string(text) + "\" is not in a recognised format.");
}

void FillRandom(Guid::Bytes& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // The call may deliver fewer bytes than asked, so each pass requests only the remainder;
        // an interrupted call is retried, and other errors leave the loop.
        const ssize_t got = getrandom(bytes.data() + done, bytes.size() - done, 0);
        if (got > 0) {
            done += static_cast<size_t>(got);
        } else if (got < 0 && errno != EINTR) {
            break;
        }
    }
    if (done == bytes.size()) return;
    // No getrandom (old kernel or a sandbox): fall back to the library's entropy source.
    thread_local std::random_device device;
    // Every byte is drawn again, including those the loop had already filled.
    for (auto& b : bytes) b = static_cast<uint8_t>(device());
}

}  // namespace

Guid::Guid(std::string_view text) : Guid(Parse(text)) {}

Guid Guid::NewGuid() {
    Bytes bytes;
    FillRandom(bytes);
    // The upper half of byte 6 becomes 4, so 0xAB turns into 0x4B and the third group of the text
    // starts with 4.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    // The top two bits become 10, so the fourth group starts with 8, 9, a or b.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 10xx
    return Guid(bytes);
}

bool Guid::TryParse(std::string_view text, Guid& result) {
    result = Empty;
    const std::string_view s = Trim(text);
    Bytes bytes;
    if (!ParseForm(s, FormOfLength(s), bytes)) return false;
    result = Guid(bytes);
    return true;
}

Guid Guid::Parse(std::string_view text) {
    Guid g;
    if (!TryParse(text, g)) BadGuid(text);
    return g;
}

bool Guid::TryParseExact(std::string_view text, std::string_view format, Guid& result) {
    result = Empty;
    // An unknown format throws from here even in the Try version, with result already set to
    // Empty.
    const char form = FormLetter(format);
    Bytes bytes;
    if (!ParseForm(Trim(text), form, bytes)) return false;
    result = Guid(bytes);
    return true;
}

Guid Guid::ParseExact(std::string_view text, std::string_view format) {
    Guid g;
    if (!TryParseExact(text, format, g)) BadGuid(text);
    return g;
}

std::string Guid::ToString() const { return ToString("D"); }

std::string Guid::ToString(std::string_view format) const {
    const char form = FormLetter(format);
    std::string out;
    // 38 is the longest form: 32 digits, four hyphens and two brackets.
    out.reserve(38);
    if (form == 'B') out += '{';
    if (form == 'P') out += '(';
    for (size_t b = 0; b < bytes_.size(); ++b) {
        if (form != 'N' && (b == 4 || b == 6 || b == 8 || b == 10)) out += '-';
        // The high half goes first, so 0x1f is written "1f", matching the order ReadHex expects.
        out += kHex[bytes_[b] >> 4];
        out += kHex[bytes_[b] & 0x0F];
    }
    if (form == 'B') out += '}';
    if (form == 'P') out += ')';
    return out;
}

size_t Guid::Hash() const noexcept {
    // FNV-1a over the bytes: cheap, and random GUIDs need no stronger mixing.
    uint64_t h = 1469598103934665603ULL;
    for (uint8_t b : bytes_) {
        // Mixing each byte in before the multiplication makes its position count; the unsigned
        // product wraps modulo 2^64.
        h ^= b;
        h *= 1099511628211ULL;
    }
    return static_cast<size_t>(h);
}

}  // namespace engine
