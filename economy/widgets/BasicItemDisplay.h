#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/PictureLoads.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/storage/AssetReference.h"
#include "engine/ui/Image.h"

class FarmObjectData;
class PlayerStyle;

// The picture of one item: a farm object definition or an avatar style part. It loads its
// sprites asynchronously and releases every sprite it showed before it shows the next item and
// when it is switched off. Each set-up is a new generation: a sprite that arrives for an older
// one is released without being shown.
class BasicItemDisplay : public engine::MonoBehaviour {
public:
    using ReleaseStep = std::function<void()>;

    engine::Ref<engine::GameObject> furniContainer;
    engine::Ref<engine::ui::Image> furniImage;
    engine::Ref<engine::GameObject> cropContainer;
    engine::Ref<engine::ui::Image> cropImage;
    engine::Ref<engine::GameObject> flowerContainer;
    engine::Ref<engine::ui::Image> flowerBaseImage;
    engine::Ref<engine::ui::Image> flowerImage;
    engine::Ref<engine::GameObject> treeContainer;
    engine::Ref<engine::ui::Image> treeBaseImage;
    engine::Ref<engine::ui::Image> treeTrunkImage;
    engine::Ref<engine::ui::Image> treeBushImage;
    engine::Ref<engine::ui::Image> treeFruitImage;
    engine::Ref<engine::GameObject> hairsContainer;
    engine::Ref<engine::ui::Image> upperHairImage;
    engine::Ref<engine::ui::Image> lowerHairImage;
    engine::Ref<engine::GameObject> clothesContainer;
    engine::Ref<engine::ui::Image> clothesImage;
    engine::Ref<engine::GameObject> accesoriesContainer;
    engine::Ref<engine::ui::Image> accesoriesImage;
    engine::Ref<engine::GameObject> tintsContainer;
    engine::Ref<engine::ui::Image> tintsImage;
    engine::Ref<engine::ui::Image> tintBlobImage;

    // Of the farm object shown last; an avatar style leaves them as they were.
    int32_t itemPrice() const { return itemPrice_; }
    const std::string& itemID() const { return itemID_; }
    const std::string& itemName() const { return itemName_; }
    const std::shared_ptr<PlayerStyle>& currentStyle() const { return currentStyle_; }

    void SetupAsFarmItem(const std::shared_ptr<FarmObjectData>& objectData);
    void SetupAsPlayerStyle(const std::shared_ptr<PlayerStyle>& styleToSet);
    void DisableAllContainers();

    // Release steps of the sprites shown since the last set-up.
    size_t PendingReleases() const { return RelaseAdressables.size(); }

protected:
    void OnDisable() override;

private:
    // Starts a load into the image; with showGroup, the group is shown when the sprite arrives.
    void Load(const engine::AssetReference& reference, engine::Ref<engine::ui::Image> image,
              engine::Ref<engine::GameObject> showGroup = {});
    void ReleaseAll();

    int32_t itemPrice_ = 0;
    std::string itemID_;
    std::string itemName_;
    std::vector<ReleaseStep> RelaseAdressables;
    std::shared_ptr<PlayerStyle> currentStyle_;
    PictureLoads pictures_;
};
