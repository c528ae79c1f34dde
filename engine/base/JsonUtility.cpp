/*
 * Turns JSON text into documents and back, converts single numbers between C++ and JSON with range
 * checks, and words the errors for both. Text goes through Parse, and the header's templates then
 * walk the document, calling the Read functions here for each numeric field and the Throw
 * functions when a value does not fit. Those errors carry the member's place, spelled out from a
 * chain of Path nodes on the reader's stack. Writing runs the other way: the ToJson functions
 * prepare each floating value and Dump prints the finished document. Nothing here keeps state
 * between calls.
 */
#include "engine/base/JsonUtility.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace engine {

namespace {

using json_detail::Json;
using json_detail::Path;

// The chain links a value to its parents, so the nodes are collected from the innermost outwards
// and printed in reverse: x, _originCoord, 2, placed becomes placed[2]._originCoord.x.
std::string PathText(const Path& path) {
    std::vector<const Path*> nodes;
    // The root has neither parent nor member and ends the walk. A list element has no member
    // either, but its parent is set, so it is still collected.
    for (const Path* node = &path; node != nullptr && (node->parent != nullptr || node->member != nullptr);
         node = node->parent) {
        nodes.push_back(node);
    }
    if (nodes.empty()) return "(top level)";
    std::string text;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const Path& node = **it;
        if (node.member != nullptr) {
            if (!text.empty()) text += '.';
            text += node.member;
        } else {
            text += '[';
            text += std::to_string(node.index);
            text += ']';
        }
    }
    return text;
}

// The text in `what` continues the sentence after the member's name, so it starts with a verb or a
// noun such as "value".
[[noreturn]] void Fail(const Path& path, const std::string& what) {
    throw ArgumentException("JsonUtility: member \"" + PathText(path) + "\" " + what);
}

// Numbers keep their text short in messages; anything else is named by its kind.
std::string Describe(const Json& value) {
    if (value.is_number()) return value.dump();
    if (value.is_string()) return "a string";
    if (value.is_boolean()) return "a boolean";
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    return value.type_name();
}

constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kNegativeInfinity = "-Infinity";
constexpr std::string_view kNaN = "NaN";

// Callers pass only NaN or an infinity: a finite value would come out as one of the infinity
// texts.
Json NonFiniteToJson(double value) {
    if (std::isnan(value)) return std::string(kNaN);
    return std::string(value > 0 ? kInfinity : kNegativeInfinity);
}

// A number, or one of the texts we write for the values JSON has no number for.
double ReadFloating(const Json& in, const Path& path, const char* kind) {
    if (in.is_number()) return in.get<double>();
    if (in.is_string()) {
        const auto& text = in.get_ref<const std::string&>();
        if (text == kInfinity) return std::numeric_limits<double>::infinity();
        if (text == kNegativeInfinity) return -std::numeric_limits<double>::infinity();
        if (text == kNaN) return std::numeric_limits<double>::quiet_NaN();
    }
    // Reached by every other kind, and also by a string that is not exactly one of the three
    // texts, so "1.5" in quotes is an error.
    json_detail::ThrowWrongKind(path, in, kind);
}

bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Older saves hold non-finite floats as bare Infinity/-Infinity/NaN tokens, which no JSON parser
// accepts; quoting them outside strings turns them into the texts our reader understands.
std::optional<std::string> QuoteBareNonFinite(std::string_view text) {
    // A cheap way out that copies nothing. Searching for Infinity finds -Infinity as well.
    if (text.find(kInfinity) == std::string_view::npos && text.find(kNaN) == std::string_view::npos) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(text.size() + 16);
    bool inString = false;
    bool changed = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < text.size()) {
                out += text[i + 1];
                i += 2;
                continue;
            }
            if (c == '"') inString = false;
            ++i;
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
            ++i;
            continue;
        }
        bool quoted = false;
        // At a minus sign only the signed token matches, and it is taken whole. Copying the sign
        // by itself would leave -"Infinity", which is still not JSON.
        for (std::string_view token : {kNegativeInfinity, kInfinity, kNaN}) {
            const std::string_view rest = text.substr(i);
            // The token must end at the end of the text or before a non-word character, so NaN, is
            // quoted while NaNs is left for the parser to reject.
            if (rest.starts_with(token) && (rest.size() == token.size() || !IsWordChar(rest[token.size()]))) {
                out += '"';
                out += token;
                out += '"';
                i += token.size();
                quoted = changed = true;
                break;
            }
        }
        if (!quoted) {
            out += c;
            ++i;
        }
    }
    // The tokens stood only inside strings or longer words, so a second parse would fail just like
    // the first.
    if (!changed) return std::nullopt;
    return out;
}

}  // namespace

