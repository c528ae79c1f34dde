/*
 * Copies the slider's value into sliderValue when it changes and switches the fill object on or
 * off by comparing that copy with the threshold.
 */
#include "presentation/windows/SliderFiller.h"

#include "engine/base/Debug.h"
#include "engine/ui/RectTransform.h"

void SliderFiller::Start() {
    slider = GetComponent<engine::ui::Slider>();
    if (!slider) {
        engine::Debug::LogError("SliderFiller on \"" + gameObject()->name() + "\" has no slider", this);
        return;
    }
    if (engine::ui::RectTransform* fill = slider->fillRect()) filler = fill->gameObject();
    // Judges by the sliderValue field, not the slider: with the defaults, 0.012 > 0 shows the fill
    // until Update finds a different value.
    SetFill();
}

void SliderFiller::Update() {
    if (!slider) return;
    if (slider->value() != sliderValue) {
        sliderValue = slider->value();
        SetFill();
    }
}

void SliderFiller::SetFill() {
    if (filler) filler->SetActive(sliderValue > threshold);
}
