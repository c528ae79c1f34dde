/*
 * Places a sprite's local box in the world: flips are applied first, then the transform, giving
 * four corners from which the enclosing bounds are taken.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/runtime/Transform.h"

namespace engine {

void SpriteRenderer::GetWorldCorners(Vector3 corners[4]) const {
    Bounds local = sprite_ ? sprite_->bounds() : Bounds();
    Vector3 lo = local.min(), hi = local.max();
    // Flipping mirrors around the pivot, as the engine does.
    if (flipX_) {
        // Negating swaps the ends, so they trade places to keep lo below hi: -0.25 to 0.75 becomes
        // -0.75 to 0.25.
        float a = -hi.x, b = -lo.x;
        lo.x = a;
        hi.x = b;
    }
    if (flipY_) {
        float a = -hi.y, b = -lo.y;
        lo.y = a;
        hi.y = b;
    }
    const Transform* t = transform();
    const Quaternion q = t->localRotation();
    // The exact comparison is enough, because a rotation that narrowly misses it just takes the
    // general path below.
    if (t->parent() == nullptr && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f) {
        // A root object that is not rotated (most of a farm): position plus scaled corners.
        const Vector3 p = t->localPosition(), k = t->localScale();
        corners[0] = {p.x + k.x * lo.x, p.y + k.y * lo.y, p.z};
        corners[1] = {p.x + k.x * lo.x, p.y + k.y * hi.y, p.z};
        corners[2] = {p.x + k.x * hi.x, p.y + k.y * hi.y, p.z};
        corners[3] = {p.x + k.x * hi.x, p.y + k.y * lo.y, p.z};
        return;
    }
    // Same corner order as the short path: bottom-left, top-left, top-right, bottom-right before
    // the transform.
    corners[0] = t->TransformPoint({lo.x, lo.y, 0});
    corners[1] = t->TransformPoint({lo.x, hi.y, 0});
    corners[2] = t->TransformPoint({hi.x, hi.y, 0});
    corners[3] = t->TransformPoint({hi.x, lo.y, 0});
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite_) return Bounds(transform()->position(), Vector3::zero);
    Vector3 c[4];
    GetWorldCorners(c);
    Vector3 lo = c[0], hi = c[0];
    // Rotation or a negative scale can put any corner at an extreme, so all four are compared.
    for (int i = 1; i < 4; ++i) {
        lo = Vector3::Min(lo, c[i]);
        hi = Vector3::Max(hi, c[i]);
    }
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

}  // namespace engine
