#include "engine/base/JsonString.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include <nlohmann/json.hpp>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace engine::json_string {
namespace {

// The length of the well-formed UTF-8 character starting at `at`, or 0 (overlong forms,
// surrogates, values past the last code point and cut-off sequences are not well formed).
size_t Utf8Length(std::string_view text, size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    uint32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

// The first byte from `p` on that a JSON string cannot simply copy: a quote, a backslash, a
// control character or a byte of a multi-byte character; `end` when there is none.
const char* NextSpecial(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Compared as signed bytes, those of multi-byte characters are below the blank too.
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)), _mm_cmplt_epi8(v, space));
        if (const int mask = _mm_movemask_epi8(special); mask != 0)
            return p + std::countr_zero(static_cast<unsigned>(mask));
    }
#endif
    for (; p < end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) return p;
    }
    return end;
}

// How a JSON string writes each byte: 0 as it is, 1 after a backslash (the quote and the
// backslash), 2 otherwise (control characters, and the bytes of multi-byte characters, which are
// checked first).
constexpr auto kByteKind = [] {
    std::array<uint8_t, 256> kind{};
    for (int c = 0; c < 256; ++c) kind[static_cast<size_t>(c)] = c < 0x20 || c >= 0x80 ? 2 : 0;
    kind['"'] = 1;
    kind['\\'] = 1;
    return kind;
}();

// The first two bytes each byte writes as (the second one is overwritten next when the byte
// writes as itself), so a byte costs one store whether it is escaped or not.
constexpr auto kBytePair = [] {
    std::array<std::array<char, 2>, 256> pair{};
    for (int c = 0; c < 256; ++c) pair[static_cast<size_t>(c)] = {static_cast<char>(c), 0};
    pair['"'] = {'\\', '"'};
    pair['\\'] = {'\\', '\\'};
    return pair;
}();

// What eight bytes of text hold, tested all at once: whether any is a quote or a backslash, and
// whether any is neither of those nor plain ASCII (a control character or a byte of a multi-byte
// character). The borrow tests may misplace which byte it is, never whether there is one.
struct WordKinds {
    bool escaped = false;
    bool other = false;
};
WordKinds KindsOf(uint64_t w) {
    constexpr uint64_t ones = 0x0101010101010101ULL;
    constexpr uint64_t highs = 0x8080808080808080ULL;
    const auto anyZero = [](uint64_t v) { return (v - ones) & ~v; };
    const uint64_t quote = anyZero(w ^ (ones * '"'));
    const uint64_t backslash = anyZero(w ^ (ones * '\\'));
    const uint64_t control = (w - ones * 0x20) & ~w;
    return {((quote | backslash) & highs) != 0, ((control | w) & highs) != 0};
}

#if defined(__x86_64__)
// For each pattern of escaped bytes among eight (bit i for byte i): the byte shuffle that spreads
// the eight out with a backslash before each escaped one, taken from byte 8 of the shuffled
// register, which holds a backslash; and how many bytes come out.
struct SpreadTable {
    std::array<std::array<uint8_t, 16>, 256> shuffle{};
    std::array<uint8_t, 256> length{};
};
constexpr SpreadTable kSpread = [] {
    SpreadTable t;
    for (size_t m = 0; m < 256; ++m) {
        size_t j = 0;
        for (uint8_t i = 0; i < 8; ++i) {
            if ((m >> i) & 1) t.shuffle[m][j++] = 8;
            t.shuffle[m][j++] = i;
        }
        for (; j < 16; ++j) t.shuffle[m][j] = 0x80;  // a zero, written over by what comes next
        t.length[m] = static_cast<uint8_t>(8 + std::popcount(m));
    }
    return t;
}();

// Asked once, on first use: a namespace-scope answer would depend on the processor check having
// run before this file's initialisers.
bool HasByteShuffle() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return has;
}

// Sixteen bytes at a time while they hold only plain ASCII, quotes and backslashes: the escaped
// ones found by comparison, each half spread out by one shuffle, no branch on the text. Answers
// where it stopped: at a block holding anything else, or with fewer than sixteen bytes left.
// Writes up to 32 bytes a block, past what it keeps.
__attribute__((target("ssse3"))) size_t EscapeBlocks(const char* text, size_t i, size_t end, char*& at) {
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    char* out = at;
    for (; i + 16 <= end; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        // Compared as signed bytes, those of multi-byte characters are below the blank too.
        if (_mm_movemask_epi8(_mm_cmplt_epi8(v, space)) != 0) break;
        const auto escaped = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash))));
        const unsigned low = escaped & 0xff;
        const unsigned high = escaped >> 8;
        const auto spread = [](unsigned m) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSpread.shuffle[m].data()));
        };
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_shuffle_epi8(_mm_unpacklo_epi64(v, backslash), spread(low)));
        out += kSpread.length[low];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_shuffle_epi8(_mm_unpackhi_epi64(v, backslash), spread(high)));
        out += kSpread.length[high];
    }
    at = out;
    return i;
}

// The byte compress, asked once as the byte shuffle is.
bool HasByteCompress() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512bw") != 0 && __builtin_cpu_supports("avx512vbmi2") != 0;
    }();
    return has;
}

#define SUNNYACRE_WIDE __attribute__((target("avx512f,avx512bw,avx512vbmi2")))

