#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/DateTime.h"

// Named dates in the preferences: "SavedTime_Key_0", "SavedTime_Key_1", ... hold the names in
// order, and the preference named by each name holds its date in the save store's date text.
// Loaded lazily and kept for the run; every update rewrites all the keys. Main thread only.
class DateEvents {
public:
    static constexpr std::string_view IndexKeyPrefix = "SavedTime_Key_";
    using DateTable = std::vector<std::pair<std::string, engine::DateTime>>;  // in insertion order

    // The table, or null until it is loaded.
    static const DateTable* dates();
    static bool DataLoaded() { return dataLoaded_; }

    // The save store's date text ("yyyy-MM-dd HH:mm:ss.fffffff").
    static std::string DateToString(const engine::DateTime& date);
    // Read with the save store's formats, as local time; a text that is no date is a
    // FormatException.
    static engine::DateTime StringToDate(std::string_view text);

    // A new table from the index keys, up to the first missing index. A name whose preference is
    // missing, a repeated name and an unreadable date (logged) are left out, and their
    // preferences are left alone.
    static void LoadDateData();
    // Adds the name with the parsed date unless the table has it (loading the table first when
    // needed); nothing is written. A date text that is no date is a FormatException.
    static void AddDatePair(const std::string& name, std::string_view dateText);
    // Sets or adds the date under the name and writes the table. A name of the index form would
    // overwrite the index itself, so it is an ArgumentException and nothing changes.
    static void UpdateDatePair(const std::string& name, const engine::DateTime& date);
    // Writes the table in its order from index 0, then deletes the index keys past the written
    // ones (not the preferences they name: those may hold dates still in use).
    static void SaveDates();
    // The date under the name, or DateTime::MinValue when there is none.
    static engine::DateTime GetDate(std::string_view name);

    // Forgets the table, as a restart does.
    static void Reset();

private:
    static std::string IndexKey(std::size_t index);
    static bool IsIndexKey(std::string_view name);
    static DateTable::iterator Find(std::string_view name);
    static void EnsureLoaded();

    static inline DateTable dates_;
    static inline bool tableExists_ = false;
    static inline bool dataLoaded_ = false;
};
