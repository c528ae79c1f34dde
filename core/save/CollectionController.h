#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/Collection.h"
#include "engine/base/JsonUtility.h"

// The authored collections, in authored order, with a name look-up rebuilt at start-up.
class CollectionController {
public:
    // The index in Collections, or -1.
    int32_t GetCollectionListID(std::string_view name) const;
    Collection* GetCollection(std::string_view name);
    const Collection* GetCollection(std::string_view name) const;
    bool CollectionExist(std::string_view name) const { return GetCollectionListID(name) >= 0; }
    // Indexes the collection's name at that position; a name indexed before keeps its first place.
    void ReindexColection(const Collection& collection, int32_t index);

    std::vector<Collection> Collections;
    std::map<std::string, int32_t, std::less<>> CollectionsNames;
};

ENGINE_RECORD(CollectionController, Collections)
