/*
 * Draws the avatar's skin, hair and accessory on interface images. SetAvatarClothes finds the
 * profile manager and draws all of them; while the component is enabled, part change events redraw
 * just the piece that changed. The draw methods return quietly as long as there is no manager.
 */
#include "progression/profile/AvatarUI.h"

#include <memory>

#include "engine/base/Delegate.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"
#include "progression/profile/PlayerProfileManager.h"

using PartHandler = engine::Delegate<void(PlayerPartsType)>;

void SetHairColor(engine::ui::Image& image, const engine::Color& color) {
    // The tint is a shader property, so an image without a material needs one before it can be
    // coloured.
    if (!image.material()) image.SetMaterial(std::make_shared<engine::Material>());
    image.material()->SetColor(PlayerProfileKeys::shaderHairColorName, color);
}

void AvatarUI::OnEnable() {
    PlayerProfileManager::PlayerPartChanged += PartHandler::Bind<&AvatarUI::OnPlayerPartChanged>(this);
}

void AvatarUI::OnDisable() {
    PlayerProfileManager::PlayerPartChanged -= PartHandler::Bind<&AvatarUI::OnPlayerPartChanged>(this);
}

void AvatarUI::SetAvatarClothes() {
    if (!profileManager) profileManager = PlayerProfileManager::Instance();
    DrawSkin();
    DrawHair();
    DrawAccesory();
}

void AvatarUI::DrawSkin() {
    if (!profileManager) return;
    const CurrentPlayerParts& parts = profileManager->CurrentPlayerParts();
    // The loop runs over pointers to the three references, so each is tested in place and an
    // unassigned image is skipped.
    for (auto* image : {&bodySprite, &headSprite, &earSprite})
        if (*image) (*image)->SetColor(parts.skinColor);
    for (auto& cheek : cheeksSprite)
        if (cheek) cheek->SetColor(parts.cheeksColor);
}

void AvatarUI::DrawHair() {
    if (!profileManager) return;
    const CurrentPlayerParts& parts = profileManager->CurrentPlayerParts();
    if (upperHairSprite) {
        if (parts.upperHairSprite) upperHairSprite->SetSprite(parts.upperHairSprite);
        SetHairColor(*upperHairSprite, parts.hairColor);
    }
    if (lowerHairSprite) {
        // A hairdo without a back layer leaves nothing behind from the one before.
        lowerHairSprite->SetSprite(parts.lowerHairSprite);
        // The image is switched off along with losing its sprite, and comes back on when a later
        // hairdo has a back layer.
        lowerHairSprite->SetEnabled(parts.lowerHairSprite != nullptr);
        SetHairColor(*lowerHairSprite, parts.hairColor);
    }
}

void AvatarUI::DrawAccesory() {
    if (!profileManager || !accesorySprite) return;
    const bool none =
        profileManager->CurrentPlayerProfile().playerAccesory == AccesoriesKeys::NoneAccesoryKey;
    accesorySprite->SetSprite(none ? nullptr : profileManager->CurrentPlayerParts().accesorySprite);
    // Written on every draw, so choosing a real accessory after none makes the image visible
    // again.
    accesorySprite->SetEnabled(!none);
}

void AvatarUI::OnPlayerPartChanged(PlayerPartsType type) {
    // An event can arrive before SetAvatarClothes has run, so the manager is looked up here too.
    if (!profileManager) profileManager = PlayerProfileManager::Instance();
    switch (type) {
        case PlayerPartsType::Hair:
        case PlayerPartsType::HairColor:
            DrawHair();
            break;
        case PlayerPartsType::SkinColor:
            DrawSkin();
            break;
        case PlayerPartsType::Accesory:
            DrawAccesory();
            break;
        // Clothing changes end here on purpose: the windows that own this avatar draw it.
        default:
            break;
    }
}

void AvatarUI::Despawn() {
    PoolManager* pools = PoolManager::Instance();
    if (pools != nullptr && pools->Pools.Contains(PoolKeys::PlayerStandingAvatar))
        pools->Pools[PoolKeys::PlayerStandingAvatar].Despawn(gameObject());
}
