/*
 * Turns numbers, booleans and bytes into text and back, with fixed symbols and no dependence on a
 * locale. Most number formatting goes through Number, a decimal digit string with a scale: it is
 * filled from an integer or a floating value, rounded in decimal, and then written by a fixed,
 * general, exponent or custom-pattern writer. A format is first tried as a standard letter with a
 * precision, and otherwise read as a custom pattern. Parsing trims the text, checks its shape and
 * then converts; the Try forms report failure by returning false, the others by throwing. The
 * functions share no mutable state.
 */
#include "engine/base/Convert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/base/Exceptions.h"

namespace engine {
namespace {

constexpr int kMaxPrecision = 999;
// Custom patterns round a floating value to this many significant digits before the pattern is
// applied, which hides the tail of the binary value: the double 0.1 reaches the pattern as the
// single digit 1.
constexpr int kDoubleCustomPrecision = 15;
constexpr int kFloatCustomPrecision = 7;
constexpr std::string_view kPerMille = "\xE2\x80\xB0";  // ‰
constexpr std::string_view kCurrency = "\xC2\xA4";      // ¤, the invariant currency sign

// A decimal number as a digit string: value = 0.d1d2d3... x 10^scale. No leading or trailing
// zeros are kept; no digits means zero.
struct Number {
    // May be true with no digits, for negative zero. The general form then prints "-0", while the
    // fixed, exponent and custom forms look at digits as well and leave the sign out.
    bool negative = false;
    std::string digits;
    // 123.45 is "12345" with scale 3, and 0.00012 is "12" with scale -3.
    int scale = 0;
};

// Dropping trailing zeros leaves the value and the scale alone, because the digits count from the
// point rightwards: "1200" with scale 4 becomes "12" with scale 4. Zero gets scale 0 so that the
// writers see one form of it.
void Normalise(Number& n) {
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    if (n.digits.empty()) n.scale = 0;
}

Number FromInteger(bool negative, uint64_t magnitude) {
    Number n;
    n.negative = negative;
    if (magnitude != 0) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
        n.digits.assign(buf, r.ptr);
        // Taken before Normalise shortens the digits, since it must count the integer digits,
        // including trailing zeros.
        n.scale = static_cast<int>(n.digits.size());
        Normalise(n);
    }
    return n;
}

// Reads to_chars' scientific output "d[.ddd]e(+|-)xx" of a positive value.
Number FromScientific(std::string_view text, bool negative) {
    Number n;
    n.negative = negative;
    const size_t e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (c != '.') n.digits.push_back(c);
    }
    std::string_view expText = text.substr(e + 1);
    const bool expNegative = expText.front() == '-';
    expText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    // The source has one digit before the point and Number has none, hence the extra one:
    // "1.5e+02" becomes "15" with scale 3.
    n.scale = (expNegative ? -exponent : exponent) + 1;
    if (n.digits.find_first_not_of('0') == std::string::npos) n.digits.clear();
    Normalise(n);
    return n;
}

// Every finite double has at most 767 significant decimal digits, so 767 digits after the first
// give its exact value; rounding is then ours to do.
Number ExactDigits(double value) {
    // signbit also sees the sign of negative zero, which a comparison with 0 would miss.
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    if (magnitude == 0) return Number{negative, {}, 0};
    // Room for the first digit, the point, 767 digits and an exponent such as e-324.
    char buf[800];
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 767);
    return FromScientific({buf, static_cast<size_t>(r.ptr - buf)}, negative);
}

// Gives the fewest digits that read back as the same F. The type matters: 0.1f yields "1", but the
// same value widened to double needs many more digits to be told from its neighbours.
template <class F>
Number ShortestDigits(F value) {
    const bool negative = std::signbit(value);
    const F magnitude = std::fabs(value);
    if (magnitude == 0) return Number{negative, {}, 0};
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    return FromScientific({buf, static_cast<size_t>(r.ptr - buf)}, negative);
}

