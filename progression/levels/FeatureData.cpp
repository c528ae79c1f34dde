/*
 * Registers FeatureData with the asset types under that name during static initialisation.
 */
#include "progression/levels/FeatureData.h"

#include "engine/storage/AssetTypes.h"

namespace {
const engine::AssetTypes::Registrar<FeatureData> kFeatureDataType{"FeatureData"};
}
