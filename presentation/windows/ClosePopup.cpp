#include "presentation/windows/ClosePopup.h"

#include "engine/runtime/Time.h"
#include "presentation/windows/MenuController.h"

namespace TesseraFramework {

MenuPopup* ClosePopup::TargetPopup() {
    if (!Popup) Popup = GetComponent<MenuPopup>();
    return Popup.get();
}

void ClosePopup::OnEnable() {
    // A pooled popup comes back enabled: each use starts its own delay and timer.
    closing = false;
    elapsedTime = 0.0f;
}

void ClosePopup::Update() {
    if (closing) return;
    // Scaled time: a paused game never closes a popup behind the player's back.
    elapsedTime += engine::Time::deltaTime();
    if (HasCloseTime && elapsedTime > CloseTime) Close();
}

void ClosePopup::OnButtonClick() {
    if (elapsedTime < InputDelay) return;
    Close();
}

void ClosePopup::Close() {
    MenuController::Instance()->HidePopup(TargetPopup(), -1);
    closing = true;
}

}  // namespace TesseraFramework
