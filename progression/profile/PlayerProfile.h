#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/AssetReference_SO.h"
#include "engine/base/Color.h"
#include "engine/base/JsonUtility.h"
#include "engine/render/Sprite.h"
#include "progression/profile/PlayerStyle.h"

// The six style choices of the avatar, saved as their numbers.
enum class PlayerPartsType : int32_t {
    Hair = 0,
    HairColor = 1,
    SkinColor = 2,
    Clothing = 3,
    Accesory = 4,
    BackgroundColor = 5
};

struct AccesoriesKeys {
    static constexpr const char* NoneAccesoryKey = "None";
};

// The shader property names the avatar and the profile pictures are tinted and textured through.
struct PlayerProfileKeys {
    static constexpr const char* shaderClothName = "property_clothes_texture";
    static constexpr const char* shaderHairName = "property_hair_texture";
    static constexpr const char* shaderAccesoryName = "property_accessory_texture";
    static constexpr const char* shaderHairColorName = "property_hair_color";
    static constexpr const char* shaderSkinColorName = "Color_a32ae32d2c7544138a08fdcc5181b26e";
    static constexpr const char* shaderCheeksColorName = "property_blush_color";
    static constexpr const char* shaderAccesoryEnabledName = "property_acessory_enabled";
    static constexpr const char* shaderBackgroundColorName = "background_profile_color";
    static constexpr const char* shaderAccesoryPosition = "property_accessory_position";
    static constexpr const char* shaderAccesoryScale = "property_acessory_scale";
};

// The saved profile: names and the partStyleName of each chosen style.
struct PlayerProfile {
    std::string playerName = "Player";
    std::string farmName = "Sunny Acre";
    std::string playerSkinColorStyle = "DefaultSkinColor";
    // Written with the record; nothing sets or reads them.
    engine::Color skinColor{0, 0, 0, 0};
    engine::Color cheeksColor{0, 0, 0, 0};
    std::string playerHairStyle = "DefaultHair";
    std::string playerHairColor = "DefaultHairColor";
    std::string playerClothingStyle = "DefaultCloth";
    std::string playerAccesory = AccesoriesKeys::NoneAccesoryKey;
    std::string playerBackgroundColor = "BlueBackgroundColor";

    // The style name held for a part; empty for a number outside the six.
    const std::string& StyleOf(PlayerPartsType type) const;
    void SetStyleOf(PlayerPartsType type, std::string name);
};
ENGINE_RECORD(PlayerProfile, playerName, farmName, playerSkinColorStyle, skinColor, cheeksColor,
              playerHairStyle, playerHairColor, playerClothingStyle, playerAccesory, playerBackgroundColor)

// The style catalogue, one list per part.
class PlayerStylesData : public AssetReference_SO {
public:
    static constexpr const char* ASSET_PATH = "Profile/PlayerStylesData";

    std::string _myID;
    std::vector<std::shared_ptr<PlayerHair>> hairStyles;
    std::vector<std::shared_ptr<PlayerHairColor>> hairColors;
    std::vector<std::shared_ptr<PlayerSkinColor>> skinColors;
    std::vector<std::shared_ptr<PlayerClothes>> clothStyles;
    std::vector<std::shared_ptr<PlayerAccesories>> accesories;
    std::vector<std::shared_ptr<PlayerHairColor>> backgroundColors;

    const std::string& ID() const override { return _myID; }
    void ID(std::string value) override { _myID = std::move(value); }

    // The first style of that part named so (ordinal), or null; a part outside the six gives the
    // first hairdo.
    std::shared_ptr<PlayerStyle> GetPlayerPartsByStyle(PlayerPartsType type,
                                                       const std::string& styleName) const;
    // Every style of that part, in catalogue order.
    std::vector<std::shared_ptr<PlayerStyle>> StylesOf(PlayerPartsType type) const;
};
ENGINE_RECORD_DERIVED(PlayerStylesData, AssetReference_SO, _myID, hairStyles, hairColors, skinColors,
                      clothStyles, accesories, backgroundColors)

// What the avatar views draw from: the resolved colours, pictures and definitions.
struct CurrentPlayerParts {
    engine::Color skinColor{};
    engine::Color cheeksColor{};
    engine::Color hairColor{};
    engine::Color backgroundColor{};
    std::shared_ptr<engine::Sprite> upperHairSprite;
    std::shared_ptr<engine::Sprite> lowerHairSprite;
    std::shared_ptr<PlayerClothes> clothesData;
    std::shared_ptr<PlayerAccesories> accesoryData;
    std::shared_ptr<engine::Sprite> accesorySprite;
};
