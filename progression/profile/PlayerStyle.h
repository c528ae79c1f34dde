#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/catalogue/AssetReference_SO.h"
#include "engine/base/Color.h"
#include "engine/base/JsonUtility.h"
#include "engine/base/Vector2.h"
#include "engine/storage/AssetReference.h"

// The avatar poses that clothing and accessories are drawn for.
enum class Poses : int32_t { Idle = 0, Swiping = 1, Thinking = 2, Watching = 3, Sit = 4 };

// One avatar style: a catalogued definition whose partStyleName is what the profile stores.
class PlayerStyle : public AssetReference_SO {
public:
    std::string _myId;
    std::string partStyleName;

    const std::string& ID() const override { return _myId; }
    void ID(std::string value) override { _myId = std::move(value); }
};
ENGINE_RECORD_DERIVED(PlayerStyle, AssetReference_SO, _myId, partStyleName)

class PlayerHair : public PlayerStyle {
public:
    engine::AssetReferenceSprite upperHair;
    // May be empty: not every hair has a back layer.
    engine::AssetReferenceSprite lowerHair;
};
ENGINE_RECORD_DERIVED(PlayerHair, PlayerStyle, upperHair, lowerHair)

// A hair colour; the profile background colours are of this kind as well.
class PlayerHairColor : public PlayerStyle {
public:
    engine::Color hairColor{};
};
ENGINE_RECORD_DERIVED(PlayerHairColor, PlayerStyle, hairColor)

class PlayerSkinColor : public PlayerStyle {
public:
    engine::Color mainSkinColor{};
    engine::Color cheeksColor{};
};
ENGINE_RECORD_DERIVED(PlayerSkinColor, PlayerStyle, mainSkinColor, cheeksColor)

struct ClothingForPose {
    Poses clothingPose = Poses::Idle;
    std::vector<engine::AssetReferenceSprite> clothSprites;
};
ENGINE_RECORD(ClothingForPose, clothingPose, clothSprites)

class PlayerClothes : public PlayerStyle {
public:
    std::vector<ClothingForPose> clothingForPose;

    // The first entry drawn for the pose; null when the clothes have none.
    const ClothingForPose* ForPose(Poses pose) const {
        for (const auto& entry : clothingForPose)
            if (entry.clothingPose == pose) return &entry;
        return nullptr;
    }
};
ENGINE_RECORD_DERIVED(PlayerClothes, PlayerStyle, clothingForPose)

class PlayerStyleWithSprites : public PlayerStyle {
public:
    // The picture used on the farm.
    engine::AssetReferenceSprite inGameAsset;
};
ENGINE_RECORD_DERIVED(PlayerStyleWithSprites, PlayerStyle, inGameAsset)

struct AccesoryForPose {
    Poses accesoryPose = Poses::Idle;
    engine::Vector2 position{};
    float scale = 0.0f;
};
ENGINE_RECORD(AccesoryForPose, accesoryPose, position, scale)

class PlayerAccesories : public PlayerStyleWithSprites {
public:
    std::vector<AccesoryForPose> accesoriesForPose;
};
ENGINE_RECORD_DERIVED(PlayerAccesories, PlayerStyleWithSprites, accesoriesForPose)
