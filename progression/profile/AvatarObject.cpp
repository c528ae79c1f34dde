/*
 * Draws the player's avatar with sprite renderers and keeps it in step with the profile. Start
 * picks a pose and draws everything once the profile has loaded; after that, part change events
 * redraw only the piece concerned. Clothing depends on both the profile and the pose, so a change
 * of either reloads its frames into clothesSprite. The animation then chooses among those frames
 * through OnAnimationSpriteChange. Frames are loaded resources and are given back before new ones
 * are requested and when the object is destroyed.
 */
#include "progression/profile/AvatarObject.h"

#include "core/catalogue/AddressablesManager.h"
#include "core/util/KXTRandom.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/base/Delegate.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"
#include "progression/profile/PlayerProfileManager.h"

using Handler = engine::Delegate<void()>;
using PartHandler = engine::Delegate<void(PlayerPartsType)>;

namespace {
// The colour is a shader property, so a renderer without a material is given a new one to hold it.
void SetMaterialColor(engine::SpriteRenderer& renderer, const char* property, const engine::Color& color) {
    if (!renderer.sharedMaterial()) renderer.SetSharedMaterial(std::make_shared<engine::Material>());
    renderer.sharedMaterial()->SetColor(property, color);
}
}  // namespace

// Ties the event name to the method; the name has to match the one used in the animation clips.
void AvatarObject::RegisterAnimationEvents() {
    engine::anim::AnimationEvents::Register("OnAnimationSpriteChange",
                                            &AvatarObject::OnAnimationSpriteChange);
}

// State names are spelled out because they need not follow the enumerators: Swiping plays
// "sweeping". A value outside the enum, possible since SelectPose casts an integer, falls back to
// "Idle".
const char* AvatarObject::PoseStateName(Poses pose) {
    switch (pose) {
        case Poses::Idle:
            return "Idle";
        case Poses::Swiping:
            return "sweeping";
        case Poses::Thinking:
            return "Thinking";
        case Poses::Watching:
            return "Watching";
        case Poses::Sit:
            return "Sit";
    }
    return "Idle";
}

void AvatarObject::Start() {
    started_ = true;
    currentPose = Poses::Idle;
    if (!avatarAnimator) avatarAnimator = GetComponent<engine::anim::Animator>();
    if (!profileManager) profileManager = PlayerProfileManager::Instance();
    if (isUI) {
        if (avatarAnimator) avatarAnimator->Play(PoseStateName(Poses::Idle));
    } else {
        SelectRandomPose();
    }
    // An OnEnable that came before Start returned early because started_ was false. This call
    // makes up for it, which is why the flag is set first.
    OnEnable();
    if (!profileManager) return;
    // The parts can be drawn only after the profile has loaded; until then the full draw waits for
    // the event.
    if (profileManager->FinishedLoading())
        SetAvatarClothes();
    else
        profileManager->FinishLoading += Handler::Bind<&AvatarObject::SetAvatarClothes>(this);
}

void AvatarObject::OnEnable() {
    if (!started_) return;
    // Removing before adding keeps the handler bound once, even when both Start and a later enable
    // come through here.
    PlayerProfileManager::PlayerPartChanged -= PartHandler::Bind<&AvatarObject::OnPlayerPartChanged>(this);
    PlayerProfileManager::PlayerPartChanged += PartHandler::Bind<&AvatarObject::OnPlayerPartChanged>(this);
}

void AvatarObject::OnDisable() {
    PlayerProfileManager::PlayerPartChanged -= PartHandler::Bind<&AvatarObject::OnPlayerPartChanged>(this);
}

void AvatarObject::OnDestroy() { ReleaseClothes(); }

void AvatarObject::SelectRandomPose() {
    // Sit, the last pose, needs a seat: it is never drawn at random.
    SelectPose(kxt::KXTRandom::GetIntValue(0, kPoseCount - 1));
}

// Sets index, pose and animation together so they cannot drift apart. The index must lie between 0
// and kPoseCount - 1, as it is not checked. Clothing is not reloaded here; the caller does that.
void AvatarObject::SelectPose(int32_t index) {
    currentPoseIndex = index;
    currentPose = static_cast<Poses>(index);
    if (avatarAnimator) avatarAnimator->Play(PoseStateName(currentPose));
}

void AvatarObject::ChangePose() {
    SelectRandomPose();
    GetPlayerClothes();
}

void AvatarObject::Update() {
    if (isUI) return;
    int32_t step = 0;
    if (engine::input::Input::GetKeyDown(engine::input::KeyCode::LeftArrow)) step = -1;
    if (engine::input::Input::GetKeyDown(engine::input::KeyCode::RightArrow)) step = 1;
    if (step == 0) return;
    // Adding kPoseCount keeps the left operand from going negative, as % would then give a
    // negative result. From 0, left gives (0 - 1 + 5) % 5 = 4; from 4, right gives 10 % 5 = 0.
    // Unlike the random draw, the keys can reach Sit.
    SelectPose((currentPoseIndex + step + kPoseCount) % kPoseCount);
    GetPlayerClothes();
}

