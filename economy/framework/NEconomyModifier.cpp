/*
 * Decides whether a price rule is in force at a given moment and what purchase price it yields. A
 * rule joins a calendar part, built from lists of hour, weekday, year-day and year ranges, with a
 * list of saved-variable comparisons, and both parts must hold. The calendar part remembers its
 * last answer together with the moment that answer may change, so evaluating it writes state even
 * though it reads like a query. The variable part looks its values up afresh on each call. Prices
 * are worked out separately from the conditions: asking for a price does not check that the rule
 * holds.
 */
#include "economy/framework/NEconomyModifier.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/save/SaveManager.h"
#include "core/time/NTimeManager.h"
#include "engine/base/Convert.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Application.h"

bool NEconomyModifier::bypassCache = false;

namespace {

const engine::AutoReset kBypassReset{engine::QualifiedTypeName<NEconomyModifier>(),
                                     [] { NEconomyModifier::bypassCache = false; }};

// Day of the year in leap-year numbering: 1 March is 61 in every year.
int32_t LeapDayOfYear(const engine::DateTime& date) {
    // In a common year 1 March is day 60 and is lifted to 61, which leaves 60 for 29 February
    // alone. 31 December is 366 in every year, so a stored range names the same calendar days
    // whatever the year.
    int32_t day = date.DayOfYear();
    if (!engine::DateTime::IsLeapYear(date.Year()) && day >= 60) ++day;
    return day;
}

// The far end of the calendar stands in for a moment past it.
template <class F>
engine::DateTime Clamped(F&& make) {
    // Adding hours, days or years near the end of the calendar throws. Catching it here turns the
    // overflow into "no end in sight" instead of failing the whole evaluation.
    try {
        return make();
    } catch (const engine::ArgumentOutOfRangeException&) {
        return engine::DateTime::MaxValue;
    } catch (const engine::ArgumentException&) {
        return engine::DateTime::MaxValue;
    }
}

}  // namespace

NewGenericTimeInfo::NewGenericTimeInfo(Modifier type) : lapseType(type) {
    // A new year range starts as the current year alone. The other kinds keep the field defaults,
    // 0 to 1.
    if (type == Modifier::year) {
        fromLapse = toLapse = NTimeManager::CurrentTime().Year();
    }
}

NewGenericTimeInfo::NewGenericTimeInfo(Modifier type, int32_t from, int32_t to)
    : fromLapse(from), toLapse(to), lapseType(type) {}

bool NewGenericTimeInfo::circularRange(int32_t first, int32_t last, int32_t elements, int32_t numToTest,
                                       int32_t& diference) {
    // Numbers before the start are lifted by one full cycle, and so is an end that lies before the
    // start, which puts all three on one line. For hours 22 to 3 tested at 1, the end becomes 27
    // and the hour 25, so it is inside with 2 hours left. Both ends belong to the range.
    if (numToTest < first) numToTest += elements;
    if (last < first) last += elements;
    const bool inside = first <= numToTest && numToTest <= last;
    diference = inside ? last - numToTest : first - numToTest;
    return inside;
}

bool NewGenericTimeInfo::Evaluate(const engine::DateTime& date, int32_t& diference) const {
    switch (lapseType) {
        case Modifier::hour:
            return circularRange(fromLapse, toLapse, 24, date.Hour(), diference);
        case Modifier::day:
            return circularRange(fromLapse, toLapse, 7, static_cast<int32_t>(date.DayOfWeek()), diference);
        case Modifier::date:
            return circularRange(fromLapse, toLapse, 365, LeapDayOfYear(date), diference);
        case Modifier::year: {
            // Years do not repeat, so this kind is compared directly. A range whose end is below
            // its start never matches.
            const int32_t year = date.Year();
            const bool inside = fromLapse <= year && year <= toLapse;
            diference = inside ? toLapse - year : fromLapse - year;
            return inside;
        }
        default:
            diference = 0;
            return false;
    }
}

