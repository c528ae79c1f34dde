/*
 * Ties one style button to the profile. Setup gives it a part and a style, draws the style and
 * frames it if the profile holds it; a press hands the style to the manager and then tells the
 * listeners.
 */
#include "progression/profile/PlayerProfileButton.h"

#include "engine/runtime/Transform.h"
#include "progression/profile/PlayerProfileManager.h"

void PlayerProfileButton::FindFrame() {
    // EnableFrame comes through here too, so Setup can run before Start and still find the frame.
    if (frameImage) return;
    if (engine::Transform* frame = transform()->Find(frameName)) frameImage = frame->gameObject();
}

void PlayerProfileButton::Start() { FindFrame(); }

void PlayerProfileButton::OnEnable() {
    if (itemDisplay && playerStyle) itemDisplay->SetupAsPlayerStyle(playerStyle);
}

bool PlayerProfileButton::IsCurrentStyle() const {
    PlayerProfileManager* manager = PlayerProfileManager::Instance();
    return manager != nullptr && playerStyle &&
           playerStyle->partStyleName == manager->CurrentPlayerProfile().StyleOf(stylePart);
}

void PlayerProfileButton::Setup(PlayerPartsType partsType, std::shared_ptr<PlayerStyle> style) {
    stylePart = partsType;
    playerStyle = std::move(style);
    if (itemDisplay && playerStyle) itemDisplay->SetupAsPlayerStyle(playerStyle);
    EnableFrame(IsCurrentStyle());
}

void PlayerProfileButton::EnableFrame(bool isEnabled) {
    FindFrame();
    if (frameImage) frameImage->SetActive(isEnabled);
}

void PlayerProfileButton::ChangePlayerStyle() {
    if (PlayerProfileManager* manager = PlayerProfileManager::Instance(); manager != nullptr && playerStyle)
        manager->ChangePlayerPart(stylePart, playerStyle->partStyleName);
    // Raised after the manager has handled the change, so listeners read its outcome; it is raised
    // even when there is no manager or style.
    ProfileButtonPressed.Invoke(this);
}