// Thirty-two bytes of text, each byte twice in a pair.
SUNNYACRE_WIDE inline __m512i Doubled(const char* text) {
    const __m512i wide = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(text)));
    return _mm512_or_si512(wide, _mm512_slli_epi16(wide, 8));
}

// Compared as signed bytes, those of multi-byte characters are below the blank too.
SUNNYACRE_WIDE inline __mmask64 NotPlain(__m512i doubled) {
    return _mm512_cmplt_epi8_mask(doubled, _mm512_set1_epi8(0x20));
}

// Each pair becomes a backslash and the byte, and one compress keeps the bytes and the
// backslashes of the escaped ones. Writes 64 bytes, past what it keeps.
SUNNYACRE_WIDE inline char* Spread(char* out, __m512i doubled) {
    const __m512i backslash = _mm512_set1_epi8('\\');
    constexpr __mmask64 kFirstOfPair = 0x5555555555555555ULL;
    const __mmask64 keep = _mm512_cmpeq_epi8_mask(doubled, _mm512_set1_epi8('"')) |
                           _mm512_cmpeq_epi8_mask(doubled, backslash) | ~kFirstOfPair;
    _mm512_storeu_si512(
        out, _mm512_maskz_compress_epi8(keep, _mm512_mask_blend_epi8(kFirstOfPair, doubled, backslash)));
    return out + std::popcount(keep);
}

// As EscapeBlocks, sixty-four bytes at a time, in two halves whose compresses overlap. Writes up
// to 64 bytes past what it keeps.
SUNNYACRE_WIDE size_t EscapeWideBlocks(const char* text, size_t i, size_t end, char*& at) {
    char* out = at;
    for (; i + 64 <= end; i += 64) {
        const __m512i low = Doubled(text + i);
        const __m512i high = Doubled(text + i + 32);
        if ((NotPlain(low) | NotPlain(high)) != 0) break;
        out = Spread(out, low);
        out = Spread(out, high);
    }
    at = out;
    return i;
}
#undef SUNNYACRE_WIDE
#endif

}  // namespace

// The common case (quotes and backslashes among plain text, as in the save table's nested JSON)
// runs here in one pass; a control character or invalid UTF-8 stops it.
char* Write(char* at, std::string_view text) {
    *at++ = '"';
#if defined(__x86_64__)
    const bool byteCompress = HasByteCompress();
    const bool byteShuffle = HasByteShuffle();
#endif
    for (size_t i = 0; i < text.size();) {
#if defined(__x86_64__)
        if (byteCompress) i = EscapeWideBlocks(text.data(), i, text.size(), at);
        if (byteShuffle) i = EscapeBlocks(text.data(), i, text.size(), at);
#endif
        if (i + 8 <= text.size()) {
            uint64_t word;
            std::memcpy(&word, text.data() + i, 8);
            if (const WordKinds kinds = KindsOf(word); !kinds.other) {
                if (!kinds.escaped) {
                    std::memcpy(at, &word, 8);
                    at += 8;
                } else {
                    // Only quotes and backslashes among plain text: each byte as itself or
                    // escaped, without a branch (they come every few bytes in nested JSON).
#pragma GCC unroll 8
                    for (size_t k = 0; k < 8; ++k) {
                        const auto c = static_cast<unsigned char>(text[i + k]);
                        std::memcpy(at, kBytePair[c].data(), 2);
                        at += 1 + kByteKind[c];
                    }
                }
                i += 8;
                continue;
            }
        }
        for (const size_t wordEnd = std::min(i + 8, text.size()); i < wordEnd;) {
            const auto c = static_cast<unsigned char>(text[i]);
            const uint8_t kind = kByteKind[c];
            if (kind < 2) {
                std::memcpy(at, kBytePair[c].data(), 2);
                at += 1 + kind;
                ++i;
            } else if (const size_t length = c >= 0x80 ? Utf8Length(text, i) : 0; length != 0) {
                std::memcpy(at, text.data() + i, length);
                at += length;
                i += length;
            } else {
                return nullptr;
            }
        }
    }
    *at++ = '"';
    return at;
}

std::string Dump(std::string_view text) {
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool Read(const char*& at, const char* end, std::string& out) {
    while (true) {
        const char* stop = NextSpecial(at, end);
        out.append(at, stop);
        at = stop;
        if (at == end) return false;
        const auto c = static_cast<unsigned char>(*at);
        if (c == '"') {
            ++at;
            return true;
        }
        if (c == '\\') {
            if (end - at < 2) return false;
            char escaped = 0;
            switch (at[1]) {
                case '"':
                case '\\':
                case '/':
                    escaped = at[1];
                    break;
                case 'b':
                    escaped = '\b';
                    break;
                case 'f':
                    escaped = '\f';
                    break;
                case 'n':
                    escaped = '\n';
                    break;
                case 'r':
                    escaped = '\r';
                    break;
                case 't':
                    escaped = '\t';
                    break;
                default:
                    return false;  // \u, or no escape at all
            }
            out += escaped;
            at += 2;
            continue;
        }
        if (c < 0x80) return false;  // a control character
        const size_t length = Utf8Length(std::string_view(at, static_cast<size_t>(end - at)), 0);
        if (length == 0) return false;
        out.append(at, length);
        at += length;
    }
}

}  // namespace engine::json_string
