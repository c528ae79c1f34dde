/*
 * Holds the scene bindings and animation steps of a window that presents one item.
 */
#pragma once

#include <memory>
#include <string>

#include "core/catalogue/PictureLoads.h"
#include "engine/anim/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/storage/AssetReference.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuWindow.h"

// Presents one won item in an in, idle and out animation; the close button answers only while
// the idle animation plays.
class LootboxUI : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* kWindowId = "Lootbox";
    // The three state names go to the animator as they stand, so each must match its state letter
    // for letter, "Camvas" included.
    static constexpr const char* inAnimation = "In-Reward-Crop-Camvas";
    static constexpr const char* idleAnimation = "Reward-canvas-animation";
    static constexpr const char* outAnimation = "Out-Reward-Crop-Canvas";

    engine::Ref<engine::ui::Image> itemImage;
    engine::Ref<engine::ui::Text> itemNameText;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::GameObject> contentObject;
    // May be left unset: Start then takes the animator of contentObject.
    engine::Ref<engine::anim::Animator> contentAnimator;

    void SetData(const engine::AssetReferenceSprite& spriteAsset, const std::string& itemName);
    // A null sprite is ignored and leaves the current picture in place.
    void OnSpriteLoaded(std::shared_ptr<engine::Sprite> objectSprite);
    void HandleCompleteShowAnimation() override;
    void OnFinishInAnimation();
    void CloseNewItemScreen();
    void OnFinishOutAnimation();
    void HandleCompleteHideAnimation() override;

protected:
    void Start() override;

private:
    void Play(const char* state);

    // True while itemImage holds a picture that came from a load and is still to be released.
    bool loadedPicture_ = false;
    // Pending picture requests, forgotten at each new SetData and when the window has hidden.
    PictureLoads pictures_;
};
