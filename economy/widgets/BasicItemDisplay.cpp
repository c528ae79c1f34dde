/*
 * Shows one farm object or avatar style by switching on the matching container and loading its
 * sprites. Both set-ups first abandon loads under way, release the sprites shown and switch off
 * the containers, and only then look at the new item. Each sprite that arrives in time adds its
 * own release step, which the next set-up or OnDisable runs. The kind of item is found by
 * dynamic_cast.
 */
#include "economy/widgets/BasicItemDisplay.h"

#include "core/catalogue/AddressablesManager.h"
#include "core/records/FarmObjectData.h"
#include "core/records/HarvestableData.h"
#include "engine/base/Debug.h"
#include "engine/base/Text.h"
#include "engine/base/TypeName.h"
#include "engine/render/Sprite.h"
#include "progression/profile/PlayerStyle.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& group) {
    if (group) group->SetActive(true);
}

}  // namespace

void BasicItemDisplay::ReleaseAll() {
    // The steps run from a local list, so the member is already empty and can take new steps
    // meanwhile.
    auto steps = std::move(RelaseAdressables);
    RelaseAdressables.clear();
    for (auto& step : steps) step();
}

void BasicItemDisplay::OnDisable() {
    // Forgetting comes before releasing, so a sprite that arrives later counts as outdated and
    // adds no step to the emptied list.
    pictures_.Forget();
    ReleaseAll();
}

void BasicItemDisplay::DisableAllContainers() {
    for (auto* group : {&furniContainer, &cropContainer, &flowerContainer, &treeContainer, &hairsContainer,
                        &clothesContainer, &accesoriesContainer, &tintsContainer})
        if (*group) (*group)->SetActive(false);
}

void BasicItemDisplay::Load(const engine::AssetReference& reference, engine::Ref<engine::ui::Image> image,
                            engine::Ref<engine::GameObject> showGroup) {
    pictures_.Load(this, reference, [this, image, showGroup](std::shared_ptr<engine::Sprite> sprite) {
        // The image can disappear while the sprite loads; the sprite is then given back at once,
        // since no release step will exist for it.
        if (!image) {
            AddressablesManager::Release(sprite);
            return;
        }
        Show(showGroup);
        image->SetSprite(sprite);
        // The step runs much later, so it tests the image again before using it.
        RelaseAdressables.emplace_back([image] {
            if (image && image->sprite()) AddressablesManager::Release(image.get());
        });
    });
}

void BasicItemDisplay::SetupAsFarmItem(const std::shared_ptr<FarmObjectData>& objectData) {
    pictures_.Forget();
    ReleaseAll();
    DisableAllContainers();
    // With no object the display stays empty, while the name, price and ID keep their earlier
    // values.
    if (!objectData) return;
    // These tests are separate rather than a chain, so an object of several kinds would fill each
    // matching container. The containers open at once, before their sprites arrive.
    if (auto* harvestable = dynamic_cast<HarvestableData*>(objectData.get())) {
        Show(cropContainer);
        Load(harvestable->uiSpriteIcon(), cropImage);
    }
    if (auto* decoration = dynamic_cast<DecorationData*>(objectData.get())) {
        Show(furniContainer);
        Load(decoration->gameFrontSprite, furniImage);
    }
    if (auto* tree = dynamic_cast<TreeData*>(objectData.get())) {
        Show(treeContainer);
        Load(tree->baseTree, treeBaseImage);
        Load(tree->grownTrunkSprite, treeTrunkImage);
        Load(tree->grownBushSprite, treeBushImage);
        Load(tree->ripeningCropTreeSprite, treeFruitImage);
    }
    if (auto* flower = dynamic_cast<FlowerData*>(objectData.get())) {
        Show(flowerContainer);
        Load(flower->uiSpriteIcon(), flowerImage);
        Load(flower->baseSprite, flowerBaseImage);
    }
    itemName_ = objectData->farmObjectName;
    itemPrice_ = objectData->buyPrice;
    itemID_ = objectData->ID();
}

void BasicItemDisplay::SetupAsPlayerStyle(const std::shared_ptr<PlayerStyle>& styleToSet) {
    pictures_.Forget();
    ReleaseAll();
    DisableAllContainers();
    // Set before the null test, so a null style also clears currentStyle().
    currentStyle_ = styleToSet;
    if (!styleToSet) return;
    if (auto* hair = dynamic_cast<PlayerHair*>(styleToSet.get())) {
        // Hair, clothes and accessories hand their container to Load, so it opens only when the
        // sprite is there.
        Load(hair->upperHair, upperHairImage, hairsContainer);
        // Lower hair is optional. It passes no container, because the upper hair opens the shared
        // one.
        if (hair->lowerHair.RuntimeKeyIsValid()) Load(hair->lowerHair, lowerHairImage);
    } else if (auto* clothes = dynamic_cast<PlayerClothes*>(styleToSet.get())) {
        const ClothingForPose* idle = clothes->ForPose(Poses::Idle);
        // front() on an empty list would be undefined, so a missing Idle pose and one without
        // sprites both end here with the containers off.
        if (idle == nullptr || idle->clothSprites.empty()) {
            engine::Debug::LogWarning("Clothes " + styleToSet->ID() +
                                      " have no Idle sprite; nothing is shown");
            return;
        }
        Load(idle->clothSprites.front(), clothesImage, clothesContainer);
    } else if (auto* accessory = dynamic_cast<PlayerAccesories*>(styleToSet.get())) {
        Load(accessory->inGameAsset, accesoriesImage, accesoriesContainer);
    } else if (auto* tint = dynamic_cast<PlayerHairColor*>(styleToSet.get())) {
        // A tint is only a color: nothing is loaded, so the container opens at once and no release
        // step is added.
        Show(tintsContainer);
        if (tintsImage) tintsImage->SetColor(tint->hairColor);
        if (tintBlobImage) tintBlobImage->SetColor(tint->hairColor);
    } else {
        engine::Debug::Log(engine::text::Format("<color=red>Style {0} not supported in ItemDisplay</color>",
                                                engine::TypeName(typeid(*styleToSet))));
    }
}
