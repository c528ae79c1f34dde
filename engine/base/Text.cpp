/*
 * Walks UTF-8 text one code point at a time in order to search, cut, trim, compare, re-case, pad
 * and format it. DecodeAt sets the step for each walk: a full sequence when it is well formed,
 * otherwise a single byte. Searches run on raw bytes, and ByteOffset and CodePointIndex translate
 * between those byte offsets and the code point indexes callers use. Both count from the start of
 * the text, so an indexed call costs time linear in the position. Nothing is kept between calls;
 * helpers pass views into the caller's text, and the public functions copy what they return into
 * new strings.
 */
#include "engine/base/Text.h"

#include <algorithm>

#include "engine/base/Exceptions.h"

namespace engine::text {
namespace {

// U+FFFD stands in for a byte that cannot be decoded, and for a code point that cannot be encoded.
constexpr char32_t kReplacement = 0xFFFD;

// `len` is at least 1 even for a malformed byte, which is what lets each decoding loop advance and
// end.
struct Decoded {
    char32_t cp;
    size_t len;
    bool valid;
};

// One code point at `pos`; a malformed sequence yields one invalid byte.
Decoded DecodeAt(std::string_view s, size_t pos) {
    // The caller must ensure pos < s.size(), since the lead byte is read unchecked. The cast to
    // unsigned keeps bytes from 0x80 up from turning negative where char is signed.
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) return {b0, 1, true};
    // The lead byte gives the length and the top bits of the code point. `min` is the smallest
    // value that needs that length, used below to refuse overlong forms. For C3 B1, len is 2 and
    // cp starts as 3; the loop then makes (3 << 6) | 0x31 = 0xF1.
    size_t len;
    char32_t cp;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return {kReplacement, 1, false};
    }
    // A sequence cut off by the end of the text is given up one byte at a time, so the loop below
    // never reads past the view.
    if (pos + len > s.size()) return {kReplacement, 1, false};
    for (size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) return {kReplacement, 1, false};
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms such as C0 80, which decodes to 0 although two bytes are meant for
    // 0x80 and up, as well as surrogates and values above the Unicode limit.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {kReplacement, 1, false};
    return {cp, len, true};
}

// Byte offset of code point `index`, or npos when the text is shorter.
size_t ByteOffset(std::string_view s, int32_t index) {
    // An index equal to the length gives s.size(), not npos, because the end test comes before
    // each step: for "ab", 2 gives 2 and 3 gives npos. A negative index would give 0, so callers
    // test for that first.
    size_t pos = 0;
    for (int32_t i = 0; i < index; ++i) {
        if (pos >= s.size()) return std::string_view::npos;
        pos += DecodeAt(s, pos).len;
    }
    return pos;
}

// Counts the code points that start before byteOffset, the reverse of ByteOffset. The offset must
// not exceed s.size(), or DecodeAt would read past the end.
int32_t CodePointIndex(std::string_view s, size_t byteOffset) {
    int32_t count = 0;
    for (size_t pos = 0; pos < byteOffset; pos += DecodeAt(s, pos).len) ++count;
    return count;
}

// Decodes, maps and re-encodes each code point. `map` is called only for well-formed ones, so a
// malformed byte does not turn into U+FFFD in the result.
template <class Map>
std::string MapCase(std::string_view s, Map map) {
    std::string out;
    out.reserve(s.size());
    for (size_t pos = 0; pos < s.size();) {
        const Decoded d = DecodeAt(s, pos);
        if (d.valid) {
            out += EncodeUtf8(map(d.cp));
        } else {
            out += s[pos];  // keep bytes we cannot read exactly as they were
        }
        pos += d.len;
    }
    return out;
}

