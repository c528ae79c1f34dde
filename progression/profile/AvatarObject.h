#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/catalogue/PictureLoads.h"
#include "engine/anim/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "progression/profile/PlayerProfile.h"

class PlayerProfileManager;

// The farm avatar's drawing: the profile's current parts on sprite renderers, animated in a pose
// whose clothing frames are loaded per pose.
class AvatarObject : public engine::MonoBehaviour {
public:
    static constexpr int32_t kPoseCount = 5;
    static constexpr const char* kAnimatorPath = "Animators/PlayerAvatar";

    engine::Ref<engine::SpriteRenderer> clothingSprite;
    engine::Ref<engine::SpriteRenderer> headSprite;
    engine::Ref<engine::SpriteRenderer> upperHairSprite;
    engine::Ref<engine::SpriteRenderer> lowerHairSprite;
    std::vector<engine::Ref<engine::SpriteRenderer>> cheeksSprite;
    engine::Ref<engine::SpriteRenderer> accesorySprite;
    bool isUI = false;
    engine::Ref<PlayerProfileManager> profileManager;
    Poses currentPose = Poses::Idle;
    // The loaded frames of the current pose's clothing, by frame index; a frame still loading is null.
    std::vector<std::shared_ptr<engine::Sprite>> clothesSprite;
    engine::Ref<engine::anim::Animator> avatarAnimator;
    int32_t currentPoseIndex = 0;

    static const char* PoseStateName(Poses pose);

    void SetAvatarClothes();
    void ChangePose();
    void OnAnimationSpriteChange(int32_t spriteIndex);
    void Despawn();
    void SelectPose(int32_t index);

    static void RegisterAnimationEvents();

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SelectRandomPose();
    void GetPlayerClothes();
    void ReleaseClothes();
    void DrawSkin();
    void DrawHair();
    void DrawAccesory();
    void OnPlayerPartChanged(PlayerPartsType type);

    bool started_ = false;
    // A new clothing or pose starts a new generation; frames of an older one are released unseen.
    PictureLoads clothesPictures_;
};
