#pragma once

#include <memory>

#include "core/records/HarvestableConstants.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/MonoBehaviour.h"

// The icons of product kinds and seed categories, set in the scene.
class CropTypeSpriteController : public engine::MonoBehaviour {
public:
    // The component last created; null when none is alive.
    static CropTypeSpriteController* instance();

    std::shared_ptr<engine::Sprite> treeIcon, carrotIcon, flowerIcon;
    std::shared_ptr<engine::Sprite> vegetableIcon, fruitIcon, cerealIcon, spiceIcon, nutsIcon,
        flowerCategoryIcon, treeCategoryIcon, otherIcon;

    CropTypeSpriteController();

    // Trees and flowers have their own icon; every other category shows the carrot.
    const std::shared_ptr<engine::Sprite>& GetIconByHarvestableType(
        HarvestableConstants::ProductCategory category) const;
    // One icon per category from Vegetable to Tree; Other and anything else share otherIcon.
    const std::shared_ptr<engine::Sprite>& GetSeedCategoryIconByType(
        HarvestableConstants::ProductCategory category) const;
};