// Keeps `pos` significant digits, rounding the midpoint away from zero.
void RoundNumber(Number& n, int pos) {
    // Nothing lies beyond pos, so the number is already exact at that length.
    if (pos >= static_cast<int>(n.digits.size())) return;
    // The cut lies more than one place before the first digit, so the value is below half a unit
    // and becomes zero: 0.06 with no decimals has scale -1 and pos -1.
    if (pos < 0) {
        n.digits.clear();
    } else {
        // Only the first dropped digit decides. At pos 0 this still works: 0.6 with no decimals
        // drops its 6 and rounds up to 1.
        const bool up = n.digits[static_cast<size_t>(pos)] >= '5';
        n.digits.resize(static_cast<size_t>(pos));
        if (up) {
            // The carry runs left through nines, which become trailing zeros and are dropped:
            // "1999" cut to three digits gives "2" with the scale unchanged.
            size_t i = n.digits.size();
            while (i > 0 && n.digits[i - 1] == '9') --i;
            if (i > 0) {
                n.digits.resize(i);
                ++n.digits[i - 1];
            } else {
                // Nothing but nines was kept, so the number gains an integer place: 9.99 to two
                // digits becomes "1" with scale 2, which is 10.
                n.digits = "1";
                ++n.scale;
            }
        }
    }
    Normalise(n);
}

// Pads to minDigits but does not cut: exponent 5 with three digits and plusSign gives "E+005". A
// minus is written even without plusSign.
void AppendExponent(std::string& out, int exponent, char expChar, int minDigits, bool plusSign) {
    out += expChar;
    if (exponent < 0) {
        out += '-';
        exponent = -exponent;
    } else if (plusSign) {
        out += '+';
    }
    const std::string d = std::to_string(exponent);
    if (static_cast<int>(d.size()) < minDigits) out.append(static_cast<size_t>(minDigits) - d.size(), '0');
    out += d;
}

void AppendGrouped(std::string& out, std::string_view intPart) {
    const size_t n = intPart.size();
    for (size_t i = 0; i < n; ++i) {
        // Counts the digits still to come, so groups line up from the right: in "1234567" commas
        // fall before the 2 and the 5.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += intPart[i];
    }
}

// Writes digits without a sign and without rounding; the caller rounds to the wanted decimals
// first, or the rest would simply be cut off.
void AppendFixed(std::string& out, const Number& n, int decimals, bool grouping) {
    const int len = static_cast<int>(n.digits.size());
    std::string intPart;
    if (len == 0 || n.scale <= 0) {
        intPart = "0";
    } else {
        // Places past the stored digits are the trimmed zeros: "12" with scale 4 writes 1200.
        for (int k = 0; k < n.scale; ++k) intPart += k < len ? n.digits[static_cast<size_t>(k)] : '0';
    }
    if (grouping) {
        AppendGrouped(out, intPart);
    } else {
        out += intPart;
    }
    if (decimals > 0) {
        out += '.';
        for (int k = 0; k < decimals; ++k) {
            // Negative while still in the zeros after the point: 0.05 has scale -1, so the first
            // decimal is '0' and the second is the 5.
            const int idx = n.scale + k;
            out += (idx >= 0 && idx < len) ? n.digits[static_cast<size_t>(idx)] : '0';
        }
    }
}