// Walks both texts in step and lets the first differing folded code point decide, without building
// folded copies. The two positions advance separately because matching characters may start at
// different byte offsets.
int CompareBy(std::string_view a, std::string_view b, char32_t (*fold)(char32_t)) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const Decoded x = DecodeAt(a, i);
        const Decoded y = DecodeAt(b, j);
        // Invalid bytes compare by their raw value, above every valid code point's fold.
        const char32_t cx = x.valid ? fold(x.cp) : 0x110000 + static_cast<unsigned char>(a[i]);
        const char32_t cy = y.valid ? fold(y.cp) : 0x110000 + static_cast<unsigned char>(b[j]);
        if (cx != cy) return cx < cy ? -1 : 1;
        i += x.len;
        j += y.len;
    }
    // Reached when one text is a prefix of the other after folding; the longer one sorts later, so
    // "ab" against "ABC" gives -1.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

// Folding to upper case rather than lower makes the two small sigmas equal: U+03C2 and U+03C3 both
// become U+03A3, while lower-casing would leave them apart.
char32_t FoldUpper(char32_t c) { return ToUpperInvariant(c); }

// Both ends are included.
bool InRange(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }
// In the alphabet blocks where capitals and small letters alternate, parity tells which of the
// pair a code point is.
bool IsOdd(char32_t c) { return (c & 1) != 0; }

// Decodes the set afresh on every call, which suits the short sets used for trimming and
// splitting. An empty set contains nothing.
bool InSet(char32_t c, std::string_view set) {
    for (size_t pos = 0; pos < set.size();) {
        const Decoded d = DecodeAt(set, pos);
        if (d.cp == c) return true;
        pos += d.len;
    }
    return false;
}

// Narrows the view from either end without copying, so the result points into the caller's text. A
// malformed byte stops the trimming on its side, whatever the predicate would say.
template <class Pred>
std::string_view TrimView(std::string_view s, bool start, bool end, Pred trimmed) {
    if (start) {
        while (!s.empty()) {
            const Decoded d = DecodeAt(s, 0);
            if (!d.valid || !trimmed(d.cp)) break;
            s.remove_prefix(d.len);
        }
    }
    if (end) {
        while (!s.empty()) {
            // Step back to the start of the last code point.
            size_t startOfLast = s.size() - 1;
            // Skips back over continuation bytes (10xxxxxx), at most three of them, because a
            // UTF-8 sequence is no longer than four bytes.
            while (startOfLast > 0 && s.size() - startOfLast < 4 &&
                   (static_cast<unsigned char>(s[startOfLast]) & 0xC0) == 0x80) {
                --startOfLast;
            }
            const Decoded d = DecodeAt(s, startOfLast);
            // The decoded character must end exactly at the end of the view. In a space followed
            // by a stray 0x80, the step back lands on the space, whose length 1 does not reach the
            // end at 2, so nothing is cut.
            if (!d.valid || startOfLast + d.len != s.size() || !trimmed(d.cp)) break;
            s.remove_suffix(d.len);
        }
    }
    return s;
}

std::string_view TrimWhiteView(std::string_view s) { return TrimView(s, true, true, IsWhiteSpace); }

// Split and SplitAny pass each piece through here, the last one included, so the options act alike
// in both. The piece is copied into `out`.
void AddPiece(std::vector<std::string>& out, std::string_view piece, SplitOptions options) {
    if (HasOption(options, SplitOptions::TrimEntries)) piece = TrimWhiteView(piece);
    if (HasOption(options, SplitOptions::RemoveEmptyEntries) && piece.empty()) return;
    out.emplace_back(piece);
}

// Turns the start index into a byte offset, searches bytes, then turns the hit back into an index
// counted from the start of the whole text. Looking for "d" in "ñandú" from 0 hits byte 4, which
// is index 3 because "ñ" takes two bytes. A start equal to the length is allowed.
int32_t FindFrom(std::string_view s, std::string_view value, int32_t startIndex) {
    if (startIndex < 0) throw ArgumentOutOfRangeException("startIndex is negative.");
    const size_t from = ByteOffset(s, startIndex);
    if (from == std::string_view::npos)
        throw ArgumentOutOfRangeException("startIndex is past the end of the text.");
    const size_t at = s.find(value, from);
    return at == std::string_view::npos ? -1 : CodePointIndex(s, at);
}