void NTimeModifier::ChangeLapse(int32_t index, const NewGenericTimeInfo& lapse) {
    // Unlike Change, a bad index throws here. A negative one becomes a huge size_t, which at()
    // rejects as well.
    lapses.at(static_cast<size_t>(index)) = lapse;
}

void NTimeModifier::RemoveLapse(int32_t index) {
    // The check must come before the erase, because erasing through an iterator outside the vector
    // is undefined.
    if (index < 0 || index >= static_cast<int32_t>(lapses.size()))
        throw engine::ArgumentOutOfRangeException("index: " + std::to_string(index) +
                                                  " is outside the ranges");
    lapses.erase(lapses.begin() + index);
}

bool NTimeModifier::Change(int32_t index, Modifier type, int32_t from, int32_t to) {
    if (index < 0 || index >= static_cast<int32_t>(lapses.size())) return false;
    // The entry is replaced as a whole, so its isDateTIme, startDate and endDate go back to their
    // defaults.
    lapses[static_cast<size_t>(index)] = NewGenericTimeInfo(type, from, to);
    return true;
}

// Folds one range into the running summary of its kind and returns the updated copy. Calling it
// for range after range gives the "or" within a kind.
NTimeModifier::timeDescription NTimeModifier::checkLapse(const NewGenericTimeInfo& lapse,
                                                         const engine::DateTime& date, timeDescription data) {
    int32_t distance = 0;
    if (lapse.Evaluate(date, distance)) {
        // The longest remaining range wins. At 11 o'clock, hours 8 to 12 leave 1 and hours 10 to
        // 15 leave 4, so the kind holds for 4 more hours.
        data.timeEndDistance = std::max(data.timeEndDistance, distance);
        data.state = lapseState::included;
    } else {
        // One matching range is enough for the kind, so a later miss must not undo an earlier
        // match.
        if (data.state != lapseState::included) data.state = lapseState::excluded;
        if (distance < data.timeAproxStartDistance) {
            data.timeMinStartDistance = distance;
            if (distance >= 0) data.timeAproxStartDistance = distance;
        }
    }
    return data;
}

bool NTimeModifier::Evaluate(const engine::DateTime& date) {
    // Outside play mode a false answer is not reused: with the retry time at the minimum, the
    // check below falls through to a fresh computation.
    if (!engine::Application::isPlaying()) retryDate = engine::DateTime::MinValue;
    // The cache only works forward in time. Before the first computation evaluatedDate is the
    // calendar's maximum, so an ordinary date cannot pass this test and is computed.
    if (!NEconomyModifier::bypassCache && evaluatedDate <= date) {
        if (dateInRange && date <= finishDate) return true;
        if (!dateInRange && date < retryDate) return false;
    }
    return EvaluateUncached(date);
}

