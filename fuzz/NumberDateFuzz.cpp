// Feeds arbitrary text to the number and date readers, and the first line as a format. Try and
// Parse agree; what reads writes a text that reads back to the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Convert.h"
#include "engine/base/DateTime.h"
#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "fuzz/FuzzCheck.h"

using engine::Convert;
using engine::DateTime;

namespace {

// Runs both readers of one type on the same text and compares the outcomes. T appears in no
// deducible parameter, so callers have to name it.
template <class T, class Try, class Parse>
void Agree(std::string_view text, Try tryParse, Parse parse) {
    T value{};
    const bool ok = tryParse(text, value);
    bool parsed = true;
    T thrown{};
    // Any standard exception counts as a refusal here, while the date checks below accept only
    // FormatException.
    try {
        thrown = parse(text);
    } catch (const std::exception&) {
        parsed = false;
    }
    fuzz::Check(ok == parsed, "Try and Parse agree");
    // NaN differs from itself, so two NaN results are matched with isnan instead of ==. For
    // floating types the value left after a failure is not checked.
    if constexpr (std::is_floating_point_v<T>) {
        if (ok) fuzz::Check(std::isnan(value) ? std::isnan(thrown) : value == thrown, "same number");
    } else {
        if (ok) fuzz::Check(value == thrown, "same number");
        if (!ok) fuzz::Check(value == T{}, "failure leaves zero");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Debug::logEnabled = false;
    const std::string_view all = fuzz::Text(data, size);
    // Splits at the first newline: "o\n2024-01-02" gives format "o" and text "2024-01-02". Without
    // a newline the whole input is text, and the empty format skips the exact-format part below.
    const size_t cut = all.find('\n');
    const std::string_view format = cut == std::string_view::npos ? std::string_view() : all.substr(0, cut);
    const std::string_view text = cut == std::string_view::npos ? all : all.substr(cut + 1);

    Agree<int32_t>(text, Convert::TryParseInt32, Convert::ParseInt32);
    Agree<int64_t>(text, Convert::TryParseInt64, Convert::ParseInt64);
    Agree<float>(text, Convert::TryParseFloat, Convert::ParseFloat);
    Agree<double>(text, Convert::TryParseDouble, Convert::ParseDouble);
    Agree<bool>(text, Convert::TryParseBool, Convert::ParseBool);

    double number = 0;
    // NaN could never pass the equality test below, and infinities are left out with it.
    if (Convert::TryParseDouble(text, number) && std::isfinite(number)) {
        double back = 0;
        fuzz::Check(Convert::TryParseDouble(Convert::ToString(number), back) && back == number,
                    "double round trip");
    }

    DateTime date;
    const bool ok = DateTime::TryParse(text, date);
    bool parsed = true;
    try {
        // Ticks are compared only if Parse returns. A failed Check aborts the process rather than
        // throwing, so the catch below cannot hide a mismatch.
        fuzz::Check(DateTime::Parse(text).Ticks() == date.Ticks(), "same date");
    } catch (const engine::FormatException&) {
        parsed = false;
    }
    fuzz::Check(ok == parsed, "Try and Parse agree on dates");
    // Only a date that was read is written back, and the comparison covers its ticks alone.
    if (ok) {
        DateTime back;
        fuzz::Check(DateTime::TryParseExact(date.ToString("o"), "o", back) && back.Ticks() == date.Ticks(),
                    "round-trip format");
    }
    // Formats of 1 to 63 bytes are tried; longer ones are skipped.
    if (!format.empty() && format.size() < 64) {
        // A format from outside: writing may refuse it, never crash; exact reading agrees.
        DateTime exact;
        const bool exactOk = DateTime::TryParseExact(text, format, exact);
        bool exactParsed = true;
        try {
            fuzz::Check(DateTime::ParseExact(text, format).Ticks() == exact.Ticks(), "same exact date");
        } catch (const engine::FormatException&) {
            exactParsed = false;
        }
        fuzz::Check(exactOk == exactParsed, "Try and Parse agree on exact dates");
        // Formats the date from the general reader, not the exact one, so this runs even when both
        // refused the text. The result is dropped; an exception other than FormatException would
        // escape and end the run.
        try {
            (void)date.ToString(format);
        } catch (const engine::FormatException&) {
        }
    }
    return 0;
}