// The byte search runs from the end, but the index returned still counts from the start.
int32_t FindLast(std::string_view s, std::string_view value) {
    const size_t at = s.rfind(value);
    return at == std::string_view::npos ? -1 : CodePointIndex(s, at);
}

}  // namespace

// Surrogates and values above 0x10FFFF become U+FFFD before encoding, so the result is well-formed
// UTF-8 of one to four bytes.
std::string EncodeUtf8(char32_t c) {
    std::string out;
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // The lead byte carries the length mark and the top bits, and each following byte carries
        // six more bits. 0xF1 gives 0xC0 | 3 = C3 and 0x80 | 0x31 = B1.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Three bytes hold 4 + 6 + 6 bits: 0x20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Yields one element per character that Length counts. Encoding the result again does not bring
// malformed bytes back, since they have become U+FFFD.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    for (size_t pos = 0; pos < s.size();) {
        const Decoded d = DecodeAt(s, pos);
        out += d.cp;
        pos += d.len;
    }
    return out;
}

// Each block has its own rule for the distance between small and capital letters, and a code point
// no rule covers comes back unchanged. ToLowerInvariant mirrors these ranges, so a change here
// normally needs its counterpart there. New pairs must also keep the same encoded length, because
// the ignore-case searches depend on it.
char32_t ToUpperInvariant(char32_t c) {
    if (c < 0x80) return InRange(c, 'a', 'z') ? c - 32 : c;
    if (c < 0x100) {
        if (c == 0xB5) return 0x39C;  // micro sign -> capital mu
        // The capital of U+00FF lies outside this block, so the fixed distance of 32 does not
        // apply.
        if (c == 0xFF) return 0x178;
        // U+00F7 is the division sign, which sits among the letters but has no case.
        return (InRange(c, 0xE0, 0xFE) && c != 0xF7) ? c - 32 : c;
    }
    if (c < 0x180) {
        // Capitals are even here and their small letters are the next odd code point: 0x101
        // becomes 0x100. The gaps between the ranges leave out code points that do not follow this
        // pairing, such as 0x130 and 0x131.
        if ((InRange(c, 0x100, 0x12F) || InRange(c, 0x132, 0x137) || InRange(c, 0x14A, 0x177)) && IsOdd(c)) {
            return c - 1;
        }
        // In these two runs the parity is reversed: 0x13A becomes 0x139.
        if ((InRange(c, 0x139, 0x148) || InRange(c, 0x179, 0x17E)) && !IsOdd(c)) return c - 1;
        return c;
    }
    if (InRange(c, 0x370, 0x3FF)) {
        // Must come before the range rule below, which would send 0x3C2 to 0x3A2, a code point
        // with no character.
        if (c == 0x3C2) return 0x3A3;  // final sigma
        if (InRange(c, 0x3B1, 0x3CB)) return c - 32;
        // The accented Greek vowels do not keep the distance of 32, so each group has its own:
        // 0x3AD - 37 = 0x388 and 0x3CD - 63 = 0x38E.
        if (c == 0x3AC) return 0x386;
        if (InRange(c, 0x3AD, 0x3AF)) return c - 37;
        if (c == 0x3CC) return 0x38C;
        if (InRange(c, 0x3CD, 0x3CE)) return c - 63;
        if (InRange(c, 0x3D8, 0x3EF) && IsOdd(c)) return c - 1;
        return c;
    }
    if (InRange(c, 0x400, 0x52F)) {
        if (InRange(c, 0x430, 0x44F)) return c - 32;
        if (InRange(c, 0x450, 0x45F)) return c - 80;
        if ((InRange(c, 0x460, 0x481) || InRange(c, 0x48A, 0x4BF) || InRange(c, 0x4D0, 0x52F)) && IsOdd(c)) {
            return c - 1;
        }
        // This pair frames the run 0x4C1 to 0x4CE, in which capitals are odd, so neither parity
        // rule can cover it.
        if (c == 0x4CF) return 0x4C0;
        if (InRange(c, 0x4C1, 0x4CE) && !IsOdd(c)) return c - 1;
    }
    return c;
}