void AvatarObject::DrawSkin() {
    if (!profileManager) return;
    const CurrentPlayerParts& parts = profileManager->CurrentPlayerParts();
    // The head takes its colour through a shader property, while the cheeks are tinted on the
    // renderer itself.
    if (headSprite) SetMaterialColor(*headSprite, PlayerProfileKeys::shaderSkinColorName, parts.skinColor);
    for (auto& cheek : cheeksSprite)
        if (cheek) cheek->SetColor(parts.cheeksColor);
}

void AvatarObject::DrawHair() {
    if (!profileManager) return;
    const CurrentPlayerParts& parts = profileManager->CurrentPlayerParts();
    if (upperHairSprite) {
        // A missing upper sprite leaves the one already shown, whereas the lower layer is assigned
        // even when null, so a hairdo without one clears it.
        if (parts.upperHairSprite) upperHairSprite->SetSprite(parts.upperHairSprite);
        SetMaterialColor(*upperHairSprite, PlayerProfileKeys::shaderHairColorName, parts.hairColor);
    }
    if (lowerHairSprite) {
        lowerHairSprite->SetSprite(parts.lowerHairSprite);
        SetMaterialColor(*lowerHairSprite, PlayerProfileKeys::shaderHairColorName, parts.hairColor);
    }
}

void AvatarObject::DrawAccesory() {
    if (!profileManager || !accesorySprite) return;
    // The name in the profile decides: under the none key the renderer is emptied whatever sprite
    // the current parts hold.
    const bool none =
        profileManager->CurrentPlayerProfile().playerAccesory == AccesoriesKeys::NoneAccesoryKey;
    accesorySprite->SetSprite(none ? nullptr : profileManager->CurrentPlayerParts().accesorySprite);
}

void AvatarObject::SetAvatarClothes() {
    if (!profileManager) profileManager = PlayerProfileManager::Instance();
    DrawSkin();
    DrawHair();
    DrawAccesory();
    GetPlayerClothes();
}

// Null entries are frames that have not arrived and have nothing to give back. Clearing the list
// keeps a second call from releasing a frame twice.
void AvatarObject::ReleaseClothes() {
    for (auto& sprite : clothesSprite)
        if (sprite) AddressablesManager::Release(sprite);
    clothesSprite.clear();
}

void AvatarObject::GetPlayerClothes() {
    // Pending loads are forgotten first, so that none of them can write into the list built below
    // for another pose or clothing.
    clothesPictures_.Forget();
    ReleaseClothes();
    if (!profileManager) return;
    const auto& clothes = profileManager->CurrentPlayerParts().clothesData;
    const ClothingForPose* entry = clothes ? clothes->ForPose(currentPose) : nullptr;
    if (entry == nullptr) return;
    // The list gets its full length before loading starts, so frames may arrive in any order: of
    // three, frame 2 can come first and still land in its own slot.
    clothesSprite.assign(entry->clothSprites.size(), nullptr);
    // A frame late for a clothing or pose no longer shown is never seen, and given back.
    for (size_t index = 0; index < entry->clothSprites.size(); ++index) {
        clothesPictures_.Load(this, entry->clothSprites[index],
                              [this, index](std::shared_ptr<engine::Sprite> sprite) {
                                  // The slot may be gone if the list has been cleared or shortened
                                  // since; the frame is then released, as nothing else would hold
                                  // on to it.
                                  if (index >= clothesSprite.size()) {
                                      AddressablesManager::Release(sprite);
                                      return;
                                  }
                                  clothesSprite[index] = sprite;
                                  // The first frame is shown as soon as it arrives, without
                                  // waiting for the next animation event.
                                  if (index == 0 && clothingSprite)
                                      clothingSprite->SetSprite(std::move(sprite));
                              });
    }
}

// The index comes from the animation. With 4 frames loaded, 4 or -1 is ignored, and a frame still
// loading leaves the previous picture in place.
void AvatarObject::OnAnimationSpriteChange(int32_t spriteIndex) {
    if (spriteIndex < 0 || static_cast<size_t>(spriteIndex) >= clothesSprite.size()) return;
    const auto& sprite = clothesSprite[static_cast<size_t>(spriteIndex)];
    if (sprite && clothingSprite) clothingSprite->SetSprite(sprite);
}

void AvatarObject::OnPlayerPartChanged(PlayerPartsType type) {
    switch (type) {
        case PlayerPartsType::SkinColor:
            DrawSkin();
            break;
        case PlayerPartsType::Clothing:
            GetPlayerClothes();
            break;
        case PlayerPartsType::Accesory:
            DrawAccesory();
            break;
        case PlayerPartsType::Hair:
        // Shape and colour share one branch because DrawHair sets the sprites and their tint
        // together.
        case PlayerPartsType::HairColor:
            DrawHair();
            break;
        default:
            break;
    }
}

// Hands the object back to its pool; if that pool does not exist, nothing happens and the object
// stays as it is.
void AvatarObject::Despawn() {
    PoolManager* pools = PoolManager::Instance();
    if (pools != nullptr && pools->Pools.Contains(PoolKeys::PlayerStandingAvatar))
        pools->Pools[PoolKeys::PlayerStandingAvatar].Despawn(gameObject());
}
