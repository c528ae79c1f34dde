/*
 * Moves the content's anchored position in answer to drags, wheel steps and leftover velocity, and
 * reports the change once per frame. UpdateBounds measures view and content in the viewport's
 * local space, and CalculateOffset turns those boxes into the correction that closes a gap at an
 * edge, so the bounds must be fresh before it is called. Dragging sets the position directly;
 * LateUpdate then measures the drag's speed, or, with no drag, glides and springs back. Its last
 * step stores the state the next frame compares against.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/base/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

RectTransform* ScrollRect::viewport() const {
    if (viewport_) return viewport_.get();
    return RectTransform::Ensure(gameObject());
}

void ScrollRect::UpdateBounds() const {
    RectTransform* view = viewport();
    Rect vr = view->rect();
    viewBounds_ = {vr.min(), vr.max()};
    if (!content_) {
        contentBounds_ = {};
        return;
    }
    // Taking the box around the four converted corners also covers content that is scaled or
    // turned against the viewport.
    Vector3 corners[4];
    content_->GetWorldCorners(corners);
    Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 hi = -lo;
    for (const Vector3& c : corners) {
        Vector3 local = view->InverseTransformPoint(c);
        lo = Vector2::Min(lo, Vector2(local.x, local.y));
        hi = Vector2::Max(hi, Vector2(local.x, local.y));
    }
    // Content smaller than the view is treated as filling it, around the content's pivot.
    Vector2 size = hi - lo, viewSize = viewBounds_.size();
    Vector2 pivot = content_->pivot();
    for (int a = 0; a < 2; ++a) {
        float excess = viewSize[a] - size[a];
        if (excess > 0) {
            // View 100, content 60, pivot 1: the excess of 40 goes entirely below, so a short list
            // with its pivot at the top rests against the top edge.
            lo[a] -= excess * pivot[a];
            hi[a] += excess * (1.0f - pivot[a]);
        }
    }
    contentBounds_ = {lo, hi};
}

// The correction to add once the content has moved by delta; zero when it still covers the view.
// View 0 to 100, content 0 to 300, delta 20: the content would start at 20, so the offset is -20.
// UpdateBounds makes the content at least as large as the view, so both edges of an axis cannot
// show a real gap together, and one branch per axis is enough.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    Vector2 min = contentBounds_.min, max = contentBounds_.max;
    if (horizontal_) {
        min.x += delta.x;
        max.x += delta.x;
        float maxOffset = viewBounds_.max.x - max.x;
        float minOffset = viewBounds_.min.x - min.x;
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (vertical_) {
        min.y += delta.y;
        max.y += delta.y;
        float maxOffset = viewBounds_.max.y - max.y;
        float minOffset = viewBounds_.min.y - min.y;
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

// Resistance past an edge: the result grows ever more slowly and stays below viewSize. With a view
// of 100, a pull of 20 gives about 9.9 and a pull of 100 about 35.5.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           Mathf::Sign(overStretching);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    if (!content_) return;
    Vector2 current = content_->anchoredPosition();
    // An axis that is switched off keeps its current position, whatever the caller worked out.
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position.x != current.x || position.y != current.y) {
        content_->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

float ScrollRect::NormalizedOnAxis(int a) const {
    UpdateBounds();
    float contentSize = contentBounds_.size()[a], viewSize = viewBounds_.size()[a];
    // With nothing hidden the division below would be by zero or less, so the answer is one end or
    // the other.
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize))
        return viewBounds_.min[a] > contentBounds_.min[a] ? 1.0f : 0.0f;
    // View 0 to 100, content -50 to 250: 50 of the 200 hidden units lie before the view, giving
    // 0.25.
    return (viewBounds_.min[a] - contentBounds_.min[a]) / (contentSize - viewSize);
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedOnAxis(1); }

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalizedPositionOnAxis(v.x, 0);
    SetNormalizedPositionOnAxis(v.y, 1);
}

void ScrollRect::SetNormalizedPositionOnAxis(float value, int a) {
    if (!content_) return;
    UpdateBounds();
    float hidden = contentBounds_.size()[a] - viewBounds_.size()[a];
    // The inverse of NormalizedOnAxis. View 0 to 100, content 0 to 300, value 0.25: the content's
    // low edge belongs at -50, so the local position shifts by -50. The value is not clamped to
    // 0..1.
    float contentMin = viewBounds_.min[a] - value * hidden;
    Vector3 local = content_->localPosition();
    float target = local[a] + contentMin - contentBounds_.min[a];
    if (std::fabs(local[a] - target) > 0.01f) {
        local[a] = target;
        content_->SetLocalPosition(local);
        // Otherwise the old glide would carry the content away from the requested place.
        velocity_[a] = 0;
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    velocity_ = Vector2::zero;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content_) return;
    UpdateBounds();
    // Stays zero if the conversion fails, since the output is written on success alone. The
    // viewport's space is used because the content itself moves under the pointer.
    pointerStartLocal_ = Vector2::zero;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), e.position, e.pressEventCamera(),
                                                             pointerStartLocal_);
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content_)
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), e.position,
                                                                  e.pressEventCamera(), local))
        return;
    UpdateBounds();
    // Worked out from the start of the drag, not from the last event, so distance lost to an edge
    // is not accumulated: the content follows the pointer again once it returns.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        // The offset has already put the content back on the edge; subtracting the damped part
        // lets it stick out again by less than the pointer's pull.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // Velocity is kept, so LateUpdate carries on with the glide.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content_) return;
    UpdateBounds();
    Vector2 delta = e.scrollDelta;
    delta.y *= -1;
    if (vertical_ && !horizontal_) {
        // With one axis enabled, the stronger wheel direction drives it, so a sideways wheel also
        // scrolls a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
    // Elastic content may step past the edge here; LateUpdate springs it back.
    if (movementType_ == MovementType::Clamped)
        position += CalculateOffset(position - content_->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2::zero;
}

void ScrollRect::LateUpdate() {
    if (!content_) return;
    UpdateBounds();
    // Unscaled time keeps the motion running while game time is slowed or paused.
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::zero);
    if (!dragging_ && (offset != Vector2::zero || velocity_ != Vector2::zero) && dt > 0) {
        Vector2 position = content_->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType_ == MovementType::Elastic && offset[a] != 0) {
                float speed = velocity_[a];
                position[a] = Mathf::SmoothDamp(content_->anchoredPosition()[a],
                                                content_->anchoredPosition()[a] + offset[a], speed,
                                                elasticity_, std::numeric_limits<float>::infinity(), dt);
                // Speeds under one unit per second are cut to zero, so the motion ends instead of
                // creeping on.
                if (std::fabs(speed) < 1) speed = 0;
                velocity_[a] = speed;
            } else if (inertia_) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 is down to 135 after one second.
                velocity_[a] *= std::pow(decelerationRate_, dt);
                if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        if (movementType_ == MovementType::Clamped) {
            offset = CalculateOffset(position - content_->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0) {
        Vector2 newVelocity = (content_->anchoredPosition() - prevPosition_) / dt;
        // Blends towards the newest speed, by 20% at a dt of 0.02, so one jerky frame does not
        // decide the glide after release.
        velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10);
    }
    auto differs = [](const Box& a, const Box& b) { return a.min != b.min || a.max != b.max; };
    if (differs(viewBounds_, prevViewBounds_) || differs(contentBounds_, prevContentBounds_) ||
        content_->anchoredPosition() != prevPosition_) {
        onValueChanged.Invoke(normalizedPosition());
    }
    // Stored after the event, and read by the next frame's drag speed as well as by the change
    // test above.
    prevPosition_ = content_->anchoredPosition();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
}

}  // namespace engine::ui
