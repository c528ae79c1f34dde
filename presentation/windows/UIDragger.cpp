/*
 * Moves DragTarget along x with the finger, then eases it to a page. OnEndDrag and FakeSwipe set
 * the start, end and time of the settle, and Update interpolates between them whenever no drag is
 * on. Update goes on writing the end position after the settle is over, so code that moves the
 * content must also set EndDragObjectPosition and EndTargetVector.
 */
#include "presentation/windows/UIDragger.h"

#include "engine/base/Mathf.h"
#include "engine/runtime/Time.h"

void UIDragger::Awake() {
    if (!DragTarget) return;
    EndDragObjectPosition = DragTarget->localPosition();
    // Start and end are made equal, so Update holds the content where it was placed until the
    // first drag.
    EndTargetVector = EndDragObjectPosition;
}

void UIDragger::OnBeginDrag(engine::ui::PointerEventData& eventData) {
    StartDragPositon = engine::Vector3{eventData.position.x, eventData.position.y, 0.0f};
    if (DragTarget) StartDragObjectPosition = DragTarget->localPosition();
    IsDraging = true;
}

void UIDragger::OnDrag(engine::ui::PointerEventData& eventData) {
    if (!DragTarget) return;
    engine::Vector3 position = DragTarget->localPosition();
    // Measured from the start of the drag, not from the last event, so errors do not add up: from
    // content x 0, a finger going from 500 to 450 at resistance 1 gives 0 - (500 - 450) = -50.
    position.x = StartDragObjectPosition.x - (StartDragPositon.x - eventData.position.x) * DragResistance;
    DragTarget->SetLocalPosition(position);
}

float UIDragger::PageX(float contentX, bool towardsRight, float fingerDelta) const {
    // With DeltaLimit 1000, content at -200 thrown left with a last movement of -10 gives (-200 -
    // 400 - 10) / 1000 = -0.61, which rounds to -1, the page at -1000; at -50 with no movement it
    // gives -0.45 and returns to 0.
    const float p = (contentX + (towardsRight ? 400.0f : -400.0f) + fingerDelta) / DeltaLimit;
    return engine::Mathf::Round(p) * DeltaLimit;
}

void UIDragger::OnEndDrag(engine::ui::PointerEventData& eventData) {
    IsDraging = false;
    if (!DragTarget) return;
    EndDragObjectPosition = DragTarget->localPosition();
    // The direction comes from the whole drag, not its last movement; a drag that ends where it
    // began counts as leftward.
    const bool towardsRight = EndDragObjectPosition.x > StartDragObjectPosition.x;
    float x = PageX(EndDragObjectPosition.x, towardsRight, eventData.delta.x);
    // MinX and MaxX apply only when Looped is off, and they limit the page after rounding.
    if (!Looped) {
        if (x < MinX) x = MinX;
        if (x > MaxX) x = MaxX;
    }
    EndTargetVector = engine::Vector3{x, EndDragObjectPosition.y, EndDragObjectPosition.z};
    StartTime = engine::Time::time();
}

void UIDragger::Update() {
    if (IsDraging || !DragTarget) return;
    // Four times the elapsed seconds reaches 1 after 0.25 s; at 0.125 s the content is halfway.
    const float t = engine::Mathf::Clamp01(4.0f * (engine::Time::time() - StartTime));
    if (t > 0.0f)
        DragTarget->SetLocalPosition(EndDragObjectPosition + (EndTargetVector - EndDragObjectPosition) * t);
}

void UIDragger::FakeSwipe(float delta) {
    if (!DragTarget) return;
    // Set back a tenth of a second, so the settle starts 40 % of the way along.
    StartTime = engine::Time::time() - 0.1f;
    StartDragPositon = engine::Vector3{0.0f, 0.0f, 0.0f};
    EndDragObjectPosition = DragTarget->localPosition();
    // Taken before the nudge below, so the settle runs from where the content stood, while the
    // page is worked out from the nudged x.
    StartDragObjectPosition = EndDragObjectPosition;
    engine::Vector3 position = EndDragObjectPosition;
    position.x += delta * DragResistance;
    DragTarget->SetLocalPosition(position);
    EndTargetVector = engine::Vector3{PageX(position.x, delta > 0.0f, delta), position.y, position.z};
}

void UIDragger::ResetContent() {
    if (!DragTarget) return;
    engine::Vector3 position = DragTarget->localPosition();
    position.x = 0.0f;
    DragTarget->SetLocalPosition(position);
    // Without these two, the next Update would pull the content back towards the old page.
    EndDragObjectPosition = position;
    EndTargetVector = position;
}
