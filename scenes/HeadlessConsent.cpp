/*
 * Once a frame, looks whether the consent panel or the age gate is showing and presses the
 * matching button on it. The two checks are independent, so both can be answered in one frame, and
 * nothing is remembered, so a prompt still showing next frame is pressed again.
 */
#include "scenes/HeadlessConsent.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/storage/Settings.h"
#include "engine/ui/PointerEventData.h"
#include "services/analytics/AgeGate.h"

namespace {

// As a submit key would: the button answers only while it is shown and interactable.
void Submit(engine::ui::Button& button) {
    engine::ui::BaseEventData data;
    button.OnSubmit(data);
}

}  // namespace

void HeadlessConsent::Update() {
    if (gdprPanel && gdprPanel->activeInHierarchy()) {
        const bool consent = engine::Settings::Get<bool>("headless.gdprConsent", true);
        engine::ui::Button* button = consent ? acceptButton.get() : declineButton.get();
        if (button != nullptr) {
            engine::Debug::Log(consent ? "Consent panel answered: accept"
                                       : "Consent panel answered: decline");
            Submit(*button);
        }
    }
    AgeGate* gate = ageGate.get();
    if (gate != nullptr && gate->gameObject()->activeInHierarchy()) {
        // The clamp keeps the age within 1 to 65, so a setting of 80 gives 65 and 0 gives 1. The
        // slider is set before the button is pressed.
        const int age = std::clamp(engine::Settings::Get<int>("headless.playerAge", 30), 1, 65);
        if (gate->ageSlider) gate->ageSlider->SetValue(static_cast<float>(age));
        engine::GameObject* ok = gate->okButton.get();
        engine::ui::Button* button = ok != nullptr ? ok->GetComponent<engine::ui::Button>() : nullptr;
        if (button != nullptr && ok->activeInHierarchy()) {
            engine::Debug::Log("Age gate answered");
            Submit(*button);
        }
    }
}