namespace json_detail {

// Reads, for example, as: member "hp" is a string, expected a 32-bit integer.
void ThrowWrongKind(const Path& path, const Json& value, const char* expected) {
    Fail(path, std::string("is ") + Describe(value) + ", expected " + expected);
}

void ThrowOutOfRange(const Path& path, const Json& value, const char* fieldKind) {
    Fail(path, "value " + value.dump() + " is out of range for " + fieldKind);
}

void ThrowTooDeep(const Path& path) {
    Fail(path, "is nested deeper than " + std::to_string(kMaxDepth) + " levels");
}

void ThrowTooManyElements(const Path& path, std::size_t count, std::size_t capacity) {
    Fail(path, "has " + std::to_string(count) + " elements, more than the " + std::to_string(capacity) +
                   " it holds");
}

// Wraps a library error in an ArgumentException, the only kind ReadOrNote catches, so a
// member-wise read can note it and go on.
void ThrowConversion(const Path& path, const char* what) {
    Fail(path, std::string("could not be read (") + what + ")");
}

Json FloatToJson(float value) {
    if (!std::isfinite(value)) return NonFiniteToJson(value);
    // The shortest text of the float, held as the double closest to that text, so the writer
    // prints 0.1 for 0.1f instead of the widened 0.10000000149011612.
    char buffer[64];
    // to_chars adds no terminating zero, so the text ends at written.ptr, which bounds the parse
    // below.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = 0.0;
    std::from_chars(buffer, written.ptr, widened);
    // Reading rounds twice (text to double, double to float); in the rare case that lands on a
    // neighbour, keep the exact value, whose text is longer but reads back right.
    if (static_cast<float>(widened) != value) widened = static_cast<double>(value);
    return widened;
}

// The library would dump a non-finite number as null, which reads back as "keep the current
// value"; the strings preserve it.
Json DoubleToJson(double value) {
    if (!std::isfinite(value)) return NonFiniteToJson(value);
    return value;
}

float ReadFloat(const Json& in, const Path& path) {
    const double value = ReadFloating(in, path, "a float");
    // Anything from the largest float up to half a step beyond it still rounds to it.
    constexpr double kFloatLimit = 0x1.ffffffp127;
    // The limit is 2^128 - 2^103, halfway between the largest float and 2^128. The tie itself
    // rounds to infinity, hence >=. Infinities and NaN read from their texts skip the check and
    // pass through the cast.
    if (std::isfinite(value) && std::fabs(value) >= kFloatLimit) ThrowOutOfRange(path, in, "a float");
    return static_cast<float>(value);
}

double ReadDouble(const Json& in, const Path& path) { return ReadFloating(in, path, "a double"); }

int64_t ReadSigned(const Json& in, const Path& path, int digits, const char* fieldKind) {
    // `digits` counts value bits without the sign: 7 gives -128 to 127. With 63 the shift would
    // reach the sign bit and the subtraction would overflow, so the maximum is taken directly.
    const int64_t max = digits >= 63 ? std::numeric_limits<int64_t>::max() : (int64_t{1} << digits) - 1;
    const int64_t min = -max - 1;
    // Must come before the integer test, which is also true for unsigned numbers. The parser
    // stores non-negative integers as unsigned, and one above the int64_t maximum would turn
    // negative if fetched as signed; comparing unsigned catches it.
    if (in.is_number_unsigned()) {
        const auto value = in.get<uint64_t>();
        if (value > static_cast<uint64_t>(max)) ThrowOutOfRange(path, in, fieldKind);
        return static_cast<int64_t>(value);
    }
    if (in.is_number_integer()) {
        const auto value = in.get<int64_t>();
        if (value < min || value > max) ThrowOutOfRange(path, in, fieldKind);
        return value;
    }
    if (in.is_number_float()) {
        // Saved records have always read a fractional number into an integer by truncating.
        const double truncated = std::trunc(in.get<double>());
        // 2^digits is exact as a double, whereas the int64_t maximum would round up to 2^63; hence
        // the strict upper bound. For 7 digits, 127.9 reads as 127, -128.9 as -128, and 128.0 is
        // refused. The test precedes the cast because casting an out-of-range double is undefined.
        const double limit = std::ldexp(1.0, digits);
        if (!std::isfinite(truncated) || truncated < -limit || truncated >= limit) {
            ThrowOutOfRange(path, in, fieldKind);
        }
        return static_cast<int64_t>(truncated);
    }
    ThrowWrongKind(path, in, fieldKind);
}

uint64_t ReadUnsigned(const Json& in, const Path& path, int digits, const char* fieldKind) {
    // Shifting a 64-bit value by 64 is undefined, so the full width has its own case. 8 digits
    // give 255.
    const uint64_t max = digits >= 64 ? std::numeric_limits<uint64_t>::max() : (uint64_t{1} << digits) - 1;
    if (in.is_number_unsigned()) {
        const auto value = in.get<uint64_t>();
        if (value > max) ThrowOutOfRange(path, in, fieldKind);
        return value;
    }
    if (in.is_number_integer()) {
        const auto value = in.get<int64_t>();
        // The sign is tested before the cast, which would turn -1 into the largest uint64_t.
        if (value < 0 || static_cast<uint64_t>(value) > max) ThrowOutOfRange(path, in, fieldKind);
        return static_cast<uint64_t>(value);
    }
    if (in.is_number_float()) {
        const double truncated = std::trunc(in.get<double>());
        const double limit = std::ldexp(1.0, digits);
        // The test looks at the truncated value: -0.5 becomes negative zero, which is not below
        // 0.0, and reads as 0, while -1.5 becomes -1 and is refused.
        if (!std::isfinite(truncated) || truncated < 0.0 || truncated >= limit)
            ThrowOutOfRange(path, in, fieldKind);
        return static_cast<uint64_t>(truncated);
    }
    ThrowWrongKind(path, in, fieldKind);
}

}  // namespace json_detail

