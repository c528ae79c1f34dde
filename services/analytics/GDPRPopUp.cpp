/*
 * Shows or hides the panel object and stores its acceptance; with no panel assigned, the status
 * reads as off and setting it does nothing.
 */
#include "services/analytics/GDPRPopUp.h"

#include "engine/storage/PlayerPrefs.h"

bool GDPRPopUp::IsGDPROn() const {
    const engine::GameObject* child = GDPRChild.get();
    return child != nullptr && child->activeSelf();
}

void GDPRPopUp::SetGDPRStatus(bool value) {
    if (engine::GameObject* child = GDPRChild.get()) child->SetActive(value);
}

void GDPRPopUp::AcceptAndKill() {
    engine::PlayerPrefs::SetInt(HasShownKey, 1);
    SetGDPRStatus(false);
}
