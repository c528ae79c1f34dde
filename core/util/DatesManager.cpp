/*
 * Holds named dates in a static list that the first GetDate or UpdateDate loads from the
 * preferences, and that each update writes back in full. LoadData and SaveData walk the same run
 * of numbered index keys, which ends at the first missing number. SaveData takes the list as the
 * whole truth: leftover index keys are removed together with dates the list no longer has. The
 * list must therefore be loaded before it is saved.
 */
#include "core/util/DatesManager.h"

#include <algorithm>

#include "engine/base/Culture.h"
#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/storage/PlayerPrefs.h"

namespace QTR_Framework {

namespace {

const engine::AutoReset kReset{engine::QualifiedTypeName<QTR_Framework::DatesManager>(),
                               [] { DatesManager::Reset(); }};

}  // namespace

void DatesManager::UpdateDate(const std::string& key, engine::DateTime date) {
    if (IsIndexKey(key)) {
        throw engine::ArgumentException("key: \"" + key + "\" is one of the dates' own index keys");
    }
    // Without this load the list would hold just the new key, and SaveData would delete the stored
    // dates named by the remaining index keys.
    if (!loaded_) LoadData();
    if (auto it = FindDate(key); it != dates_.end()) {
        it->second = date;
    } else {
        dates_.emplace_back(key, date);
    }
    SaveData();
}

engine::DateTime DatesManager::GetDate(std::string_view key) {
    if (!loaded_) LoadData();
    auto it = FindDate(key);
    return it != dates_.end() ? it->second : engine::DateTime::MinValue;
}

void DatesManager::LoadData() {
    dates_.clear();
    // Fetched once, so all the texts of one load are read with the same culture.
    const engine::Culture culture = engine::Culture::Current();
    for (std::size_t i = 0;; ++i) {
        const std::string indexKey = IndexKey(i);
        if (!engine::PlayerPrefs::HasKey(indexKey)) break;
        const std::string name = engine::PlayerPrefs::GetString(indexKey);
        // A bad slot is passed over without ending the walk; for a repeated name the lowest index
        // wins.
        if (IsIndexKey(name) || !engine::PlayerPrefs::HasKey(name) || FindDate(name) != dates_.end())
            continue;
        engine::DateTime date;
        if (!engine::DateTime::TryParse(engine::PlayerPrefs::GetString(name), culture,
                                        engine::DateTimeStyles::AssumeLocal, date)) {
            engine::Debug::LogWarning("DatesManager: the saved date \"" + name +
                                      "\" is not a date and was skipped");
            continue;
        }
        dates_.emplace_back(name, date);
    }
    // Set last, so a load cut short by an exception is run again at the next access.
    loaded_ = true;
}

void DatesManager::SaveData() {
    for (std::size_t i = 0; i < dates_.size(); ++i) {
        engine::PlayerPrefs::SetString(IndexKey(i), dates_[i].first);
        engine::PlayerPrefs::SetString(dates_[i].first, dates_[i].second.ToString());
    }
    // A shorter table than last time leaves index keys behind; the first of them is at `count`.
    // Their names go too, unless the table still holds them under another index.
    for (std::size_t i = dates_.size();; ++i) {
        const std::string indexKey = IndexKey(i);
        if (!engine::PlayerPrefs::HasKey(indexKey)) break;
        // The name has to be read before its index key is deleted, or the date it points to could
        // no longer be found.
        const std::string name = engine::PlayerPrefs::GetString(indexKey);
        engine::PlayerPrefs::DeleteKey(indexKey);
        // Say a, b and c were stored and b did not read. The list is then a, c, written at 0 and
        // 1, and the leftover key 2 still names c. That key goes, but c's date stays because the
        // list holds it.
        if (!name.empty() && !IsIndexKey(name) && FindDate(name) == dates_.end()) {
            engine::PlayerPrefs::DeleteKey(name);
        }
    }
}

void DatesManager::Reset() {
    dates_.clear();
    loaded_ = false;
}

std::string DatesManager::IndexKey(std::size_t index) { return std::string(DateKey) + std::to_string(index); }

bool DatesManager::IsIndexKey(std::string_view key) {
    // The length test rejects the bare prefix, which all_of would accept since it has no digits to
    // check.
    if (key.size() <= DateKey.size() || key.substr(0, DateKey.size()) != DateKey) return false;
    const std::string_view digits = key.substr(DateKey.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::pair<std::string, engine::DateTime>>::iterator DatesManager::FindDate(std::string_view key) {
    return std::find_if(dates_.begin(), dates_.end(), [&](const auto& entry) { return entry.first == key; });
}

}  // namespace QTR_Framework
