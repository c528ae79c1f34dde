/*
 * Works out a stand's cooldown and its price from the player's progress. Each has a pure function
 * that takes its numbers as arguments and a member that gathers them from the inventory, farm and
 * game controllers, so both results change as the player sells or owns more.
 */
#include "core/records/SaleStandData.h"

#include <algorithm>
#include <cmath>

#include "core/startup/GameController.h"
#include "economy/inventory/InventoryDataController.h"
#include "engine/base/Mathf.h"
#include "farm/tilemap/FarmDataController.h"

// Moves in a straight line from 20 to the full cooldown as sales reach the tutorial length, then
// stays there. With a full cooldown of 120 and a length of 20, 5 sales give t = 0.25 and 20 + 100
// * 0.25 = 45; from 20 sales on it is 120.
float SaleStandData::CooldownFor(float fullCooldown, int32_t timesSold, int32_t soldTimesTutorial) {
    // A balance without a tutorial length gives the full cooldown rather than a division by zero.
    const float t =
        soldTimesTutorial > 0
            ? engine::Mathf::Clamp01(static_cast<float>(timesSold) / static_cast<float>(soldTimesTutorial))
            : 1.0f;
    return 20.0f + (fullCooldown - 20.0f) * t;
}

float SaleStandData::coldownTime() const {
    GameController* game = GameController::Instance();
    // Without game data the tutorial length is taken as 20 sales.
    const int32_t tutorial = game->GameData() ? game->GameData()->soldTimesTutorial : 20;
    const int32_t sold = InventoryDataController::Instance()->MyInventoryData().TimesSoldProducts;
    return CooldownFor(_coldownTime, sold, tutorial);
}

// Grows by a constant factor for each stand owned and rounds up. With none owned it is buyPrice
// itself; at a rate of 1.5 and a buyPrice of 100, 3 owned give 337.5, so 338. The result never
// exceeds PRICE_LIMIT.
int32_t SaleStandData::PriceFor(int32_t buyPrice, int32_t owned) {
    const float price =
        engine::Mathf::Pow(PRICE_GROWTH_RATE, static_cast<float>(owned)) * static_cast<float>(buyPrice);
    // Compared as a float, before a huge value could reach an integer.
    if (!(price < static_cast<float>(PRICE_LIMIT))) return PRICE_LIMIT;
    return std::min(static_cast<int32_t>(std::ceil(price)), PRICE_LIMIT);
}

int32_t SaleStandData::Price() const {
    // Stored and placed stands both count, so moving one between farm and inventory leaves the
    // price unchanged: 2 stored and 3 placed make 5.
    const int32_t owned =
        InventoryDataController::Instance()->MyInventoryData().GetFunctionalDecorationAmount(ID()) +
        FarmDataController::Instance()->MyFarmData().GetStandCount(ID());
    return PriceFor(buyPrice, owned);
}
