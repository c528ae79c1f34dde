/*
 * Finds authored collections by name through a map from name to vector position; a collection
 * stays unfound until ReindexColection has run for it.
 */
#include "core/save/CollectionController.h"

int32_t CollectionController::GetCollectionListID(std::string_view name) const {
    auto it = CollectionsNames.find(name);
    return it == CollectionsNames.end() ? -1 : it->second;
}

Collection* CollectionController::GetCollection(std::string_view name) {
    const int32_t index = GetCollectionListID(name);
    // The map is filled separately from the vector, so a position past its end gives null.
    if (index < 0 || static_cast<size_t>(index) >= Collections.size()) return nullptr;
    return &Collections[static_cast<size_t>(index)];
}

const Collection* CollectionController::GetCollection(std::string_view name) const {
    return const_cast<CollectionController*>(this)->GetCollection(name);
}

void CollectionController::ReindexColection(const Collection& collection, int32_t index) {
    CollectionsNames.try_emplace(collection.nameCollection, index);
}