bool NTimeModifier::EvaluateUncached(const engine::DateTime& date) {
    // One summary per kind, indexed by the enum's values 0 to 3. A kind without ranges stays
    // notExist and its timeEndDistance stays -1.
    timeDescription kinds[4];
    for (const auto& lapse : lapses) {
        const int32_t kind = static_cast<int32_t>(lapse.lapseType);
        // Modifier::none and values outside the enum would index past the array, so such ranges
        // have no say in the answer.
        if (kind < 0 || kind > 3) continue;
        kinds[kind] = checkLapse(lapse, date, kinds[kind]);
    }
    // Only a kind that has ranges and matches none of them blocks the answer. With no ranges at
    // all the calendar holds.
    const bool answer = std::none_of(std::begin(kinds), std::end(kinds), [](const timeDescription& d) {
        return d.state == lapseState::excluded;
    });

    // Both limits are cleared first, so just the one that belongs to the new answer can be set
    // below.
    finishDate = engine::DateTime::MinValue;
    retryDate = engine::DateTime::MinValue;
    evaluatedDate = date;
    if (answer) {
        // The earliest end among the included kinds: the answer can change at any of them.
        engine::DateTime end = engine::DateTime::MaxValue;
        bool any = false;
        const auto& hour = kinds[static_cast<int>(Modifier::hour)];
        if (hour.timeEndDistance != -1) {
            // The end is the last second of the final hour, since ranges include their last unit.
            // At 11:20 within hours 9 to 17 the distance is 6, giving 17:20 and then 17:59:59. A
            // moment later within that second is past the limit and is simply computed again.
            end = std::min(end, Clamped([&] {
                               const engine::DateTime h = date.AddHours(hour.timeEndDistance);
                               return engine::DateTime(h.Year(), h.Month(), h.Day(), h.Hour(), 59, 59,
                                                       date.Kind());
                           }));
            any = true;
        }
        for (Modifier m : {Modifier::day, Modifier::date}) {
            const auto& d = kinds[static_cast<int>(m)];
            if (d.timeEndDistance == -1) continue;
            end = std::min(end, Clamped([&] {
                               const engine::DateTime day = date.AddDays(d.timeEndDistance);
                               return engine::DateTime(day.Year(), day.Month(), day.Day(), 23, 59, 59,
                                                       date.Kind());
                           }));
            any = true;
        }
        const auto& year = kinds[static_cast<int>(Modifier::year)];
        if (year.timeEndDistance != -1) {
            end = std::min(end, Clamped([&] {
                               return engine::DateTime(date.Year() + year.timeEndDistance, 12, 31, 23, 59, 59,
                                                       date.Kind());
                           }));
            any = true;
        }
        // No range at all: nothing to cache, the answer is computed on every call.
        if (any) finishDate = end;
    } else {
        // All four kinds change only on a full hour, so a false answer stays right until then. One
        // given at 10:15 is kept until 11:00.
        retryDate = Clamped([&] {
            const engine::DateTime next = date.AddHours(1);
            return engine::DateTime(next.Year(), next.Month(), next.Day(), next.Hour(), 0, 0, date.Kind());
        });
    }
    dateInRange = answer;
    return answer;
}

// Relies on the last evaluation. After a false answer, or with no ranges, finishDate is the
// calendar's minimum and the result is zero.
engine::TimeSpan NTimeModifier::TicksToConclude(const engine::DateTime& date) const {
    return finishDate > date ? finishDate - date : engine::TimeSpan::Zero;
}

NewGenericVarInfo::NewGenericVarInfo(const engine::Guid& Variable, ::operation Operation, std::string Value)
    : variable(Variable.ToString()), operation(Operation), value(std::move(Value)) {}

NewGenericVarInfo::NewGenericVarInfo(const engine::Guid& Variable, ::operation Operation,
                                     const engine::Guid& VariableToCompare)
    : variable(Variable.ToString()),
      operation(Operation),
      compareVar(true),
      variableToCompare(VariableToCompare.ToString()) {}

bool NewGenericVarInfo::Evaluate() const {
    engine::Guid first;
    if (!engine::Guid::TryParse(variable, first)) return false;
    const VariableBase* definition = ::DuvorOvudoreva::SaveManager::GetPersistentVariableBase(first);
    // A condition on a variable the definitions lack cannot hold.
    if (definition == nullptr) return false;
    // Definitions are looked up on each call, so the comparison sees the current values and not
    // those from when the condition was set up.
    if (!compareVar) return Operation(*definition, value);
    engine::Guid second;
    if (!engine::Guid::TryParse(variableToCompare, second)) return false;
    const VariableBase* other = ::DuvorOvudoreva::SaveManager::GetPersistentVariableBase(second);
    if (other == nullptr) return false;
    return Operation(*definition, other->Value());
}

