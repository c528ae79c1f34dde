/*
 * Names reward types and manages the picture of one bundle item from request to return. The
 * picture lives in a shared Picture record that the load callback watches weakly, so a sprite can
 * arrive after the reward has been released, reloaded or destroyed and still be handed back.
 * Copies of a reward share that record, so a release or a waiting callback set through one copy
 * affects the others.
 */
#include "selling/rewards/RewardsData.h"

#include "core/catalogue/AddressablesManager.h"
#include "core/records/HarvestableData.h"
#include "engine/base/Debug.h"

std::string RewardTypeName(RewardType type) {
    switch (type) {
        case RewardType::None:
            return "None";
        case RewardType::Coins:
            return "Coins";
        case RewardType::Gems:
            return "Gems";
        case RewardType::Harvestable:
            return "Harvestable";
        case RewardType::Furniture:
            return "Furniture";
    }
    return std::to_string(static_cast<int32_t>(type));
}

FarmObjectReward::FarmObjectReward(RewardType type, int32_t amount,
                                   std::shared_ptr<FarmObjectData> farmObject)
    : type(type), amount(amount), farmObject(std::move(farmObject)) {}

void FarmObjectReward::LoadAssets() {
    const FarmObjectData* item = farmObject.get().get();
    const engine::AssetReference* reference = nullptr;
    if (type == RewardType::Furniture) {
        if (auto* decoration = dynamic_cast<const DecorationData*>(item))
            reference = &decoration->gameFrontSprite;
    } else if (type == RewardType::Harvestable) {
        // The tree test comes first, so an item that passes both tests shows its crop tree sprite.
        if (auto* tree = dynamic_cast<const TreeData*>(item)) {
            reference = &tree->ripeningCropTreeSprite;
        } else if (auto* harvestable = dynamic_cast<const HarvestableData*>(item)) {
            reference = &harvestable->ripeningSprite;
        }
    } else {
        // None, Coins and Gems end here, before the Release below, so a picture already held
        // stays.
        engine::Debug::LogError("Not handled reward type");
        return;
    }
    if (reference == nullptr) return;
    // A second load of the same item gives the first picture back.
    Release();
    auto picture = std::make_shared<Picture>();
    picture->pending = true;
    picture_ = picture;
    // The weak pointer keeps a running load from holding the picture alive once the reward is gone
    // or has started a newer load.
    std::weak_ptr<Picture> weak = picture;
    AddressablesManager::LoadAddressableAsset<engine::Sprite>(
        *reference, [weak](std::shared_ptr<engine::Sprite> sprite) {
            auto alive = weak.lock();
            if (!alive) {
                // The bundle is gone: nothing will show the picture.
                AddressablesManager::Release(sprite);
                return;
            }
            OnCompleteLoadingSprite(alive, std::move(sprite));
        });
}

void FarmObjectReward::OnCompleteLoadingSprite(const std::shared_ptr<Picture>& picture,
                                               std::shared_ptr<engine::Sprite> sprite) {
    picture->pending = false;
    // A failed load ends the pending state but leaves a waiting callback uncalled.
    if (!sprite) return;
    if (picture->released) {
        AddressablesManager::Release(sprite);
        return;
    }
    picture->sprite = std::move(sprite);
    // The sprite is stored before the callback runs, so a WhenSpriteLoaded made from inside it is
    // answered at once.
    if (auto onLoaded = std::move(picture->onLoaded)) onLoaded(picture->sprite);
}

void FarmObjectReward::Release() {
    if (!picture_) return;
    picture_->released = true;
    picture_->onLoaded = nullptr;
    AddressablesManager::Release(picture_->sprite);
    picture_->sprite.reset();
    // A picture still loading is kept, so its arrival finds the released flag and
    // loadSpriteOperation stays true until then.
    if (!picture_->pending) picture_.reset();
}

void FarmObjectReward::WhenSpriteLoaded(std::function<void(std::shared_ptr<engine::Sprite>)> onLoaded) const {
    if (!picture_ || !onLoaded) {
        // With no load started there is nothing to wait on and the callback is dropped, so
        // LoadAssets has to come first.
        if (picture_) picture_->onLoaded = nullptr;
        return;
    }
    if (picture_->sprite) {
        onLoaded(picture_->sprite);
        return;
    }
    picture_->onLoaded = std::move(onLoaded);
}
