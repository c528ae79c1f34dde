#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/DateTime.h"

// Named dates kept in the preferences: "SavedDateKey_0", "SavedDateKey_1", ... hold the names in
// order, and the preference of each name holds its date as text in the current culture's
// general format (the save store installs its culture, so the text reads back the same).
namespace QTR_Framework {

class DatesManager {
public:
    static constexpr std::string_view DateKey = "SavedDateKey_";

    // Sets or adds the date under `key` and writes the table. A key of the index form
    // ("SavedDateKey_" followed by digits) would overwrite the index itself, so it is refused
    // with engine::ArgumentException and nothing changes.
    static void UpdateDate(const std::string& key, engine::DateTime date);
    // The stored date, or DateTime::MinValue for a name never stored.
    static engine::DateTime GetDate(std::string_view key);

    // Reads the table from the preferences, from index 0 up to the first missing index. A date
    // text that does not read is logged and left out.
    static void LoadData();
    // Writes the table in its order, then deletes the index keys left over from a longer table
    // and the dates they name (never a date the table still holds).
    static void SaveData();

    static bool dataLoaded() { return loaded_; }
    static const std::vector<std::pair<std::string, engine::DateTime>>& dates() { return dates_; }

    // Forgets the table, as a restart of the game would.
    static void Reset();

private:
    static std::string IndexKey(std::size_t index);
    static bool IsIndexKey(std::string_view key);
    static std::vector<std::pair<std::string, engine::DateTime>>::iterator FindDate(std::string_view key);

    // In insertion order: the order the names are written under their indices.
    static inline std::vector<std::pair<std::string, engine::DateTime>> dates_;
    static inline bool loaded_ = false;
};

}  // namespace QTR_Framework
