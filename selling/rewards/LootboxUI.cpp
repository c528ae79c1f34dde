/*
 * Takes a won item through the window's in, idle and out animations. SetData fills in the name and
 * requests the picture; the end of the showing starts the in animation, its end the idle one, and
 * closing the out one, after which the menu goes back. The end of the hiding drops the picture and
 * resets the content for the next item.
 */
#include "selling/rewards/LootboxUI.h"

#include "core/catalogue/AddressablesManager.h"
#include "presentation/windows/MenuController.h"

void LootboxUI::Start() {
    if (contentObject) {
        if (!contentAnimator) contentAnimator = contentObject->GetComponent<engine::anim::Animator>();
        contentObject->SetActive(false);
    }
}

void LootboxUI::Play(const char* state) {
    if (contentAnimator) contentAnimator->Play(state, 0, 0.0f);
}

void LootboxUI::SetData(const engine::AssetReferenceSprite& spriteAsset, const std::string& itemName) {
    // Earlier requests are forgotten first, so that a late picture of the previous item does not
    // land on this one.
    pictures_.Forget();
    pictures_.Load(this, spriteAsset,
                   [this](std::shared_ptr<engine::Sprite> sprite) { OnSpriteLoaded(std::move(sprite)); });
    if (itemNameText) itemNameText->SetText(itemName);
}

void LootboxUI::OnSpriteLoaded(std::shared_ptr<engine::Sprite> objectSprite) {
    if (!objectSprite || !itemImage) return;
    // The picture being replaced is released while the image still holds it.
    if (loadedPicture_) AddressablesManager::Release(itemImage.get());
    itemImage->SetSprite(std::move(objectSprite));
    loadedPicture_ = true;
}

void LootboxUI::HandleCompleteShowAnimation() {
    MenuWindow::HandleCompleteShowAnimation();
    if (closeButton) closeButton->SetInteractable(false);
    if (contentObject) contentObject->SetActive(true);
    Play(inAnimation);
}

void LootboxUI::OnFinishInAnimation() {
    if (closeButton) closeButton->SetInteractable(true);
    Play(idleAnimation);
}

void LootboxUI::CloseNewItemScreen() {
    // Only the idle animation lets the window close.
    if (closeButton && !closeButton->interactable()) return;
    // Switched off at once, so a second press during the out animation returns above instead of
    // restarting it.
    if (closeButton) closeButton->SetInteractable(false);
    Play(outAnimation);
}

void LootboxUI::OnFinishOutAnimation() { TesseraFramework::MenuController::Instance()->GoBack(-1.0f); }

void LootboxUI::HandleCompleteHideAnimation() {
    MenuWindow::HandleCompleteHideAnimation();
    pictures_.Forget();
    // Released before the sprite is cleared, and only when a load has put one there.
    if (loadedPicture_ && itemImage) AddressablesManager::Release(itemImage.get());
    loadedPicture_ = false;
    if (itemImage) itemImage->SetSprite(nullptr);
    if (closeButton) closeButton->SetInteractable(false);
    if (contentObject) contentObject->SetActive(false);
}
