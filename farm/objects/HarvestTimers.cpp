/*
 * Holds one table in three forms: the saved list, an ordered view of it and an index from key to
 * position. The view and index are built from the list on first use. Put and Erase first bring the
 * list into line with the view, after which one position is valid in both vectors. Their results
 * tell the caller whether the saved list changed, so that a needless write can be skipped.
 */
#include "farm/objects/HarvestTimers.h"

#include <algorithm>
#include <string>

#include "engine/base/Debug.h"

const HarvestTimers::Dictionary& HarvestTimers::NextHarvestTimersDict() const {
    // The build runs once, so entries written straight into nextHarvestTimes afterwards do not
    // reach the view.
    if (!dictBuilt_) {
        dictBuilt_ = true;
        nextHarvestTimersDict.clear();
        index_.clear();
        // One entry per key: a list written by hand with a repeated key keeps its last date.
        for (const auto& entry : nextHarvestTimes) {
            if (entry.utcDate < engine::DateTime::MinValue.Ticks() ||
                entry.utcDate > engine::DateTime::MaxTicks) {
                // A damaged entry must not stop the farm from being laid: its crop grows anew, and
                // the entry leaves the saved list with the next change of the table.
                engine::Debug::LogError("HarvestTimers (Timers:Harvest_Timers): the timer \"" + entry.key +
                                        "\" holds " + std::to_string(entry.utcDate) +
                                        " ticks, no date; it is dropped and its crop grows again");
                continue;
            }
            // The size is taken before the append, so it is the new entry's position. A list of
            // a=1, b=2, a=3 becomes a=3, b=2: the repeated key keeps its first place and takes the
            // last date.
            const auto [at, added] = index_.try_emplace(entry.key, nextHarvestTimersDict.size());
            if (added)
                nextHarvestTimersDict.emplace_back(entry.key, engine::DateTime(entry.utcDate));
            else
                nextHarvestTimersDict[at->second].second = engine::DateTime(entry.utcDate);
        }
    }
    return nextHarvestTimersDict;
}

void HarvestTimers::IndexView() const {
    index_.clear();
    index_.reserve(nextHarvestTimersDict.size());
    for (std::size_t i = 0; i < nextHarvestTimersDict.size(); ++i) index_[nextHarvestTimersDict[i].first] = i;
}

bool HarvestTimers::SyncList() {
    // The view must exist before the comparison; an unbuilt, empty one would wipe the saved list.
    NextHarvestTimersDict();
    if (listSynced_) return false;
    listSynced_ = true;
    const bool same =
        std::equal(nextHarvestTimes.begin(), nextHarvestTimes.end(), nextHarvestTimersDict.begin(),
                   nextHarvestTimersDict.end(), [](const KeyDate& entry, const auto& viewed) {
                       return entry.key == viewed.first && entry.utcDate == viewed.second.Ticks();
                   });
    if (same) return false;
    nextHarvestTimes.clear();
    nextHarvestTimes.reserve(nextHarvestTimersDict.size());
    for (const auto& [key, date] : nextHarvestTimersDict) nextHarvestTimes.emplace_back(key, date.Ticks());
    return true;
}

bool HarvestTimers::Put(const std::string& key, engine::DateTime date) {
    // For a saved list a=1, b=2, a=3, Put(a, 3) finds the date unchanged but still returns true,
    // because syncing shortened the list to a=3, b=2.
    const bool synced = SyncList();
    const auto [at, added] = index_.try_emplace(key, nextHarvestTimersDict.size());
    if (added) {
        nextHarvestTimersDict.emplace_back(key, date);
        nextHarvestTimes.emplace_back(key, date.Ticks());
        return true;
    }
    // Compared before the date is overwritten below, or the change could not be seen.
    const bool changed = nextHarvestTimes[at->second].utcDate != date.Ticks();
    nextHarvestTimersDict[at->second].second = date;
    nextHarvestTimes[at->second].utcDate = date.Ticks();
    return changed || synced;
}

bool HarvestTimers::Erase(const std::string& key) {
    const bool synced = SyncList();
    const auto at = index_.find(key);
    // An absent key can still report a change when syncing altered the list.
    if (at == index_.end()) return synced;
    const auto place = static_cast<std::ptrdiff_t>(at->second);
    nextHarvestTimersDict.erase(nextHarvestTimersDict.begin() + place);
    nextHarvestTimes.erase(nextHarvestTimes.begin() + place);
    // Entries behind the erased one move down a place, so their indexed positions are stale until
    // rebuilt.
    IndexView();
    return true;
}

void HarvestTimers::NextHarvestTimersDict(Dictionary dictionary) {
    nextHarvestTimersDict = std::move(dictionary);
    // Marking the view as built keeps the old list from replacing it; clearing listSynced_ makes
    // SyncList compare again and rewrite the list where it differs.
    dictBuilt_ = true;
    IndexView();
    listSynced_ = false;
    SyncList();
}

// The pointer leads into the view's vector, so use it before the next Put, Erase or replacement of
// the view.
const engine::DateTime* HarvestTimers::Find(const std::string& key) const {
    NextHarvestTimersDict();
    const auto at = index_.find(key);
    return at == index_.end() ? nullptr : &nextHarvestTimersDict[at->second].second;
}

void HarvestTimers::Set(Dictionary& dictionary, const std::string& key, engine::DateTime date) {
    for (auto& [k, d] : dictionary) {
        if (k == key) {
            d = date;
            return;
        }
    }
    dictionary.emplace_back(key, date);
}

void HarvestTimers::Remove(Dictionary& dictionary, const std::string& key) {
    // Removes each entry with the key, and does nothing when there is none.
    std::erase_if(dictionary, [&](const auto& entry) { return entry.first == key; });
}