bool NewGenericVarInfo::Operation(const VariableBase& val1, const std::string& val2) const {
    const std::string current = val1.Value();
    // Equality compares the texts as they stand, so "1" and "1.0" differ. The ordering operations
    // leave this switch to be parsed first, because as text "5" would come after "10".
    switch (operation) {
        case ::operation::equal:
            return current == val2;
        case ::operation::different:
            return current != val2;
        case ::operation::greater:
        case ::operation::less:
        case ::operation::greaterEqual:
        case ::operation::lessEqual:
            break;
        default:
            return false;
    }
    int order = 0;
    // The type of the first variable alone decides how both texts are read. If either fails to
    // parse, the condition does not hold.
    if (val1.IdType() == PersistentTypeData::TypeData::DateTime) {
        engine::DateTime a;
        engine::DateTime b;
        if (!engine::DateTime::TryParse(current, a) || !engine::DateTime::TryParse(val2, b)) return false;
        order = a < b ? -1 : (a > b ? 1 : 0);
    } else {
        double a = 0;
        double b = 0;
        // Texts that are no numbers compare as nothing.
        if (!engine::Convert::TryParseDouble(current, a) || !engine::Convert::TryParseDouble(val2, b))
            return false;
        order = a < b ? -1 : (a > b ? 1 : 0);
    }
    switch (operation) {
        case ::operation::greater:
            return order > 0;
        case ::operation::less:
            return order < 0;
        case ::operation::greaterEqual:
            return order >= 0;
        case ::operation::lessEqual:
            return order <= 0;
        default:
            return false;
    }
}

void NVarModifier::ChangeVariable(int32_t index, const NewGenericVarInfo& lapse) {
    variables.at(static_cast<size_t>(index)) = lapse;
}

void NVarModifier::RemoveVariable(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(variables.size()))
        throw engine::ArgumentOutOfRangeException("index: " + std::to_string(index) +
                                                  " is outside the comparisons");
    variables.erase(variables.begin() + index);
}

bool NVarModifier::ChangeValues(int32_t index, const engine::Guid& Variable, ::operation Operation,
                                std::string Value) {
    if (index < 0 || index >= static_cast<int32_t>(variables.size())) return false;
    variables[static_cast<size_t>(index)] = NewGenericVarInfo(Variable, Operation, std::move(Value));
    return true;
}

bool NVarModifier::ChangeValues(int32_t index, const engine::Guid& Variable, ::operation Operation,
                                const engine::Guid& VariableToCompare) {
    if (index < 0 || index >= static_cast<int32_t>(variables.size())) return false;
    variables[static_cast<size_t>(index)] = NewGenericVarInfo(Variable, Operation, VariableToCompare);
    return true;
}

bool NVarModifier::Evaluate() const {
    // Stops at the first comparison that fails. An empty list holds.
    return std::all_of(variables.begin(), variables.end(),
                       [](const NewGenericVarInfo& v) { return v.Evaluate(); });
}

bool NEconomyModifier::Evaluate(const engine::DateTime& date) {
    return timeLapse.Evaluate(date) && variable.Evaluate();
}

bool NEconomyModifier::Evaluate(const engine::DateTime& date, int32_t cost, int32_t& price) {
    // The price is written even when the rule does not hold, so callers must look at the returned
    // answer before using it.
    price = GetPrice(cost);
    return Evaluate(date);
}

namespace {
// The amount is added or the multiplier applied, never both. Single precision cannot hold every
// int: a cost of 16777217 is rounded to 16777216 before the rule is applied.
float RawPrice(const NEconomyModifier& m, int32_t cost) {
    return m.costAdditive ? m.costAdditiveAmount + static_cast<float>(cost)
                          : m.costPriceMultiplier * static_cast<float>(cost);
}
}  // namespace

std::optional<int32_t> NEconomyModifier::ChargedPrice(int32_t cost) const {
    const float price = RawPrice(*this, cost);
    // Tested before truncation, so adding -10.5 to a cost of 10 gives -0.5 and no price, where
    // GetPrice returns 0. As a float the upper limit is 2147483648, hence the ">=".
    if (!std::isfinite(price) || price < 0.0f || price >= 2147483647.0f) return std::nullopt;
    return static_cast<int32_t>(price);
}

int32_t NEconomyModifier::GetPrice(int32_t cost) const {
    const float price = RawPrice(*this, cost);
    // Truncated toward zero; a result beyond the int range stays at its edge.
    if (std::isnan(price)) return 0;
    // The limits are checked before the cast because converting a float outside the int range is
    // undefined.
    if (price >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (price <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(price);
}
