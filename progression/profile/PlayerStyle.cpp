/*
 * Registers the style classes with the engine's asset types under their class names, through
 * constants whose constructors run during static initialisation; nothing refers to the constants
 * afterwards. A new style class needs its own line here.
 */
#include "progression/profile/PlayerStyle.h"

#include "engine/storage/AssetTypes.h"

namespace {
const engine::AssetTypes::Registrar<PlayerStyle> kPlayerStyleType{"PlayerStyle"};
const engine::AssetTypes::Registrar<PlayerHair> kPlayerHairType{"PlayerHair"};
const engine::AssetTypes::Registrar<PlayerHairColor> kPlayerHairColorType{"PlayerHairColor"};
const engine::AssetTypes::Registrar<PlayerSkinColor> kPlayerSkinColorType{"PlayerSkinColor"};
const engine::AssetTypes::Registrar<PlayerClothes> kPlayerClothesType{"PlayerClothes"};
const engine::AssetTypes::Registrar<PlayerStyleWithSprites> kPlayerStyleWithSpritesType{
    "PlayerStyleWithSprites"};
const engine::AssetTypes::Registrar<PlayerAccesories> kPlayerAccesoriesType{"PlayerAccesories"};
}  // namespace
