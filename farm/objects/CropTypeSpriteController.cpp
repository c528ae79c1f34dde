/*
 * Maps a product category to one of the sprites set in the scene, through a component that
 * publishes itself when constructed and is then reached by instance().
 */
#include "farm/objects/CropTypeSpriteController.h"

#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Ref.h"

namespace {

// The reference is a function-local static, built on first use, so it is ready whenever the first
// constructor runs; its reset hook is registered at the same moment.
engine::Ref<CropTypeSpriteController>& Published() {
    static engine::Ref<CropTypeSpriteController> published;
    static const engine::AutoReset reset{engine::QualifiedTypeName<CropTypeSpriteController>(),
                                         [] { published.reset(); }};
    return published;
}

}  // namespace

CropTypeSpriteController* CropTypeSpriteController::instance() { return Published().get(); }

CropTypeSpriteController::CropTypeSpriteController() { Published() = this; }

// The result refers to a member of this component, so a caller that may outlive the component
// should copy the shared pointer.
const std::shared_ptr<engine::Sprite>& CropTypeSpriteController::GetIconByHarvestableType(
    HarvestableConstants::ProductCategory category) const {
    using Category = HarvestableConstants::ProductCategory;
    if (category == Category::Tree) return treeIcon;
    if (category == Category::Flower) return flowerIcon;
    return carrotIcon;
}

const std::shared_ptr<engine::Sprite>& CropTypeSpriteController::GetSeedCategoryIconByType(
    HarvestableConstants::ProductCategory category) const {
    using Category = HarvestableConstants::ProductCategory;
    switch (category) {
        case Category::Vegetable:
            return vegetableIcon;
        case Category::Fruit:
            return fruitIcon;
        case Category::Cereal:
            return cerealIcon;
        case Category::Spice:
            return spiceIcon;
        case Category::Nuts:
            return nutsIcon;
        case Category::Flower:
            return flowerCategoryIcon;
        case Category::Tree:
            return treeCategoryIcon;
        default:
            return otherIcon;
    }
}
