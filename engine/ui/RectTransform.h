#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/Transform.h"

// The transform of interface pieces: a rectangle placed in its parent's rectangle by anchors
// (normalised points of the parent), a pivot (normalised point of its own), the anchored
// position (the pivot relative to the anchors' reference point) and the size delta (its size
// beyond the anchors' span). The local position follows from those and stays the one source
// of truth, so tweens of the local position and the anchored position agree. Changing the
// anchors, pivot or size keeps the anchored positions of this rectangle and its children, as
// the toolkit does.
namespace engine::ui {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;

    // The object's RectTransform, replacing a plain Transform first when it has none.
    static RectTransform* Ensure(GameObject* go);

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 v);
    // The lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    // The rectangle in its own local space (the pivot at the origin).
    Rect rect() const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in local or world space: bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;

    // The parent's rectangle (empty when the parent is not a RectTransform).
    Rect parentRect() const;

private:
    Vector2 AnchorReference() const;
    template <typename F>
    void KeepingAnchoredPositions(F&& change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    // The world corners as last worked out and the transforms' change stamp then. Any change of
    // a rectangle (anchors, pivot, size) sets its local position again, so it moves the stamp.
    mutable Vector3 worldCorners_[4];
    mutable uint64_t worldCornersStamp_ = 0;
    mutable bool hasWorldCorners_ = false;
};

}  // namespace engine::ui
