/*
 * Keeps a value within its range and converts it to and from a position along a track. Presses and
 * drags go through UpdateDrag, which turns the pointer's position into a 0 to 1 fraction; Set then
 * clamps it, moves the fill and handle, and only then tells listeners.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

float Slider::ClampValue(float v) const {
    float c = Mathf::Clamp(v, min_, max_);
    return wholeNumbers_ ? std::round(c) : c;
}

void Slider::SetMinValue(float v) {
    min_ = v;
    // Set returns early when the value still fits, yet its fraction has moved: 5 in 0 to 10 sits
    // at 0.5, but at 0.25 once the maximum is 20. Hence the separate UpdateVisuals, here and in
    // the next two setters.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(min_, max_)) return 0.0f;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(min_, max_, v)); }

void Slider::Set(float v, bool sendCallback) {
    float c = ClampValue(v);
    // An unchanged result raises no event, so dragging within one whole number stays silent.
    if (value_ == c) return;
    value_ = c;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (fill_) {
        Vector2 aMin = Vector2::zero, aMax = Vector2::one;
        // At a fraction of 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed, growing from
        // the opposite edge.
        if (reversed()) {
            aMin[a] = 1.0f - n;
        } else {
            aMax[a] = n;
        }
        fill_->SetAnchorMin(aMin);
        fill_->SetAnchorMax(aMax);
    }
    if (handle_) {
        Vector2 aMin = Vector2::zero, aMax = Vector2::one;
        float at = reversed() ? 1.0f - n : n;
        aMin[a] = at;
        aMax[a] = at;
        handle_->SetAnchorMin(aMin);
        handle_->SetAnchorMax(aMax);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The track is the handle's (else the fill's) parent, else the slider itself.
    RectTransform* track = nullptr;
    if (handle_ && handle_->parent() != nullptr) track = dynamic_cast<RectTransform*>(handle_->parent());
    if (track == nullptr && fill_ && fill_->parent() != nullptr)
        track = dynamic_cast<RectTransform*>(fill_->parent());
    if (track == nullptr) track = RectTransform::Ensure(gameObject());
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, e.position, e.pressEventCamera(),
                                                                  local))
        return;
    Rect r = track->rect();
    int a = axis();
    float size = r.size()[a];
    if (size <= 0) return;
    // With a rect starting at -100 and 200 wide, a local x of 50 gives 150 / 200 = 0.75. Reversing
    // it as UpdateVisuals does keeps the handle under the pointer.
    float n = Mathf::Clamp01((local[a] - r.min()[a]) / size);
    SetNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
    Selectable::OnPointerDown(e);
    UpdateDrag(e);
}

void Slider::OnPointerUp(PointerEventData& e) {
    Selectable::OnPointerUp(e);
    // Sent even if the slider stopped being interactable during the drag.
    if (e.button == PointerEventData::InputButton::Left) onPointerReleased.Invoke(value_);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
    UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

}  // namespace engine::ui
