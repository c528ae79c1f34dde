#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Guid.h"
#include "engine/base/JsonUtility.h"
#include "engine/base/TimeSpan.h"

class VariableBase;

// Price rules of the store framework: while a calendar condition and a saved-variable condition
// both hold, a modifier changes a purchase price and says whether the thing is on offer.

enum class Modifier : int32_t { none = -1, hour = 0, day = 1, date = 2, year = 3 };

enum class operation : int32_t {
    greater = 0,
    less = 1,
    equal = 2,
    greaterEqual = 3,
    lessEqual = 4,
    different = 5
};

// One calendar range; a `toLapse` below `fromLapse` wraps around.
class NewGenericTimeInfo {
public:
    int32_t fromLapse = 0;
    int32_t toLapse = 1;
    Modifier lapseType = Modifier::hour;
    bool isDateTIme = false;
    int64_t startDate = 0;
    int64_t endDate = 0;

    NewGenericTimeInfo() = default;
    explicit NewGenericTimeInfo(Modifier type);
    NewGenericTimeInfo(Modifier type, int32_t from, int32_t to);

    Modifier LapseType() const { return lapseType; }
    int32_t FromLapse() const { return fromLapse; }
    int32_t ToLapse() const { return toLapse; }

    // Whether the date is in the range; `diference` is the units left to its end when inside,
    // and the units to its start when outside.
    bool Evaluate(const engine::DateTime& date, int32_t& diference) const;
    static bool circularRange(int32_t first, int32_t last, int32_t elements, int32_t numToTest,
                              int32_t& diference);
};

// Ranges of hours, week days, year days (leap-year numbering) and years; kinds combine by "and",
// ranges of one kind by "or". The answer is cached until it can next change.
class NTimeModifier {
public:
    enum class lapseState : int32_t { excluded = -1, notExist = 0, included = 1 };
    struct timeDescription {
        lapseState state = lapseState::notExist;
        int32_t timeEndDistance = -1;
        int32_t timeAproxStartDistance = 1000;
        int32_t timeMinStartDistance = 1000;
    };

    std::vector<NewGenericTimeInfo> lapses;
    std::vector<int64_t> startLapses;
    std::vector<int64_t> endLapses;

    void AddHours(int32_t fromHour, int32_t toHour) { lapses.emplace_back(Modifier::hour, fromHour, toHour); }
    void AddDays(int32_t fromDay, int32_t toDay) { lapses.emplace_back(Modifier::day, fromDay, toDay); }
    void AddDates(int32_t fromDate, int32_t toDate) { lapses.emplace_back(Modifier::date, fromDate, toDate); }
    void AddYears(int32_t fromYear, int32_t toYear) { lapses.emplace_back(Modifier::year, fromYear, toYear); }
    void AddLapse(const NewGenericTimeInfo& lapse) { lapses.push_back(lapse); }
    void ChangeLapse(int32_t index, const NewGenericTimeInfo& lapse);
    void RemoveLapse(int32_t index);
    bool ChangeHours(int32_t index, int32_t from, int32_t to) {
        return Change(index, Modifier::hour, from, to);
    }
    bool ChangeDays(int32_t index, int32_t from, int32_t to) {
        return Change(index, Modifier::day, from, to);
    }
    bool ChangeDates(int32_t index, int32_t from, int32_t to) {
        return Change(index, Modifier::date, from, to);
    }
    bool ChangeYear(int32_t index, int32_t from, int32_t to) {
        return Change(index, Modifier::year, from, to);
    }

    // The answer for the date. It is computed from the date itself and reused only for dates
    // from that one up to the moment it can change: a true answer up to the earliest end among
    // the included kinds, a false one until the next full hour. A date before the one it was
    // computed for (the clock set back) is computed afresh.
    bool Evaluate(const engine::DateTime& date);
    // Computes the answer afresh and caches it.
    bool EvaluateUncached(const engine::DateTime& date);
    engine::TimeSpan TicksToConclude(const engine::DateTime& date) const;
    static timeDescription checkLapse(const NewGenericTimeInfo& lapse, const engine::DateTime& date,
                                      timeDescription data);

