#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/records/FarmObjectData.h"
#include "engine/base/JsonUtility.h"
#include "engine/render/Sprite.h"
#include "engine/storage/AssetReference.h"

enum class RewardType : int32_t { None = 0, Coins = 1, Gems = 2, Harvestable = 3, Furniture = 4 };

std::string RewardTypeName(RewardType type);

// One item of a reward bundle. Its picture belongs to the bundle: Release gives it back, and a
// picture that arrives after that is given back unseen.
struct FarmObjectReward {
    RewardType type = RewardType::None;
    int32_t amount = 0;
    engine::AssetLink<FarmObjectData> farmObject;

    FarmObjectReward() = default;
    FarmObjectReward(RewardType type, int32_t amount, std::shared_ptr<FarmObjectData> farmObject);

    // The picture once loaded; null until then.
    std::shared_ptr<engine::Sprite> rewardSprite() const { return picture_ ? picture_->sprite : nullptr; }
    bool loadSpriteOperation() const { return picture_ && picture_->pending; }

    void LoadAssets();
    void Release();
    // Called once when the picture arrives (at once when it is already there); replaced by the
    // next call, cleared by an empty one.
    void WhenSpriteLoaded(std::function<void(std::shared_ptr<engine::Sprite>)> onLoaded) const;

private:
    struct Picture {
        std::shared_ptr<engine::Sprite> sprite;
        bool pending = false;
        bool released = false;
        std::function<void(std::shared_ptr<engine::Sprite>)> onLoaded;
    };
    static void OnCompleteLoadingSprite(const std::shared_ptr<Picture>& picture,
                                        std::shared_ptr<engine::Sprite> sprite);

    std::shared_ptr<Picture> picture_;
};
ENGINE_RECORD(FarmObjectReward, type, amount, farmObject)

// What a store, the daily reward or the mailbox hands the reward window.
struct RewardsData {
    int32_t coinsReward = 0;
    int32_t gemsReward = 0;
    std::vector<FarmObjectReward> farmobjectRewards;
};
ENGINE_RECORD(RewardsData, coinsReward, gemsReward, farmobjectRewards)