// Not a full inverse of the upper-case mapping: U+00B5 goes up to U+039C, which comes down to
// U+03BC. Text taken up and down again may therefore differ from what it was.
char32_t ToLowerInvariant(char32_t c) {
    if (c < 0x80) return InRange(c, 'A', 'Z') ? c + 32 : c;
    if (c < 0x100) return (InRange(c, 0xC0, 0xDE) && c != 0xD7) ? c + 32 : c;
    if (c < 0x180) {
        if (c == 0x178) return 0xFF;
        if ((InRange(c, 0x100, 0x12F) || InRange(c, 0x132, 0x137) || InRange(c, 0x14A, 0x177)) && !IsOdd(c)) {
            return c + 1;
        }
        if ((InRange(c, 0x139, 0x148) || InRange(c, 0x179, 0x17E)) && IsOdd(c)) return c + 1;
        return c;
    }
    if (InRange(c, 0x370, 0x3FF)) {
        // 0x3A2 is unassigned; without the exception it would map to final sigma, 0x3C2.
        if (InRange(c, 0x391, 0x3AB) && c != 0x3A2) return c + 32;
        if (c == 0x386) return 0x3AC;
        if (InRange(c, 0x388, 0x38A)) return c + 37;
        if (c == 0x38C) return 0x3CC;
        if (InRange(c, 0x38E, 0x38F)) return c + 63;
        if (InRange(c, 0x3D8, 0x3EF) && !IsOdd(c)) return c + 1;
        return c;
    }
    if (InRange(c, 0x400, 0x52F)) {
        if (InRange(c, 0x410, 0x42F)) return c + 32;
        if (InRange(c, 0x400, 0x40F)) return c + 80;
        if ((InRange(c, 0x460, 0x481) || InRange(c, 0x48A, 0x4BF) || InRange(c, 0x4D0, 0x52F)) && !IsOdd(c)) {
            return c + 1;
        }
        if (c == 0x4C0) return 0x4CF;
        if (InRange(c, 0x4C1, 0x4CE) && IsOdd(c)) return c + 1;
    }
    return c;
}

