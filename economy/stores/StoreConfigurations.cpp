// The two offer stores' configurations live beside the trading framework's store objects under
// "Stores/", whose loader lists that folder by kind: they carry their "$type" so it can tell them
// apart and pass them over.
#include "economy/stores/FurniStoreData.h"
#include "economy/stores/SeedStoreData.h"
#include "engine/storage/AssetTypes.h"

namespace {
const engine::AssetTypes::Registrar<SeedStoreData> kSeedStoreDataType{"SeedStoreData"};
const engine::AssetTypes::Registrar<FurniStoreData> kFurniStoreDataType{"FurniStoreData"};
}  // namespace
