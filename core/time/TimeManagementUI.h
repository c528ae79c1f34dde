#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/time/eDayPeriods.h"
#include "engine/base/Color.h"
#include "engine/base/JsonUtility.h"

// How one period of the day is shown on the QA time bar.
struct TimeManagementUI {
    engine::Color periodColor = engine::Color::white;
    engine::Color textColor = engine::Color::black;
    int32_t blocksOnDay = 1;                      // consecutive blocks of the day it covers
    eDayPeriods ownerPeriod = eDayPeriods::none;  // filled in when the day is laid out
};
ENGINE_RECORD(TimeManagementUI, periodColor, textColor, blocksOnDay, ownerPeriod)

// One authored pair of the period dictionary.
struct TimeManagementUIEntry {
    eDayPeriods key = eDayPeriods::none;
    std::shared_ptr<TimeManagementUI> value = std::make_shared<TimeManagementUI>();
};
ENGINE_RECORD(TimeManagementUIEntry, key, value)

// The editor dictionary from period to display record. It keeps the asset's order, because
// the day is laid out by walking it; the asset writes it as a list of key/value pairs.
class TimeManagementUIDictionary {
public:
    std::vector<TimeManagementUIEntry> entries;

    // The record of the first entry with that key, else null.
    std::shared_ptr<TimeManagementUI> Find(eDayPeriods key) const {
        for (const auto& entry : entries)
            if (entry.key == key) return entry.value;
        return nullptr;
    }
    // Replaces the record of an existing key in place, else appends the pair at the end.
    void Set(eDayPeriods key, std::shared_ptr<TimeManagementUI> value) {
        for (auto& entry : entries) {
            if (entry.key == key) {
                entry.value = std::move(value);
                return;
            }
        }
        entries.push_back({key, std::move(value)});
    }
};
ENGINE_RECORD(TimeManagementUIDictionary, entries)
