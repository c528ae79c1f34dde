/*
 * Rewrites text between naming styles and resets transforms. The text functions share one path:
 * Chars cuts the UTF-8 input into characters, the IsUpper, IsLower and IsDigit tests classify
 * them, and Upper or Lower re-encode the ones that change case. ToTitleLowerCase builds on
 * ToTitleCase and cuts its lowered result a second time.
 */
#include "core/util/ExtensionMethods.h"

#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"
#include "engine/runtime/Transform.h"

namespace QTR_Framework::ExtensionMethods {

namespace {

// One character of the text: its bytes as written, and its code point when they are valid.
struct Char {
    // Points into the text given to Chars, which must stay alive as long as the Char does.
    std::string_view bytes;
    char32_t cp = 0;
    bool valid = false;
};

// Splits the text into characters, reading each with engine::text's decoder; a byte that does
// not start a well-formed sequence is a character of its own.
std::vector<Char> Chars(std::string_view s) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::vector<Char> out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        const auto lead = static_cast<unsigned char>(s[pos]);
        // Only a first guess from the lead byte: a stray continuation byte such as 0x80 also gets
        // 4, and the check below has to reject it.
        const std::size_t len = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
        const std::string_view bytes = s.substr(pos, len);
        const std::u32string decoded = engine::text::DecodeUtf8(bytes);
        // substr clips at the end of the text, so a cut-off sequence shows up as a short size.
        // U+FFFD counts as a decoding failure unless the text really spells that character.
        if (bytes.size() == len && decoded.size() == 1 &&
            (decoded[0] != U'\uFFFD' || bytes == kReplacement)) {
            out.push_back({bytes, decoded[0], true});
            pos += len;
        } else {
            out.push_back({s.substr(pos, 1), 0, false});
            // Moving on by a single byte lets a good character right after a bad byte still be
            // recognised.
            pos += 1;
        }
    }
    return out;
}

// A character is upper-case when lowering changes it, so digits and blanks are not.
bool IsUpper(const Char& c) { return c.valid && engine::text::ToLowerInvariant(c.cp) != c.cp; }
// "ß" has no upper-case partner but is a lower-case letter all the same.
bool IsLower(const Char& c) {
    return c.valid && (engine::text::ToUpperInvariant(c.cp) != c.cp || c.cp == U'\u00DF');
}
bool IsDigit(const Char& c) { return c.valid && c.cp >= U'0' && c.cp <= U'9'; }

std::string Upper(const Char& c) {
    return c.valid ? engine::text::EncodeUtf8(engine::text::ToUpperInvariant(c.cp)) : std::string(c.bytes);
}
std::string Lower(const Char& c) {
    return c.valid ? engine::text::EncodeUtf8(engine::text::ToLowerInvariant(c.cp)) : std::string(c.bytes);
}

}  // namespace

std::string SplitByCapital(std::string_view text) {
    std::string out;
    const std::vector<Char> chars = Chars(text);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // Runs of capitals are split too: "ABC" becomes "A B C".
        if (i > 0 && IsUpper(chars[i])) out += ' ';
        out += chars[i].bytes;
    }
    return out;
}

std::string ToTitleCase(std::string_view text) {
    const std::vector<Char> chars = Chars(text);
    if (chars.empty()) return {};
    std::string out = Upper(chars[0]);
    for (std::size_t i = 1; i < chars.size(); ++i) {
        const Char& c = chars[i];
        // The last character is compared with itself, so it never gets a blank after it.
        const Char& next = i + 1 < chars.size() ? chars[i + 1] : c;
        out += c.bytes;
        // In "myValue2" the blanks follow "y" (before "V") and "e" (before "2"). The loop starts
        // at the second character, so nothing is put after the first: "aB" gives "AB".
        if ((IsDigit(c) && IsUpper(next)) || (IsLower(c) && (IsUpper(next) || IsDigit(next)))) out += ' ';
    }
    return out;
}

std::string ToCamelCase(std::string_view text) {
    const std::vector<Char> chars = Chars(text);
    if (chars.empty()) return {};
    // The rest is cut at the original byte length, because the lowered character may encode to a
    // different number of bytes.
    return Lower(chars[0]) + std::string(text.substr(chars[0].bytes.size()));
}

std::string ToTitleLowerCase(std::string_view text) {
    const std::string lowered = engine::text::ToLowerInvariant(ToTitleCase(text));
    std::string out;
    for (const Char& c : Chars(lowered)) {
        // Neighbouring digits are parted as well: "a12" ends as "a 1 2".
        if (IsDigit(c)) out += ' ';
        out += c.bytes;
    }
    return out;
}

std::string ToPascalCase(std::string_view text) {
    if (text.empty()) throw engine::ArgumentException("ToPascalCase: the text is empty.");
    std::string out;
    bool upperNext = true;
    for (const Char& c : Chars(text)) {
        if (c.valid && c.cp == U' ') {
            // A run of blanks just sets the flag again, so "a  b" gives "AB", and text of blanks
            // alone gives an empty string.
            upperNext = true;
            continue;
        }
        out += upperNext ? Upper(c) : std::string(c.bytes);
        upperNext = false;
    }
    return out;
}

void GlobalReset(engine::Transform* transform) {
    if (transform == nullptr)
        throw engine::ArgumentNullException("transform: GlobalReset of a null transform");
    transform->SetPosition(engine::Vector3::zero);
    transform->SetRotation(engine::Quaternion::identity);
    transform->SetLocalScale(engine::Vector3::one);
}

void LocalReset(engine::Transform* transform) {
    if (transform == nullptr)
        throw engine::ArgumentNullException("transform: LocalReset of a null transform");
    transform->SetLocalPosition(engine::Vector3::zero);
    transform->SetLocalRotation(engine::Quaternion::identity);
    transform->SetLocalScale(engine::Vector3::one);
}

}  // namespace QTR_Framework::ExtensionMethods