    const engine::DateTime& FinishDate() const { return finishDate; }
    const engine::DateTime& RetryDate() const { return retryDate; }

private:
    bool Change(int32_t index, Modifier type, int32_t from, int32_t to);

    engine::DateTime finishDate = engine::DateTime::MinValue;
    engine::DateTime retryDate = engine::DateTime::MinValue;
    engine::DateTime evaluatedDate = engine::DateTime::MaxValue;
    bool dateInRange = false;
};

// One comparison of a saved variable with a fixed value or with a second variable.
class NewGenericVarInfo {
public:
    std::string variable;
    ::operation operation = ::operation::equal;
    std::string value = "0";
    bool compareVar = false;
    std::string variableToCompare;

    NewGenericVarInfo() = default;
    NewGenericVarInfo(const engine::Guid& Variable, ::operation Operation, std::string Value);
    NewGenericVarInfo(const engine::Guid& Variable, ::operation Operation,
                      const engine::Guid& VariableToCompare);

    // False when a GUID text does not parse or names no defined variable.
    bool Evaluate() const;
    bool Operation(const VariableBase& val1, const std::string& val2) const;
};

class NVarModifier {
public:
    std::vector<NewGenericVarInfo> variables;

    void AddVariable(const engine::Guid& Variable, ::operation Operation, std::string Value) {
        variables.emplace_back(Variable, Operation, std::move(Value));
    }
    void AddVariable(const engine::Guid& Variable, ::operation Operation,
                     const engine::Guid& VariableToCompare) {
        variables.emplace_back(Variable, Operation, VariableToCompare);
    }
    void ChangeVariable(int32_t index, const NewGenericVarInfo& lapse);
    void RemoveVariable(int32_t index);
    bool ChangeValues(int32_t index, const engine::Guid& Variable, ::operation Operation, std::string Value);
    bool ChangeValues(int32_t index, const engine::Guid& Variable, ::operation Operation,
                      const engine::Guid& VariableToCompare);
    bool Evaluate() const;
};

class NEconomyModifier {
public:
    std::string name;
    bool available = true;
    bool costAdditive = false;
    float costPriceMultiplier = 1.0f;
    float costAdditiveAmount = 0.0f;
    bool sellAdditive = false;
    float sellpriceMultiplier = 1.0f;
    float sellAdditiveAmount = 0.0f;
    NTimeModifier timeLapse;
    NVarModifier variable;

    const std::string& Name() const { return name; }
    bool Available() const { return available; }
    bool CostAdditive() const { return costAdditive; }
    float CostPriceMultiplier() const { return costPriceMultiplier; }
    float CostAdditiveAmount() const { return costAdditiveAmount; }
    bool SellAdditive() const { return sellAdditive; }
    float SellpriceMultiplier() const { return sellpriceMultiplier; }
    float SellAdditiveAmount() const { return sellAdditiveAmount; }

    // Calendar first; the saved variables only when the calendar holds. `available` is apart.
    bool Evaluate(const engine::DateTime& date);
    bool Evaluate(const engine::DateTime& date, int32_t cost, int32_t& price);
    // Purchase price in single precision, truncated toward zero (within the int range).
    int32_t GetPrice(int32_t cost) const;
    // The price a purchase may charge: none when the rule gives a negative price, one that is
    // not a number, or one past what a balance can hold (GetPrice would read those as 0 or an
    // edge of the int range, a free purchase or a payment to the buyer).
    std::optional<int32_t> ChargedPrice(int32_t cost) const;

    // Set to measure the calendar without its cache; every test starts with it off.
    static bool bypassCache;
};

ENGINE_RECORD(NewGenericTimeInfo, fromLapse, toLapse, lapseType, isDateTIme, startDate, endDate)
ENGINE_RECORD(NTimeModifier, lapses, startLapses, endLapses)
ENGINE_RECORD(NewGenericVarInfo, variable, operation, value, compareVar, variableToCompare)
ENGINE_RECORD(NVarModifier, variables)
ENGINE_RECORD(NEconomyModifier, name, available, costAdditive, costPriceMultiplier, costAdditiveAmount,
              sellAdditive, sellpriceMultiplier, sellAdditiveAmount, timeLapse, variable)
