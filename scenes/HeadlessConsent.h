#pragma once

#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"

class AgeGate;

// Stands in for the player at the consent scene when nobody is at the screen: whenever the
// GDPR panel or the age gate is up it answers them through their own buttons, so the
// preferences and events are exactly those of a tap. The answers are settings:
// "headless.gdprConsent" (true: accept tracking) and "headless.playerAge".
class HeadlessConsent : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> gdprPanel;
    engine::Ref<engine::ui::Button> acceptButton;
    engine::Ref<engine::ui::Button> declineButton;
    engine::Ref<AgeGate> ageGate;

protected:
    void Update() override;
};
