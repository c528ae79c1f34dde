/*
 * Works out a rectangle's size, anchored position and corners from its anchors, pivot, size delta
 * and local position. Readers such as rect() and anchoredPosition() compute their answer on call,
 * climbing to the parent where they need its size. The setters for anchors, pivot and size go
 * through KeepingAnchoredPositions, which rewrites local positions so that the anchored ones come
 * out unchanged. World corners are cached until the transforms' change stamp moves.
 */
#include "engine/ui/RectTransform.h"

#include <utility>
#include <vector>

#include "engine/runtime/GameObject.h"

namespace engine::ui {

namespace {

// Children whose own rectangle follows the parent's size (stretched anchors) need their
// children kept as well.
void Capture(const Transform* t, std::vector<std::pair<RectTransform*, Vector2>>& out) {
    for (Transform* child : t->children()) {
        auto* rt = dynamic_cast<RectTransform*>(child);
        if (rt == nullptr) continue;
        out.emplace_back(rt, rt->anchoredPosition());
        if (rt->anchorMin() != rt->anchorMax()) Capture(rt, out);
    }
}

bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

}  // namespace

RectTransform* RectTransform::Ensure(GameObject* go) {
    if (go == nullptr) return nullptr;
    if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) return rt;
    return go->AddComponent<RectTransform>();
}

template <typename F>
void RectTransform::KeepingAnchoredPositions(F&& change) {
    // Anchored positions are derived from the local position and the fields about to change, so
    // they must be read before change() runs; afterwards the old values could not be recovered.
    std::vector<std::pair<RectTransform*, Vector2>> kept;
    kept.emplace_back(this, anchoredPosition());
    Capture(this, kept);
    change();
    // Parents come before their children, so each child is placed in its parent's new rect.
    for (auto& [rt, position] : kept) rt->SetAnchoredPosition(position);
}

Rect RectTransform::parentRect() const {
    // Without a rectangle above, the empty result puts the anchor reference at zero, and the
    // anchored position equals the local one.
    if (const auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return {};
}

// Example: in a parent 400 wide, anchors 0 and 1 with a size delta of -20 give 400 * 1 - 20 = 380;
// a pivot of 0.5 then puts the left edge at -190.
Rect RectTransform::rect() const {
    // Anchors at one point (pieces pinned in place) take no share of the parent's size: no need
    // to measure the parent, and through it every rectangle above.
    Vector2 size = sizeDelta_;
    if (anchorMax_.x != anchorMin_.x || anchorMax_.y != anchorMin_.y)
        size = parentRect().size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    Rect p = parentRect();
    Vector2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return p.min() + p.size() * anchor;
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 local = localPosition();
    return Vector2(local.x, local.y) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Vector2 p = AnchorReference() + v;
    SetLocalPosition({p.x, p.y, localPosition().z});
}

Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    return {a.x, a.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    Vector2 p = AnchorReference() + Vector2(v.x, v.y);
    SetLocalPosition({p.x, p.y, v.z});
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (Same(anchorMin_, v)) return;
    KeepingAnchoredPositions([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
    if (Same(anchorMax_, v)) return;
    KeepingAnchoredPositions([&] { anchorMax_ = v; });
}
void RectTransform::SetPivot(Vector2 v) {
    if (Same(pivot_, v)) return;
    KeepingAnchoredPositions([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (Same(sizeDelta_, v)) return;
    KeepingAnchoredPositions([&] { sizeDelta_ = v; });
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2::one - pivot_); }

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size delta
// 100 and anchored position 0, offsetMin is -50; setting -30 gives an offset of 20, a size delta
// of 80 and an anchored position of 10, so offsetMax stays 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    Vector2 anchored = anchoredPosition() + offset * (Vector2::one - pivot_);
    SetSizeDelta(sizeDelta_ - offset);
    SetAnchoredPosition(anchored);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    Vector2 anchored = anchoredPosition() + offset * pivot_;
    SetSizeDelta(sizeDelta_ + offset);
    SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Vector2 d = sizeDelta_;
    // The anchors' span already supplies part of the size: for 300 in a parent 400 wide with
    // anchors 0.25 and 0.75, the delta is 300 - 200 = 100.
    d[i] = size - parentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(d);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchorValue = end ? 1.0f : 0.0f;
    Vector2 aMin = anchorMin_, aMax = anchorMax_, d = sizeDelta_;
    aMin[axis] = anchorValue;
    aMax[axis] = anchorValue;
    d[axis] = size;
    KeepingAnchoredPositions([&] {
        anchorMin_ = aMin;
        anchorMax_ = aMax;
        sizeDelta_ = d;
    });
    Vector2 a = anchoredPosition();
    // Both anchors now sit on the edge, so this is the pivot's distance from it. Top edge, inset
    // 10, size 50, pivot 0.5: -10 - 25 = -35, which leaves the rectangle's top 10 below the
    // parent's.
    a[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    SetAnchoredPosition(a);
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    // Kept while no transform anywhere has changed since: a frame's drawing asks for every
    // graphic, and on a still screen none has moved.
    if (!hasWorldCorners_ || worldCornersStamp_ != changeStamp()) {
        GetLocalCorners(worldCorners_);
        // TransformPoint of the four at once: one walk up, each level doing for every corner the
        // sums TransformPoint does (so the corners come out the same).
        for (const Transform* t = this; t != nullptr; t = t->parent()) {
            const Quaternion q = t->localRotation();
            // An exact identity rotation skips the quaternion product, which would leave the
            // corner as it is.
            const bool upright = q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f;
            const Vector3 position = t->localPosition();
            const Vector3 scale = t->localScale();
            for (Vector3& corner : worldCorners_) {
                const Vector3 scaled{scale.x * corner.x, scale.y * corner.y, scale.z * corner.z};
                corner = position + (upright ? scaled : q * scaled);
            }
        }
        worldCornersStamp_ = changeStamp();
        hasWorldCorners_ = true;
    }
    for (int i = 0; i < 4; ++i) corners[i] = worldCorners_[i];
}

}  // namespace engine::ui
