/*
 * Combines the alpha and the two switches of the groups on an object and above it by climbing the
 * parent chain afresh on each query, reading the per-object lists in UiRegistry that OnEnable and
 * OnDisable keep, so a disabled group takes no part.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/base/Mathf.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/UiRegistry.h"

namespace engine::ui {

namespace {

// Visits the enabled groups from the object upwards until one ignores its parents; the visitor
// answers false to stop early.
template <typename F>
void ForEachGroup(const GameObject* go, F&& visit) {
    bool stop = false;
    for (const Transform* t = go != nullptr ? go->transform() : nullptr; t != nullptr && !stop;
         t = t->parent())
        stop = UiRegistry::VisitEnabled(t->gameObject(), &UiNode::groups, [&](CanvasGroup* g) {
            // A group that ignores its parents is itself still visited; only the climb past it
            // ends.
            return !visit(*g) || g->ignoreParentGroups();
        });
}

}  // namespace

void CanvasGroup::OnEnable() { UiRegistry::Get(gameObject()).groups.push_back(this); }
void CanvasGroup::OnDisable() {
    UiRegistry::Remove(gameObject(), &UiNode::groups, static_cast<CanvasGroup*>(this));
}

void CanvasGroup::SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }

bool CanvasGroup::IsRaycastLocationValid(Vector2, const Camera*) const { return blocksRaycasts_; }

float CanvasGroup::CombinedAlpha(const GameObject* go) {
    float a = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        // Two nested groups at 0.5 give 0.25.
        a *= g.alpha_;
        return true;
    });
    return a;
}

bool CanvasGroup::CombinedInteractable(const GameObject* go) {
    bool ok = true;
    // The assignment is also the visitor's answer, so the first locked group ends the climb with
    // ok false.
    ForEachGroup(go, [&](const CanvasGroup& g) { return ok = g.interactable_; });
    return ok;
}

bool CanvasGroup::CombinedBlocksRaycasts(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts_; });
    return ok;
}

}  // namespace engine::ui
