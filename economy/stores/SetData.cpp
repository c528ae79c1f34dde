/*
 * Registers SetData under the asset type name "SetData" during static initialisation.
 */
#include "economy/stores/SetData.h"

#include "engine/storage/AssetTypes.h"

namespace {
const engine::AssetTypes::Registrar<SetData> kSetDataType{"SetData"};
}