// The zero-width space U+200B lies just past the 0x2000 to 0x200A range and does not count, so
// trimming and splitting leave it in place.
bool IsWhiteSpace(char32_t c) {
    return c == ' ' || InRange(c, 0x09, 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           InRange(c, 0x2000, 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

bool Equals(std::string_view a, std::string_view b) { return a == b; }
int Compare(std::string_view a, std::string_view b) {
    // string_view::compare promises only the sign of its result, hence the reduction to -1, 0 or 1
    // below.
    const int r = a.compare(b);  // byte order of UTF-8 is code point order
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}
bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return CompareBy(a, b, FoldUpper) == 0; }
int CompareIgnoreCase(std::string_view a, std::string_view b) { return CompareBy(a, b, FoldUpper); }

std::string ToUpperInvariant(std::string_view s) {
    // The cast picks the code point overload; the bare name is overloaded, so the template could
    // not deduce its type.
    return MapCase(s, static_cast<char32_t (*)(char32_t)>(&ToUpperInvariant));
}
std::string ToLowerInvariant(std::string_view s) {
    return MapCase(s, static_cast<char32_t (*)(char32_t)>(&ToLowerInvariant));
}

int32_t Length(std::string_view s) { return CodePointIndex(s, s.size()); }

std::string Substring(std::string_view s, int32_t startIndex) {
    if (startIndex < 0) throw ArgumentOutOfRangeException("startIndex is negative.");
    const size_t from = ByteOffset(s, startIndex);
    if (from == std::string_view::npos)
        throw ArgumentOutOfRangeException("startIndex is past the end of the text.");
    return std::string(s.substr(from));
}

// The length is measured from the start position, so `to` is a byte count within the rest of the
// text. For "ñandú" with 1 and 3, from is 2 and to is 3, giving "and". A length that runs too far
// throws instead of being cut short.
std::string Substring(std::string_view s, int32_t startIndex, int32_t length) {
    if (startIndex < 0 || length < 0) throw ArgumentOutOfRangeException("startIndex or length is negative.");
    const size_t from = ByteOffset(s, startIndex);
    if (from == std::string_view::npos)
        throw ArgumentOutOfRangeException("startIndex is past the end of the text.");
    const size_t to = ByteOffset(s.substr(from), length);
    if (to == std::string_view::npos) {
        throw ArgumentOutOfRangeException("startIndex and length run past the end of the text.");
    }
    return std::string(s.substr(from, to));
}

char32_t CodePointAt(std::string_view s, int32_t index) {
    const size_t at = index < 0 ? std::string_view::npos : ByteOffset(s, index);
    // ByteOffset accepts the position just past the last character, where there is nothing to
    // read, so that case needs its own test.
    if (at == std::string_view::npos || at >= s.size()) {
        throw IndexOutOfRangeException("Index was outside the bounds of the text.");
    }
    return DecodeAt(s, at).cp;
}

std::string CharAt(std::string_view s, int32_t index) {
    const size_t at = index < 0 ? std::string_view::npos : ByteOffset(s, index);
    if (at == std::string_view::npos || at >= s.size()) {
        throw IndexOutOfRangeException("Index was outside the bounds of the text.");
    }
    // Copies the source bytes, so a malformed byte comes back as it was, where CodePointAt reports
    // U+FFFD.
    return std::string(s.substr(at, DecodeAt(s, at).len));
}

bool IsNullOrEmpty(std::string_view s) { return s.empty(); }
bool IsNullOrEmpty(const char* s) { return s == nullptr || *s == '\0'; }
bool IsNullOrWhiteSpace(std::string_view s) { return TrimWhiteView(s).empty(); }
// The null test must come first, because building a string_view from a null pointer is undefined.
bool IsNullOrWhiteSpace(const char* s) { return s == nullptr || IsNullOrWhiteSpace(std::string_view(s)); }

std::string Trim(std::string_view s) { return std::string(TrimWhiteView(s)); }
std::string TrimStart(std::string_view s) { return std::string(TrimView(s, true, false, IsWhiteSpace)); }
std::string TrimEnd(std::string_view s) { return std::string(TrimView(s, false, true, IsWhiteSpace)); }
std::string Trim(std::string_view s, std::string_view trimChars) {
    return std::string(TrimView(s, true, true, [&](char32_t c) { return InSet(c, trimChars); }));
}
std::string TrimStart(std::string_view s, std::string_view trimChars) {
    return std::string(TrimView(s, true, false, [&](char32_t c) { return InSet(c, trimChars); }));
}
std::string TrimEnd(std::string_view s, std::string_view trimChars) {
    return std::string(TrimView(s, false, true, [&](char32_t c) { return InSet(c, trimChars); }));
}

std::vector<std::string> Split(std::string_view s, char separator, SplitOptions options) {
    // The view points at the by-value parameter, which lives until this call returns; the pieces
    // are copies and do not refer to it.
    return Split(s, std::string_view(&separator, 1), options);
}

std::vector<std::string> Split(std::string_view s, std::string_view separator, SplitOptions options) {
    std::vector<std::string> out;
    // An empty separator would match at `from` again and again without moving it, so the loop
    // below would never end.
    if (separator.empty()) {
        AddPiece(out, s, options);
        return out;
    }
    size_t from = 0;
    for (;;) {
        const size_t at = s.find(separator, from);
        if (at == std::string_view::npos) break;
        AddPiece(out, s.substr(from, at - from), options);
        from = at + separator.size();
    }
    // The text after the last separator is a piece too, even when empty: "a," gives "a" and "",
    // and an empty text gives one empty piece, unless the options drop them.
    AddPiece(out, s.substr(from), options);
    return out;
}

std::vector<std::string> SplitAny(std::string_view s, std::string_view separators, SplitOptions options) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t pos = 0; pos < s.size();) {
        const Decoded d = DecodeAt(s, pos);
        // A malformed byte never cuts, so it stays inside its piece.
        const bool cut = d.valid && (separators.empty() ? IsWhiteSpace(d.cp) : InSet(d.cp, separators));
        if (cut) {
            AddPiece(out, s.substr(from, pos - from), options);
            from = pos + d.len;
        }
        pos += d.len;
    }
    AddPiece(out, s.substr(from), options);
    return out;
}

