#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"

// A customer's order as the task panel shows it.
struct CustomerTask {
    std::shared_ptr<engine::Sprite> harvestSprite;
    // Units of the product in the inventory when the figure last looked.
    int32_t currentHarvestAmount = 0;
    int32_t neededHarvestAmount = 0;
    // Catalogue id of the ordered product, so the panel can read the stock itself.
    std::string productId;
};
