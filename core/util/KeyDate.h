#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/base/JsonUtility.h"

// One saved harvest time: the object's key and its date in ticks.
struct KeyDate {
    KeyDate() = default;
    KeyDate(std::string key, int64_t utcDate) : key(std::move(key)), utcDate(utcDate) {}

    std::string key;
    int64_t utcDate = 0;

    friend bool operator==(const KeyDate&, const KeyDate&) = default;
};
ENGINE_RECORD(KeyDate, key, utcDate)
