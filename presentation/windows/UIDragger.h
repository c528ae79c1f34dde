#pragma once

#include "engine/base/Vector3.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/EventHandlers.h"

// A horizontal pager: the content follows the finger while dragged and, once let go, settles
// in a quarter of a second on the page (a multiple of DeltaLimit) it was thrown towards.
class UIDragger : public engine::MonoBehaviour,
                  public engine::ui::IBeginDragHandler,
                  public engine::ui::IDragHandler,
                  public engine::ui::IEndDragHandler {
public:
    engine::Vector3 StartDragPositon{0.0f, 0.0f, 0.0f};
    engine::Vector3 StartDragObjectPosition{0.0f, 0.0f, 0.0f};
    engine::Vector3 EndDragObjectPosition{0.0f, 0.0f, 0.0f};
    engine::Vector3 EndTargetVector{0.0f, 0.0f, 0.0f};
    bool IsDraging = false;
    float StartTime = 0.0f;
    engine::Ref<engine::Transform> DragTarget;
    float MinX = -1.0f;
    float MaxX = -1.0f;
    float DeltaLimit = 1000.0f;
    float DragResistance = 1.0f;
    bool Looped = true;

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

    void FakeSwipeLeft() { FakeSwipe(-25.0f); }
    void FakeSwipeRight() { FakeSwipe(25.0f); }
    void FakeSwipe(float delta);
    void ResetContent();

protected:
    void Awake() override;
    void Update() override;

private:
    // The page a content x lands on, thrown one way (a bias of ±400 towards it) with the
    // finger's last movement added; halves go to the even page.
    float PageX(float contentX, bool towardsRight, float fingerDelta) const;
};