// The general form: plain digits unless the exponent leaves [-5, nMaxDigits), then d.dddE+xx.
void AppendGeneral(std::string& out, const Number& n, int nMaxDigits, char expChar) {
    int digPos = n.scale;
    bool scientific = false;
    // 0.0001 has scale -3 and stays plain; 0.00001 has scale -4 and becomes 1E-05. On the upper
    // side, 123456 rounded to three digits has scale 6, above 3, and becomes 1.23E+05.
    if (digPos > nMaxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    const size_t len = n.digits.size();
    size_t i = 0;
    if (digPos > 0) {
        // Integer places without a stored digit are filled with zeros; in scientific form digPos
        // is 1, so one digit goes before the point.
        do {
            out += i < len ? n.digits[i++] : '0';
        } while (--digPos > 0);
    } else {
        out += '0';
    }
    if (i < len || digPos < 0) {
        out += '.';
        // A negative digPos counts the zeros between the point and the first digit: 0.0012 has
        // scale -2 and gets two.
        for (; digPos < 0; ++digPos) out += '0';
        while (i < len) out += n.digits[i++];
    }
    if (scientific) AppendExponent(out, n.scale - 1, expChar, 2, true);
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A standard format is one letter and up to a few digits; anything else is a custom pattern.
bool ParseStandard(std::string_view format, char& letter, int& precision) {
    // An empty format is G with precision -1, which stands for "none given" and differs from an
    // explicit 0.
    if (format.empty()) {
        letter = 'G';
        precision = -1;
        return true;
    }
    if (!IsAsciiLetter(format[0])) return false;
    letter = format[0];
    precision = -1;
    if (format.size() == 1) return true;
    std::string_view rest = format.substr(1);
    // Anything but digits after the letter makes the whole text a custom pattern, even though
    // letter and precision have been written by then; callers ignore them on false.
    if (!std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    // At most three digits get through, so the sum below cannot pass 999.
    if (rest.size() > 3)
        throw FormatException("Precision in format \"" + std::string(format) + "\" is above 999.");
    precision = 0;
    for (char c : rest) precision = precision * 10 + (c - '0');
    return true;
}

// Being noreturn, it can end a switch branch without a return or break after it.
[[noreturn]] void BadSpecifier(std::string_view format) {
    throw FormatException("Format specifier \"" + std::string(format) + "\" was invalid.");
}

// F, N, P, C and E, shared by integers and floats.
std::string FormatCommon(Number n, char letter, int precision, std::string_view format) {
    std::string out;
    // Called after rounding on purpose: -0.001 with two decimals has lost its digits by then and
    // prints "0.00", not "-0.00".
    auto sign = [&] {
        if (n.negative && !n.digits.empty()) out += '-';
    };
    switch (Upper(letter)) {
        case 'F':
        case 'N': {
            const int decimals = precision < 0 ? 2 : precision;
            // Scale plus decimals is the number of significant digits to keep: 123.456 with one
            // decimal keeps 3 + 1 and gives 123.5.
            RoundNumber(n, n.scale + decimals);
            sign();
            AppendFixed(out, n, decimals, Upper(letter) == 'N');
            return out;
        }
        case 'P': {
            const int decimals = precision < 0 ? 2 : precision;
            // Multiplies by 100 by moving the point, before rounding, so the decimals count in the
            // percentage: 0.1234 with one decimal gives "12.3 %". Zero must keep scale 0.
            if (!n.digits.empty()) n.scale += 2;
            RoundNumber(n, n.scale + decimals);
            sign();
            AppendFixed(out, n, decimals, true);
            out += " %";
            return out;
        }
        case 'C': {
            const int decimals = precision < 0 ? 2 : precision;
            RoundNumber(n, n.scale + decimals);
            // Decided after rounding, so an amount that rounds to zero gets no parentheses.
            const bool negative = n.negative && !n.digits.empty();
            if (negative) out += '(';
            out += kCurrency;
            AppendFixed(out, n, decimals, true);
            if (negative) out += ')';
            return out;
        }
        case 'E': {
            const int decimals = precision < 0 ? 6 : precision;
            // One digit stands before the point, so one more than the decimals is kept.
            RoundNumber(n, decimals + 1);
            sign();
            out += n.digits.empty() ? '0' : n.digits[0];
            if (decimals > 0) {
                out += '.';
                for (int k = 1; k <= decimals; ++k) {
                    out += k < static_cast<int>(n.digits.size()) ? n.digits[static_cast<size_t>(k)] : '0';
                }
            }
            // Zero has no leading digit to measure and is given exponent 0. Passing letter keeps
            // the case that the format used.
            AppendExponent(out, n.digits.empty() ? 0 : n.scale - 1, letter, 3, true);
            return out;
        }
        default:
            BadSpecifier(format);
    }
}

// Start of section `section` (0 positive, 1 negative, 2 zero) of a custom pattern; a missing or
// empty section falls back to the first.
size_t FindSection(std::string_view f, int section) {
    if (section == 0) return 0;
    // Semicolons inside quotes or after a backslash are text and do not end a section. For
    // "0;(0);-" section 1 starts at 2 and section 2 at 6.
    size_t src = 0;
    while (src < f.size()) {
        const char ch = f[src++];
        if (ch == '\'' || ch == '"') {
            while (src < f.size() && f[src++] != ch) {
            }
        } else if (ch == '\\') {
            if (src < f.size()) ++src;
        } else if (ch == ';') {
            // section counts down the separators still to pass.
            if (--section != 0) continue;
            if (src < f.size() && f[src] != ';') return src;
            return 0;
        }
    }
    return 0;
}

// What one section of a custom numeric format asks for: its digit placeholders, where its decimal
// point falls, and how the number is scaled ('%', per mille, commas before the point).
struct CustomSection {
    // The positions below are counts of placeholders seen so far. "#,##0.00" gives digitCount 6,
    // decimalPos 4, firstDigit 3 and lastDigit 6.
    int digitCount = 0;
    int decimalPos = -1;
    int firstDigit = std::numeric_limits<int>::max();  // placeholders from the first '0'
    int lastDigit = 0;                                 // placeholders up to the last '0'
    bool scientific = false;
    bool thousandSeps = false;
    int scaleAdjust = 0;
};

// Measures a section without writing anything. EmitCustom walks the same text later, so both must
// agree on what is quoted, escaped or an exponent; otherwise the counts would not match the
// placeholders written.
CustomSection ScanSection(std::string_view f, size_t section) {
    const size_t len = f.size();
    CustomSection c;
    int thousandPos = -1;
    int thousandCount = 0;
    size_t src = section;
    while (src < len) {
        const char ch = f[src++];
        if (ch == ';') break;
        switch (ch) {
            case '#':
                ++c.digitCount;
                break;
            case '0':
                if (c.firstDigit == std::numeric_limits<int>::max()) c.firstDigit = c.digitCount;
                ++c.digitCount;
                c.lastDigit = c.digitCount;
                break;
            case '.':
                if (c.decimalPos < 0) c.decimalPos = c.digitCount;
                break;
            case ',':
                // A comma matters only after a placeholder and before the point. Its meaning
                // depends on what follows: a placeholder after it makes it a request for grouping,
                // while commas directly before the point divide by 1000 each. The position and the
                // length of the latest run are kept until that is known.
                if (c.digitCount > 0 && c.decimalPos < 0) {
                    if (thousandPos >= 0) {
                        if (thousandPos == c.digitCount) {
                            ++thousandCount;
                            break;
                        }
                        c.thousandSeps = true;
                    }
                    thousandPos = c.digitCount;
                    thousandCount = 1;
                }
                break;
            case '%':
                // Moves the point two places per sign; the sign itself is copied by EmitCustom as
                // ordinary text.
                c.scaleAdjust += 2;
                break;
            case '\'':
            case '"':
                while (src < len && f[src++] != ch) {
                }
                break;
            case '\\':
                if (src < len) ++src;
                break;
            case 'E':
            case 'e':
                // Without a zero, or a sign and a zero, behind it, the letter is literal text.
                if ((src < len && f[src] == '0') ||
                    (src + 1 < len && (f[src] == '+' || f[src] == '-') && f[src + 1] == '0')) {
                    // Steps over the sign or first zero and then the rest, so that exponent zeros
                    // are not counted as digit placeholders.
                    while (++src < len && f[src] == '0') {
                    }
                    c.scientific = true;
                }
                break;
            default:
                if (f.substr(src - 1, kPerMille.size()) == kPerMille) {
                    c.scaleAdjust += 3;
                    // The sign takes several bytes, so the remaining ones are skipped here.
                    src += kPerMille.size() - 1;
                }
                break;
        }
    }
    // Without a point, the section's placeholders are all integer places.
    if (c.decimalPos < 0) c.decimalPos = c.digitCount;
    if (thousandPos >= 0) {
        // "0,," ends with a run of two commas at the point, so the scale drops by 6 and 12345678
        // prints as 12. In "#,##0" the comma is not at the point and turns on grouping.
        if (thousandPos == c.decimalPos) {
            c.scaleAdjust -= thousandCount * 3;
        } else {
            c.thousandSeps = true;
        }
    }
    return c;
}

// Writes the rounded number through the section's placeholders and literals.
std::string EmitCustom(const Number& n, std::string_view f, size_t section, const CustomSection& c) {
    const size_t len = f.size();
    const int decimalPos = c.decimalPos;
    const int digitCount = c.digitCount;
    bool scientific = c.scientific;  // cleared once the exponent is written
    // From here on, places are counted from the point: 1 is the units place, 0 the first decimal,
    // -1 the second. For "#,##0.00" firstDigit becomes 1 and lastDigit -2, the bounds between
    // which zeros are forced.
    const int firstDigit = c.firstDigit < decimalPos ? decimalPos - c.firstDigit : 0;
    const int lastDigit = c.lastDigit > decimalPos ? decimalPos - c.lastDigit : 0;
    int digPos;
    int adjust;
    if (scientific) {
        digPos = decimalPos;
        adjust = 0;
    } else {
        // adjust compares the number's integer digits with the integer placeholders. Positive
        // means surplus digits, negative means placeholders with no digit of their own: 1234 in
        // "0" gives 3, and 7 in "000" gives -2.
        digPos = std::max(n.scale, decimalPos);
        adjust = n.scale - decimalPos;
    }
    // The integer digits that will really appear, forced zeros included, so that no comma is
    // placed in front of absent digits.
    const int groupedDigits = std::max(firstDigit, digPos + std::min(adjust, 0));
    auto separatorAfter = [&](int pos) {
        return c.thousandSeps && pos > 1 && (pos - 1) % 3 == 0 && pos - 1 < groupedDigits;
    };

    std::string out;
    // An explicit negative section brings its own sign.
    if (n.negative && section == 0 && !n.digits.empty()) out += '-';
    const size_t dlen = n.digits.size();
    size_t cur = 0;
    bool decimalWritten = false;
    size_t src = section;
    while (src < len) {
        const char ch = f[src++];
        if (ch == ';') break;
        // The point is in this test too: with ".00" there is no integer placeholder, and 12.3 must
        // write its 12 before the point.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // Integer digits beyond the placeholders all go in front of the first one.
            while (adjust > 0) {
                out += cur < dlen ? n.digits[cur++] : '0';
                if (separatorAfter(digPos)) out += ',';
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char c = 0;
                // This place lies left of the number's first digit and shows a zero only from the
                // first '0' placeholder on: 7 in "000" gives 007, in "##0" just 7. For numbers
                // below 1 it also makes the zeros after the point, as in 0.05.
                if (adjust < 0) {
                    ++adjust;
                    c = digPos <= firstDigit ? '0' : 0;
                } else {
                    // Once the digits run out, zeros continue up to the last '0' placeholder; a
                    // later '#' writes nothing.
                    c = cur < dlen ? n.digits[cur++] : (digPos > lastDigit ? '0' : 0);
                }
                if (c != 0) {
                    out += c;
                    if (separatorAfter(digPos)) out += ',';
                }
                // Moves on even when nothing was written, since digPos follows the pattern and not
                // the output.
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                // The point appears only if something follows it: 5 in "0.##" prints "5", in
                // "0.00" it prints "5.00".
                if (lastDigit < 0 || (decimalPos < digitCount && cur < dlen)) {
                    out += '.';
                    decimalWritten = true;
                }
                break;
            case ',':
                // Commas were already turned into grouping or scaling by ScanSection.
                break;
            case '\'':
            case '"':
                while (src < len && f[src] != ch) out += f[src++];
                if (src < len) ++src;
                break;
            case '\\':
                if (src < len) out += f[src++];
                break;
            case 'E':
            case 'e': {
                // No exponent is due, either because the section has none or because it was
                // already written, so the text is copied as it stands.
                if (!scientific) {
                    out += ch;
                    if (src < len && (f[src] == '+' || f[src] == '-')) out += f[src++];
                    while (src < len && f[src] == '0') out += f[src++];
                    break;
                }
                bool plusSign = false;
                int zeros = 0;
                if (src < len && f[src] == '0') {
                    ++zeros;
                } else if (src + 1 < len && f[src] == '+' && f[src + 1] == '0') {
                    // "+0" asks for a sign in front of positive exponents too; "-0" and a bare
                    // zero show only a minus.
                    plusSign = true;
                } else if (src + 1 < len && f[src] == '-' && f[src + 1] == '0') {
                } else {
                    out += ch;
                    break;
                }
                while (++src < len && f[src] == '0') ++zeros;
                // The integer placeholders have used decimalPos digits, so the exponent is the
                // scale less that: 1234 in "0.00E+0" has scale 4 and one integer place, giving
                // 1.23E+3.
                AppendExponent(out, n.digits.empty() ? 0 : n.scale - decimalPos, ch, std::min(zeros, 10),
                               plusSign);
                scientific = false;
                break;
            }
            default:
                out += ch;
                break;
        }
    }
    return out;
}

std::string FormatCustom(Number n, std::string_view f) {
    // Zero is tested before the sign, so negative zero takes the zero section.
    size_t section = FindSection(f, n.digits.empty() ? 2 : n.negative ? 1 : 0);
    CustomSection c = ScanSection(f, section);
    if (!n.digits.empty()) {
        // Scaling comes before rounding so that the decimals apply to the number shown. Scientific
        // sections keep as many significant digits as they have placeholders; others keep the
        // integer digits plus the placeholders after the point.
        n.scale += c.scaleAdjust;
        RoundNumber(n, c.scientific ? c.digitCount : n.scale + c.digitCount - c.decimalPos);
        // A number rounded away to nothing takes the zero section, if the format has one.
        if (n.digits.empty()) {
            const size_t zeroSection = FindSection(f, 2);
            if (zeroSection != section) {
                section = zeroSection;
                // The placeholder counts belong to one section, so they are measured again: 0.004
                // in "0.00;-0.00;nil" ends up as "nil".
                c = ScanSection(f, section);
            }
        }
    }
    return EmitCustom(n, f, section, c);
}

std::string FormatFloating(double value, bool single, std::string_view format) {
    // Tested before the format is read, so these values print the same text under any format, even
    // an invalid one.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char letter;
    int precision;
    if (!ParseStandard(format, letter, precision)) {
        // A float arrives widened to double, which is exact, so its digits are unchanged.
        Number n = ExactDigits(value);
        RoundNumber(n, single ? kFloatCustomPrecision : kDoubleCustomPrecision);
        return FormatCustom(std::move(n), format);
    }
    const char upper = Upper(letter);
    // R ignores its precision, and G with precision 0 acts as G without one.
    if (upper == 'R' || (upper == 'G' && precision <= 0)) {
        // Narrowing back to float is needed here; the digits would otherwise identify the double.
        const Number n = single ? ShortestDigits(static_cast<float>(value)) : ShortestDigits(value);
        // Small values keep their plain form ("-60", not "-6E+01") up to the type's precision.
        const int maxDigits = std::max(static_cast<int>(n.digits.size()), single ? 7 : 15);
        std::string out = n.negative ? "-" : "";
        AppendGeneral(out, n, maxDigits, letter == 'g' ? 'e' : 'E');
        return out;
    }
    // With an explicit precision, rounding starts from the exact value: the double written 2.675
    // lies just below it, so two decimals give 2.67.
    Number n = ExactDigits(value);
    if (upper == 'G') {
        RoundNumber(n, precision);
        std::string out = n.negative ? "-" : "";
        AppendGeneral(out, n, precision, letter == 'g' ? 'e' : 'E');
        return out;
    }
    // Decimal padding and hex are for integers only.
    if (upper == 'D' || upper == 'X') BadSpecifier(format);
    return FormatCommon(std::move(n), letter, precision, format);
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimWhite(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && (IsWhite(s.back()) || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

bool EqualsAsciiIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

enum class IntParse { Ok, Format, Overflow };

template <class T>
IntParse ParseInteger(std::string_view text, T& result) {
    // Set first, so a failed parse leaves 0 and not the caller's old value.
    result = 0;
    std::string_view s = TrimWhite(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return IntParse::Format;
    using U = std::make_unsigned_t<T>;
    // The negative range reaches one further: for int32_t the limit is 2147483648 instead of
    // 2147483647.
    const U limit = negative ? static_cast<U>(static_cast<U>(std::numeric_limits<T>::max()) + 1)
                             : static_cast<U>(std::numeric_limits<T>::max());
    U magnitude = 0;
    bool overflow = false;
    for (char c : s) {
        if (c < '0' || c > '9') return IntParse::Format;
        // The test below runs before multiplying, so magnitude cannot wrap. For "2147483648" the
        // last step has 214748364 against (2147483647 - 8) / 10 = 214748363 and overflows; with a
        // minus the bound is 214748364 and it passes.
        const U d = static_cast<U>(c - '0');
        // Keep reading after an overflow so "99999999999x" is still reported as bad text.
        if (overflow || magnitude > (limit - d) / 10) {
            overflow = true;
            continue;
        }
        magnitude = static_cast<U>(magnitude * 10 + d);
    }
    if (overflow) return IntParse::Overflow;
    // Negating in the unsigned type also works for the minimum, whose magnitude has no positive
    // counterpart in T.
    result = negative ? static_cast<T>(U{0} - magnitude) : static_cast<T>(magnitude);
    return IntParse::Ok;
}

template <class T>
T ParseIntegerOrThrow(std::string_view text) {
    T value;
    switch (ParseInteger(text, value)) {
        case IntParse::Ok:
            return value;
        case IntParse::Overflow:
            throw OverflowException("Value \"" + std::string(text) + "\" was either too large or too small.");
        case IntParse::Format:
            break;
    }
    throw FormatException("Input string \"" + std::string(text) + "\" was not in a correct format.");
}

// Checks the shape ourselves (from_chars would also take "inf", "nan(...)" and hex forms) and then
// lets from_chars do the correctly rounded conversion.
template <class F>
bool ParseFloating(std::string_view text, F& result) {
    // As with integers, text that fails to parse leaves 0.
    result = 0;
    std::string_view s = TrimWhite(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (EqualsAsciiIgnoreCase(s, "Infinity") || s == "\xE2\x88\x9E") {
        result = negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
        return true;
    }
    // A sign before NaN is accepted and has no effect.
    if (EqualsAsciiIgnoreCase(s, "NaN")) {
        result = std::numeric_limits<F>::quiet_NaN();
        return true;
    }
    size_t i = 0;
    int mantissaDigits = 0;
    int integerDigits = -1;  // digits before the point, once the point is seen
    int firstNonZero = -1;   // index of the first non-zero digit, to tell overflow from underflow
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            if (firstNonZero < 0 && c != '0') firstNonZero = mantissaDigits;
            ++mantissaDigits;
        } else if (c == '.' && integerDigits < 0) {
            integerDigits = mantissaDigits;
        } else {
            break;
        }
    }
    if (integerDigits < 0) integerDigits = mantissaDigits;
    // One digit on either side of the point is enough, so ".5" and "5." pass and "." fails. A
    // second point stops the loop above and is rejected below, where only an exponent may follow.
    if (mantissaDigits == 0) return false;
    int exponent = 0;
    if (i < s.size()) {
        if (s[i] != 'e' && s[i] != 'E') return false;
        size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            expNegative = s[j] == '-';
            ++j;
        }
        if (j >= s.size()) return false;
        for (; j < s.size(); ++j) {
            if (s[j] < '0' || s[j] > '9') return false;
            // Capped so that a long exponent cannot overflow the int; the cap is far beyond the
            // range of float and double.
            exponent = std::min(exponent * 10 + (s[j] - '0'), 1000000);
        }
        if (expNegative) exponent = -exponent;
    }
    F value{};
    // The sign has been removed already: from_chars takes no leading plus, and the minus is put
    // back at the end.
    auto r = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // from_chars reports too large and too small with the same error, so the size is worked out
    // here. "1e400" gives 1 - 0 + 400, above 0, hence infinity; "0.001e-400" gives 1 - 3 - 400,
    // hence zero.
    if (r.ec == std::errc::result_out_of_range) {
        // The value is about 0.1 x 10^(integerDigits - firstNonZero + exponent).
        value = firstNonZero >= 0 && integerDigits - firstNonZero + exponent > 0
                    ? std::numeric_limits<F>::infinity()
                    : F{0};
    } else if (r.ec != std::errc{} || r.ptr != s.data() + s.size()) {
        return false;
    }
    // Applied to zero as well, so "-0" keeps its sign.
    result = negative ? -value : value;
    return true;
}

// Throws for bad text only; a number too large for F comes back as infinity, unlike the integer
// parser, which throws an OverflowException.
template <class F>
F ParseFloatingOrThrow(std::string_view text) {
    F value;
    if (!ParseFloating(text, value)) {
        throw FormatException("Input string \"" + std::string(text) + "\" was not in a correct format.");
    }
    return value;
}

}  // namespace

// Takes the value in two forms: sign and magnitude for decimal output, and the raw bits for hex,
// where a negative number prints as its two's complement cut to byteWidth bytes.
std::string Convert::FormatInteger(bool negative, uint64_t magnitude, uint64_t bits, int byteWidth,
                                   std::string_view format) {
    char letter;
    int precision;
    if (format.empty()) {
        letter = 'D';
        precision = -1;
    } else if (!ParseStandard(format, letter, precision)) {
        return FormatCustom(FromInteger(negative, magnitude), format);
    }
    switch (Upper(letter)) {
        case 'D':
        case 'G': {
            if (Upper(letter) == 'G' && precision > 0) {
                // An explicit precision on G rounds to significant digits and may switch to an
                // exponent: 12345 with G2 gives 1.2E+04.
                Number n = FromInteger(negative, magnitude);
                RoundNumber(n, precision);
                std::string out = n.negative ? "-" : "";
                AppendGeneral(out, n, precision, letter == 'g' ? 'e' : 'E');
                return out;
            }
            char buf[24];
            auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
            const std::string_view digits(buf, static_cast<size_t>(r.ptr - buf));
            std::string out = negative ? "-" : "";
            // The precision counts digits without the sign: -42 with D5 gives -00042.
            if (Upper(letter) == 'D' && precision > static_cast<int>(digits.size())) {
                out.append(static_cast<size_t>(precision) - digits.size(), '0');
            }
            out += digits;
            return out;
        }
        case 'X': {
            // Eight bytes must skip the mask, because shifting a 64-bit value by 64 is undefined.
            // With two bytes the mask is 0xFFFF, so -1 prints as FFFF.
            const uint64_t masked = byteWidth >= 8 ? bits : bits & ((uint64_t{1} << (byteWidth * 8)) - 1);
            char buf[24];
            auto r = std::to_chars(buf, buf + sizeof buf, masked, 16);
            std::string digits(buf, r.ptr);
            // to_chars writes lower-case hex, so only 'X' needs a conversion.
            if (letter == 'X') std::transform(digits.begin(), digits.end(), digits.begin(), Upper);
            if (precision > static_cast<int>(digits.size())) {
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            }
            return digits;
        }
        case 'R':
            BadSpecifier(format);
        default:
            return FormatCommon(FromInteger(negative, magnitude), letter, precision, format);
    }
}

// The empty format selects the shortest text that reads back as the same value.
std::string Convert::ToString(float value) { return FormatFloating(value, true, {}); }
std::string Convert::ToString(double value) { return FormatFloating(value, false, {}); }
std::string Convert::ToString(float value, std::string_view format) {
    return FormatFloating(value, true, format);
}
std::string Convert::ToString(double value, std::string_view format) {
    return FormatFloating(value, false, format);
}
std::string Convert::ToString(bool value) { return value ? "True" : "False"; }

bool Convert::TryParseInt32(std::string_view text, int32_t& result) {
    return ParseInteger(text, result) == IntParse::Ok;
}
bool Convert::TryParseInt64(std::string_view text, int64_t& result) {
    return ParseInteger(text, result) == IntParse::Ok;
}
int32_t Convert::ParseInt32(std::string_view text) { return ParseIntegerOrThrow<int32_t>(text); }
int64_t Convert::ParseInt64(std::string_view text) { return ParseIntegerOrThrow<int64_t>(text); }

bool Convert::TryParseFloat(std::string_view text, float& result) { return ParseFloating(text, result); }
bool Convert::TryParseDouble(std::string_view text, double& result) { return ParseFloating(text, result); }
float Convert::ParseFloat(std::string_view text) { return ParseFloatingOrThrow<float>(text); }
double Convert::ParseDouble(std::string_view text) { return ParseFloatingOrThrow<double>(text); }

bool Convert::TryParseBool(std::string_view text, bool& result) {
    const std::string_view s = TrimWhite(text);
    // False after failure and after "False" alike; the return value tells them apart.
    result = false;
    if (EqualsAsciiIgnoreCase(s, "True")) {
        result = true;
        return true;
    }
    return EqualsAsciiIgnoreCase(s, "False");
}

bool Convert::ParseBool(std::string_view text) {
    bool value;
    if (!TryParseBool(text, value)) {
        throw FormatException("String \"" + std::string(text) + "\" was not recognized as a valid Boolean.");
    }
    return value;
}

namespace {
// A character's index is its six-bit value; the encoder indexes this table and the decoder
// searches it.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}  // namespace

std::string Convert::ToBase64String(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: four bytes need two groups, so eight characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        // Three bytes are packed into 24 bits and read out as four six-bit values. Missing bytes
        // count as zero, and the cast to uint8_t keeps a negative char from spreading its sign
        // bits into the chunk.
        uint32_t chunk = 0;
        for (size_t k = 0; k < 3; ++k)
            chunk = (chunk << 8) | (k < n ? static_cast<uint8_t>(bytes[i + k]) : 0u);
        // n bytes fill n + 1 characters and '=' fills the rest: the single byte "M" gives "TQ==".
        for (size_t k = 0; k < 4; ++k) out += k <= n ? kBase64[(chunk >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

bool Convert::TryFromBase64String(std::string_view text, std::string& bytes) {
    // Left empty on failure; the decoded bytes are handed over only once the whole text has
    // passed.
    bytes.clear();
    // Whitespace is not skipped, so line breaks make the text invalid. Empty text is valid and
    // decodes to nothing.
    if (text.size() % 4 != 0) return false;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t chunk = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            uint32_t v = 0;
            if (c == '=') {
                // Padding only at the very end, at most two.
                if (i + 4 != text.size() || k < 2) return false;
                ++pad;
            } else {
                // A character after padding, as in "TQ=A", is an error.
                if (pad > 0) return false;
                // The length 64 leaves out the array's terminator, so a NUL in the text is not
                // found.
                const char* at = std::char_traits<char>::find(kBase64, 64, c);
                if (at == nullptr) return false;
                v = static_cast<uint32_t>(at - kBase64);
            }
            chunk = (chunk << 6) | v;
        }
        out += static_cast<char>((chunk >> 16) & 0xFF);
        // One '=' leaves two bytes in the group, two leave one.
        if (pad < 2) out += static_cast<char>((chunk >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(chunk & 0xFF);
    }
    bytes = std::move(out);
    return true;
}

}  // namespace engine
