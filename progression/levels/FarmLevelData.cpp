/*
 * Registers the level table's type under "FarmLevelData" during static initialisation.
 */
#include "progression/levels/FarmLevelData.h"

#include "engine/storage/AssetTypes.h"

namespace {
const engine::AssetTypes::Registrar<FarmLevelData> kFarmLevelDataType{"FarmLevelData"};
}
