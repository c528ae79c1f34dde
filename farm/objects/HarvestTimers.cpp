#include "farm/objects/HarvestTimers.h"

#include <algorithm>
#include <string>

#include "engine/base/Debug.h"

const HarvestTimers::Dictionary& HarvestTimers::NextHarvestTimersDict() const {
    if (!dictBuilt_) {
        dictBuilt_ = true;
        nextHarvestTimersDict.clear();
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
            Set(nextHarvestTimersDict, entry.key, engine::DateTime(entry.utcDate));
        }
    }
    return nextHarvestTimersDict;
}

void HarvestTimers::NextHarvestTimersDict(Dictionary dictionary) {
    nextHarvestTimersDict = std::move(dictionary);
    dictBuilt_ = true;
    nextHarvestTimes.clear();
    nextHarvestTimes.reserve(nextHarvestTimersDict.size());
    for (const auto& [key, date] : nextHarvestTimersDict) nextHarvestTimes.emplace_back(key, date.Ticks());
}

const engine::DateTime* HarvestTimers::Find(const std::string& key) const {
    for (const auto& [k, date] : NextHarvestTimersDict())
        if (k == key) return &date;
    return nullptr;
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
    std::erase_if(dictionary, [&](const auto& entry) { return entry.first == key; });
}
