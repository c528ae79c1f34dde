#include "selling/stands/SaleStandData.h"

#include "engine/storage/AssetTypes.h"

namespace {
const engine::AssetTypes::Registrar<SaleStandData> kSaleStandDataType{"SaleStandData"};
}
