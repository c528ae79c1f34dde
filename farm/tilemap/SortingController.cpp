/*
 * Turns the position of an object's pivot into its depth and stacks nested children just in front.
 * UpdateSorting writes the root's z, walks the children below its own transform, then gives the
 * listed renderers the shared layer and order. An unknown sorting type skips the depth work but
 * not the renderers.
 */
#include "farm/tilemap/SortingController.h"

#include <cmath>

#include "engine/runtime/GameObject.h"

namespace TesseraFramework::Utility {

void SortingController::UpdateSorting() {
    const bool known = sortingType == SortingType::ConvertYtoZ ||
                       sortingType == SortingType::ConvertYtoZusingXoffset ||
                       sortingType == SortingType::ConvertAddingRotation;
    if (known) {
        if (engine::Transform* root = rootTransform.get()) {
            const engine::Vector3 p = transform()->TransformPoint(pivotOffset);
            float z = p.y;
            if (sortingType == SortingType::ConvertYtoZusingXoffset) {
                // The small share of x separates pivots at equal height: with y 2, x 3 gives
                // 2.0003 and x 5 gives 2.0005.
                z = p.y + p.x * X_OFFSET_MULTIPLIER;
            } else if (sortingType == SortingType::ConvertAddingRotation) {
                const float theta = _isometricRotation * 3.14159265358979323846f / 180.0f;
                const float qx = p.x * std::cos(theta) - p.y * std::sin(theta);
                const float qy = p.x * std::sin(theta) + p.y * std::cos(theta);
                z = qx + qy;
            }
            engine::Vector3 position = root->position();
            position.z = z;
            root->SetPosition(position);
        }
        // Read after the root is moved, because moving an ancestor shifts this transform too.
        float depth = transform()->position().z;
        SortChildren(transform(), depth);
    }
    for (const auto& renderer : renderers) {
        if (engine::SpriteRenderer* r = renderer.get()) {
            r->SetSortingLayerID(sortingLayer);
            r->SetSortingOrder(sortingOrder);
        }
    }
}

// The whole walk shares one depth, parents first, since moving a parent moves its children: from
// 2, a child gets 1.9999, its own child 1.9998, the next sibling 1.9997.
void SortingController::SortChildren(engine::Transform* parent, float& depth) {
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::Transform* child = parent->GetChild(i);
        depth -= X_OFFSET_MULTIPLIER;
        engine::Vector3 position = child->position();
        position.z = depth;
        child->SetPosition(position);
        if (auto* renderer = child->gameObject()->GetComponent<engine::SpriteRenderer>()) {
            renderer->SetSortingLayerID(sortingLayer);
            renderer->SetSortingOrder(sortingOrder);
        }
        SortChildren(child, depth);
    }
}

}  // namespace TesseraFramework::Utility
