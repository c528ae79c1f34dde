#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/util/KeyDate.h"
#include "engine/base/DateTime.h"
#include "engine/base/JsonUtility.h"

// The ripe moments of the growing crops and flowers, by timer key. Saved as the list only; the
// dictionary is an in-memory view of it, in the list's order.
class HarvestTimers {
public:
    using Dictionary = std::vector<std::pair<std::string, engine::DateTime>>;

    std::vector<KeyDate> nextHarvestTimes;

    // Built from the list on first use, then the same view.
    const Dictionary& NextHarvestTimersDict() const;
    // Stores the view and rebuilds the list from it.
    void NextHarvestTimersDict(Dictionary dictionary);

    // Look-ups in the view; null when the key has no date.
    const engine::DateTime* Find(const std::string& key) const;
    // Replaces the key's date or adds the key at the end, in the view and the list alike, without
    // rebuilding either: a farm lays thousands of crops at once. Both tell whether the saved list
    // changed (a laid crop puts back the date it read).
    bool Put(const std::string& key, engine::DateTime date);
    bool Erase(const std::string& key);
    // Replaces the key's date or adds the key at the end.
    static void Set(Dictionary& dictionary, const std::string& key, engine::DateTime date);
    static void Remove(Dictionary& dictionary, const std::string& key);

private:
    void IndexView() const;
    // After Put or Erase the list is the view's again (a damaged or repeated entry read from the
    // save leaves it); true when that changed it.
    bool SyncList();

    mutable Dictionary nextHarvestTimersDict;
    mutable std::unordered_map<std::string, std::size_t> index_;  // key -> place in the view
    mutable bool dictBuilt_ = false;
    bool listSynced_ = false;
};
ENGINE_RECORD(HarvestTimers, nextHarvestTimes)
