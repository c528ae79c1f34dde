#pragma once

#include <cstdint>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// The age gate: a slider for the age, a label that shows it and a confirm button that appears
// once an age is chosen. The confirmed age goes to "PlayerAge" as given; the analytics event
// carries it clamped, so that no exact age of a child or an elder leaves the device.
class AgeGate : public engine::MonoBehaviour {
public:
    static constexpr int kEventMinAge = 12;
    static constexpr int kEventMaxAge = 65;

    engine::Ref<engine::ui::Text> ageTxt;
    engine::Ref<engine::ui::Slider> ageSlider;
    engine::Ref<engine::GameObject> okButton;
    int32_t ageInt = 0;

    void SetAgeText();
    void SetAge();

protected:
    void Start() override;
};