// The text is parsed as it stands first, so valid JSON never pays for the token scan; only a
// failure leads to quoting bare tokens and one more try.
nlohmann::ordered_json JsonUtility::Parse(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        if (auto quoted = QuoteBareNonFinite(text)) {
            try {
                return Json::parse(*quoted);
            } catch (const nlohmann::json::exception&) {
                // Report the first error: it points into the caller's own text.
            }
        }
        throw ArgumentException(std::string("JsonUtility: the text is not valid JSON: ") + e.what());
    }
}

std::string JsonUtility::Dump(const nlohmann::ordered_json& value, bool prettyPrint) {
    try {
        // An indent of -1 selects the compact form. The library's default handler throws on
        // invalid UTF-8, which is rethrown as the one error type callers handle.
        return value.dump(prettyPrint ? 4 : -1);
    } catch (const nlohmann::json::exception& e) {
        throw ArgumentException(std::string("JsonUtility: the record holds a text that is not UTF-8: ") +
                                e.what());
    }
}

// ReadTop and FromJsonMemberwise call this before any member is read, so a top-level list, number
// or null is thrown even in a member-wise read, not noted.
void JsonUtility::RequireObject(const nlohmann::ordered_json& value) {
    if (!value.is_object()) {
        throw ArgumentException(std::string("JsonUtility: expected a JSON object at the top level, found ") +
                                value.type_name());
    }
}

}  // namespace engine
