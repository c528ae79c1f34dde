#pragma once

#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Slider.h"

// Hides a slider's fill while the value is at or below a threshold, where the fill's rounded
// ends would otherwise show as a blot at the empty end.
class SliderFiller : public engine::MonoBehaviour {
public:
    float threshold = 0.0f;
    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<engine::GameObject> filler;
    float sliderValue = 0.012f;
    // Kept for the editor; nothing reads it.
    bool changed = false;

protected:
    void Start() override;
    void Update() override;

private:
    void SetFill();
};