std::string Replace(std::string_view s, std::string_view oldValue, std::string_view newValue) {
    if (oldValue.empty()) throw ArgumentException("The text to replace is empty.");
    std::string out;
    size_t from = 0;
    for (;;) {
        const size_t at = s.find(oldValue, from);
        if (at == std::string_view::npos) break;
        out.append(s.substr(from, at - from));
        out.append(newValue);
        // The search resumes after the match in the source and never looks at inserted text, so a
        // new value that contains the old one cannot loop. Replacing "aa" by "b" in "aaa" gives
        // "ba".
        from = at + oldValue.size();
    }
    out.append(s.substr(from));
    return out;
}

bool StartsWith(std::string_view s, std::string_view value) { return s.starts_with(value); }
bool EndsWith(std::string_view s, std::string_view value) { return s.ends_with(value); }
bool Contains(std::string_view s, std::string_view value) { return s.find(value) != std::string_view::npos; }

// Case folding keeps every byte length (all mapped pairs share an encoded length), so searching
// the folded texts gives offsets that hold in the originals too.
bool StartsWithIgnoreCase(std::string_view s, std::string_view value) {
    return ToUpperInvariant(s).starts_with(ToUpperInvariant(value));
}
bool EndsWithIgnoreCase(std::string_view s, std::string_view value) {
    return ToUpperInvariant(s).ends_with(ToUpperInvariant(value));
}
bool ContainsIgnoreCase(std::string_view s, std::string_view value) {
    return ToUpperInvariant(s).find(ToUpperInvariant(value)) != std::string::npos;
}

int32_t IndexOf(std::string_view s, std::string_view value, int32_t startIndex) {
    return FindFrom(s, value, startIndex);
}
int32_t IndexOf(std::string_view s, char32_t value, int32_t startIndex) {
    return FindFrom(s, EncodeUtf8(value), startIndex);
}
int32_t LastIndexOf(std::string_view s, std::string_view value) { return FindLast(s, value); }
int32_t LastIndexOf(std::string_view s, char32_t value) { return FindLast(s, EncodeUtf8(value)); }
int32_t IndexOfIgnoreCase(std::string_view s, std::string_view value, int32_t startIndex) {
    // The folded copies are temporaries that last until FindFrom returns, long enough for the
    // views it takes. Folding maps one character to one, so the index also holds for the unfolded
    // text.
    return FindFrom(ToUpperInvariant(s), ToUpperInvariant(value), startIndex);
}
int32_t LastIndexOfIgnoreCase(std::string_view s, std::string_view value) {
    return FindLast(ToUpperInvariant(s), ToUpperInvariant(value));
}

// Text already at or over the width is returned whole, never cut. Padding "ñ" to 3 with '0' gives
// "00ñ", since its two bytes count as one character.
std::string PadLeft(std::string_view s, int32_t totalWidth, char32_t padChar) {
    if (totalWidth < 0) throw ArgumentOutOfRangeException("totalWidth is negative.");
    std::string out;
    const std::string pad = EncodeUtf8(padChar);
    for (int32_t n = Length(s); n < totalWidth; ++n) out += pad;
    out += s;
    return out;
}

std::string PadRight(std::string_view s, int32_t totalWidth, char32_t padChar) {
    if (totalWidth < 0) throw ArgumentOutOfRangeException("totalWidth is negative.");
    std::string out(s);
    const std::string pad = EncodeUtf8(padChar);
    for (int32_t n = Length(s); n < totalWidth; ++n) out += pad;
    return out;
}

