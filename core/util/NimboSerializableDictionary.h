#pragma once

#include <string>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/base/JsonUtility.h"

// A dictionary an asset can hold: stored as two lists of the same length, keys and values, in
// the order authored. The first entry of a repeated key wins.
template <class K, class V>
struct NimboSerializableDictionary {
    std::vector<K> keys;
    std::vector<V> values;

    // The value under the key; a key without one is a KeyNotFoundException.
    const V& operator[](const K& key) const {
        if (const V* value = Find(key)) return *value;
        throw engine::KeyNotFoundException("The given key was not present in the dictionary.");
    }
    const V* Find(const K& key) const {
        const size_t n = keys.size() < values.size() ? keys.size() : values.size();
        for (size_t i = 0; i < n; ++i)
            if (keys[i] == key) return &values[i];
        return nullptr;
    }
    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }
    void Add(K key, V value) {
        keys.push_back(std::move(key));
        values.push_back(std::move(value));
    }

    ENGINE_RECORD_INTRUSIVE(NimboSerializableDictionary, keys, values)
};
