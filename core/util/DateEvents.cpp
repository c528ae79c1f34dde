/*
 * Keeps name and date pairs in a static in-memory list and mirrors that list to the preferences.
 * LoadDateData fills the list, GetDate and UpdateDatePair search it by name, and SaveDates writes
 * it back whole. One name has at most one entry, because loads, adds and updates look it up before
 * appending. LoadDateData sets both state flags and Reset clears both. An entry from AddDatePair
 * lives in memory only until the next SaveDates, which UpdateDatePair runs after its change.
 */
#include "core/util/DateEvents.h"

#include <algorithm>

#include "core/save/SaveFormats.h"
#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

const engine::AutoReset kReset{engine::QualifiedTypeName<DateEvents>(), [] { DateEvents::Reset(); }};

}  // namespace

// A loaded table with no entries gives a pointer to an empty list, not null. The pointer is to the
// live table, so later changes show through it.
const DateEvents::DateTable* DateEvents::dates() { return tableExists_ ? &dates_ : nullptr; }

std::string DateEvents::DateToString(const engine::DateTime& date) { return SaveFormats::FormatDate(date); }

engine::DateTime DateEvents::StringToDate(std::string_view text) {
    return engine::DateTime::SpecifyKind(SaveFormats::ParseDate(text), engine::DateTimeKind::Local);
}

void DateEvents::LoadDateData() {
    // A load starts over, so pairs added but not yet saved are lost here.
    dates_.clear();
    tableExists_ = true;
    for (std::size_t i = 0;; ++i) {
        const std::string indexKey = IndexKey(i);
        if (!engine::PlayerPrefs::HasKey(indexKey)) break;
        const std::string name = engine::PlayerPrefs::GetString(indexKey);
        // Skips the slot but goes on to the next index. With "a" under both 0 and 1, the entry
        // from 0 is kept. A name of the index form must stay out, since SaveDates would write a
        // date over an index key.
        if (IsIndexKey(name) || !engine::PlayerPrefs::HasKey(name) || Find(name) != dates_.end()) continue;
        engine::DateTime date;
        if (!SaveFormats::TryParseDate(engine::PlayerPrefs::GetString(name), date)) {
            engine::Debug::LogWarning("DateEvents: the saved date \"" + name +
                                      "\" is not a date and was skipped");
            continue;
        }
        dates_.emplace_back(name, engine::DateTime::SpecifyKind(date, engine::DateTimeKind::Local));
    }
    dataLoaded_ = true;
}

void DateEvents::AddDatePair(const std::string& name, std::string_view dateText) {
    // Parsed before the table is touched, so a bad text throws even when the name is already
    // there.
    const engine::DateTime date = StringToDate(dateText);
    EnsureLoaded();
    if (Find(name) == dates_.end()) dates_.emplace_back(name, date);
}

void DateEvents::UpdateDatePair(const std::string& name, const engine::DateTime& date) {
    if (IsIndexKey(name)) {
        throw engine::ArgumentException("name: \"" + name + "\" is one of the dates' own index keys");
    }
    // The load has to precede SaveDates, which deletes the index keys past the end of whatever the
    // list holds.
    EnsureLoaded();
    if (auto it = Find(name); it != dates_.end()) {
        it->second = date;
    } else {
        dates_.emplace_back(name, date);
    }
    SaveDates();
}

void DateEvents::SaveDates() {
    for (std::size_t i = 0; i < dates_.size(); ++i) {
        engine::PlayerPrefs::SetString(IndexKey(i), dates_[i].first);
        engine::PlayerPrefs::SetString(dates_[i].first, DateToString(dates_[i].second));
    }
    // Entries skipped at load leave index keys past the rewritten ones; they would be read again
    // as stale names at the next load.
    for (std::size_t i = dates_.size();; ++i) {
        const std::string indexKey = IndexKey(i);
        // Stops at the first gap, as the load does. With keys 0 to 4 stored and three entries
        // written, 3 and 4 are deleted and the loop ends at 5.
        if (!engine::PlayerPrefs::HasKey(indexKey)) break;
        engine::PlayerPrefs::DeleteKey(indexKey);
    }
}

engine::DateTime DateEvents::GetDate(std::string_view name) {
    if (!dataLoaded_) LoadDateData();
    auto it = Find(name);
    return it != dates_.end() ? it->second : engine::DateTime::MinValue;
}

void DateEvents::Reset() {
    dates_.clear();
    tableExists_ = false;
    dataLoaded_ = false;
}

std::string DateEvents::IndexKey(std::size_t index) {
    return std::string(IndexKeyPrefix) + std::to_string(index);
}

bool DateEvents::IsIndexKey(std::string_view name) {
    // At least one digit is required: all_of is true for an empty range, so the bare prefix would
    // otherwise pass. "SavedTime_Key_12" matches, "SavedTime_Key_1a" does not.
    if (name.size() <= IndexKeyPrefix.size() || name.substr(0, IndexKeyPrefix.size()) != IndexKeyPrefix)
        return false;
    const std::string_view digits = name.substr(IndexKeyPrefix.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Searches what is in memory and never loads. Appending to the table may invalidate the iterator.
DateEvents::DateTable::iterator DateEvents::Find(std::string_view name) {
    return std::find_if(dates_.begin(), dates_.end(), [&](const auto& entry) { return entry.first == name; });
}

void DateEvents::EnsureLoaded() {
    if (!tableExists_) LoadDateData();
}