namespace {

// Big enough for any real pattern, small enough that a bad text cannot ask for gigabytes.
constexpr int kMaxIndex = 1000000;
constexpr int kMaxAlignment = 1000000;

[[noreturn]] void BadFormat(std::string_view format, std::string_view why) {
    throw FormatException("Format \"" + std::string(format) + "\": " + std::string(why));
}

}  // namespace

// Scans the pattern once, copying literal bytes and filling holes as they come. Going byte by byte
// is sound because in UTF-8 a brace byte never occurs inside a longer sequence. In "{0,-5}" with
// an argument rendered as "ab", alignment is 5 with leftAlign set, so three spaces follow the
// text.
std::string FormatList(std::string_view format, std::span<const FormatArgument> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    const size_t len = format.size();
    size_t pos = 0;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto skipSpaces = [&] {
        while (pos < len && format[pos] == ' ') ++pos;
    };
    while (pos < len) {
        const char ch = format[pos++];
        if (ch == '}') {
            if (pos < len && format[pos] == '}') {
                out += '}';
                ++pos;
                continue;
            }
            BadFormat(format, "unmatched '}'.");
        }
        if (ch != '{') {
            out += ch;
            continue;
        }
        // Doubled braces are tested before a hole is started, so "{{0}}" comes out as "{0}" and
        // uses no argument.
        if (pos < len && format[pos] == '{') {
            out += '{';
            ++pos;
            continue;
        }
        // A hole: index, optional ",alignment", optional ":format", then '}'.
        if (pos >= len || !isDigit(format[pos])) BadFormat(format, "expected an argument index after '{'.");
        int index = 0;
        while (pos < len && isDigit(format[pos])) {
            index = index * 10 + (format[pos++] - '0');
            // Testing after each digit also protects the arithmetic: the index is below 1,000,000
            // before each multiplication, so it cannot overflow an int.
            if (index >= kMaxIndex) BadFormat(format, "argument index is too large.");
        }
        skipSpaces();
        int alignment = 0;
        bool leftAlign = false;
        if (pos < len && format[pos] == ',') {
            ++pos;
            skipSpaces();
            if (pos < len && format[pos] == '-') {
                leftAlign = true;
                ++pos;
            }
            if (pos >= len || !isDigit(format[pos])) BadFormat(format, "expected a number after ','.");
            while (pos < len && isDigit(format[pos])) {
                alignment = alignment * 10 + (format[pos++] - '0');
                if (alignment >= kMaxAlignment) BadFormat(format, "alignment is too large.");
            }
            skipSpaces();
        }
        std::string_view itemFormat;
        if (pos < len && format[pos] == ':') {
            const size_t start = ++pos;
            // The item format ends at the first '}', so it can contain neither brace, not even
            // doubled.
            while (pos < len && format[pos] != '}') {
                if (format[pos] == '{') BadFormat(format, "'{' inside an item format.");
                ++pos;
            }
            itemFormat = format.substr(start, pos - start);
        }
        if (pos >= len || format[pos] != '}') BadFormat(format, "expected '}'.");
        ++pos;
        // The index is checked only once the hole has parsed, so a syntax error in the same hole
        // is reported first.
        if (static_cast<size_t>(index) >= args.size()) {
            BadFormat(format, "index " + std::to_string(index) + " is past the " +
                                  std::to_string(args.size()) + " argument(s).");
        }
        const std::string item =
            args[static_cast<size_t>(index)].render(args[static_cast<size_t>(index)].value, itemFormat);
        // The width counts code points, not bytes. A text longer than the alignment makes `pad`
        // negative and is written whole.
        const int32_t pad = alignment - Length(item);
        if (pad > 0 && !leftAlign) out.append(static_cast<size_t>(pad), ' ');
        out += item;
        if (pad > 0 && leftAlign) out.append(static_cast<size_t>(pad), ' ');
    }
    return out;
}

}  // namespace engine::text
