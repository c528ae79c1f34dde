/*
 * Declares the scroll view's settings, its drag and wheel handlers and the state they share.
 * Handlers and setters change the content's position or the velocity; LateUpdate applies the
 * remaining motion and raises onValueChanged. The bounds are a cache rebuilt from the live
 * rectangles, so changing the content or viewport needs no extra refresh call.
 */
#pragma once

#include "engine/base/Bounds.h"
#include "engine/base/Vector2.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

// Scrolls a content rectangle inside a viewport by dragging, with inertia and an elastic or
// clamped edge. The normalised position is 0 at the left / bottom end and 1 at the right / top.
// Disabling it stops a drag in progress and its motion.
namespace engine::ui {

class RectTransform;

class ScrollRect : public MonoBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    // Raised from LateUpdate with the normalised position when the content or either box differs
    // from the frame before; the setters do not raise it themselves.
    UIEvent<void(Vector2)> onValueChanged;

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* r) { content_ = r; }
    // Its own rectangle when not set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* r) { viewport_ = r; }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    MovementType movementType() const { return movementType_; }
    // Unrestricted ignores the edges, Elastic lets the content pass them and springs it back,
    // Clamped corrects it at once.
    void SetMovementType(MovementType t) { movementType_ = t; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float v) { elasticity_ = v; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float v) { decelerationRate_ = v; }
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float v) { scrollSensitivity_ = v; }
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    bool isDragging() const { return dragging_; }

    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    // Moves the content straight away and stops the velocity on an axis that moved by more than
    // 0.01.
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 0); }
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 1); }
    void StopMovement() { velocity_ = Vector2::zero; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    // An axis-aligned box in the viewport's local space.
    struct Box {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    void UpdateBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPositionOnAxis(float value, int axis);
    float NormalizedOnAxis(int axis) const;
    static float RubberDelta(float overStretching, float viewSize);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    // Smoothing time in seconds for the spring back to an edge; smaller is quicker.
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    // Share of the velocity that is left after one second of gliding.
    float decelerationRate_ = 0.135f;
    // Factor from wheel delta to units of anchored position.
    float scrollSensitivity_ = 1.0f;
    // Units of anchored position per second, measured during a drag and used up by the glide after
    // it.
    Vector2 velocity_;
    bool dragging_ = false;
    // Pointer (in the viewport's space) and content position when the drag began; OnDrag adds the
    // pointer's travel to the latter.
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 prevPosition_;
    // Mutable because const readers such as NormalizedOnAxis measure again before they answer.
    mutable Box viewBounds_, contentBounds_;
    Box prevViewBounds_, prevContentBounds_;
};

}  // namespace engine::ui
