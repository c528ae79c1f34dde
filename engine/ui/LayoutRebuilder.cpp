/*
 * Walks a branch of transforms four times to measure and arrange it, and answers what size a
 * rectangle asks for. Measuring stores results in the elements, and the controllers read them back
 * through LayoutUtility when they set sizes. Disabled components and inactive objects take no
 * part. A list shared by the whole program records the enabled controllers, and the content size
 * fitter's registration and fitting also live here.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

bool Enabled(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    // A component that is not a Behaviour has no enabled state and counts as enabled.
    return b == nullptr || b->isActiveAndEnabled();
}

template <typename T>
std::vector<T*> EnabledOf(const GameObject* go) {
    std::vector<T*> out;
    for (int i = 0; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAt(i);
        if (auto* t = dynamic_cast<T*>(c); t != nullptr && Enabled(c)) out.push_back(t);
    }
    return out;
}

// Children first: a group's sizes come from its children's.
template <typename F>
void Calculate(Transform* t, F&& action) {
    // Skips the whole branch below an inactive object, so its elements keep the values of their
    // last calculation.
    if (!t->gameObject()->activeInHierarchy()) return;
    for (Transform* child : t->children()) Calculate(child, action);
    for (ILayoutElement* e : EnabledOf<ILayoutElement>(t->gameObject())) action(e);
}

// Parents first: a group sizes its children before they lay out their own.
template <typename F>
void Control(Transform* t, F&& action) {
    if (!t->gameObject()->activeInHierarchy()) return;
    auto controllers = EnabledOf<ILayoutController>(t->gameObject());
    // Size fitters go before groups on the same object, so that a group arranges its children in
    // the final size and not the old one.
    for (ILayoutController* c : controllers)
        if (dynamic_cast<ILayoutSelfController*>(c) != nullptr) action(c);
    for (ILayoutController* c : controllers)
        if (dynamic_cast<ILayoutSelfController*>(c) == nullptr) action(c);
    for (Transform* child : t->children()) Control(child, action);
}

// Picks one value from the elements on an object; equal priorities give the larger. With 120 and
// 150 at priority 0 the result is 150; adding 80 at priority 1 makes it 80.
template <typename Get>
float LayoutProperty(const RectTransform* rect, Get get, float fallback) {
    if (rect == nullptr) return 0.0f;
    float value = fallback;
    int maxPriority = INT_MIN;
    for (ILayoutElement* e : EnabledOf<ILayoutElement>(rect->gameObject())) {
        int priority = e->layoutPriority();
        if (priority < maxPriority) continue;
        float v = get(e);
        // Skipped before the priority is recorded, so an element without an opinion does not shut
        // out those of lower priority.
        if (v < 0) continue;
        if (priority > maxPriority) {
            value = v;
            maxPriority = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (root == nullptr) return;
    // The order is fixed: heights are measured only after widths are set, because a flexible grid
    // derives its rows from its width.
    Calculate(root, [](ILayoutElement* e) { e->CalculateLayoutInputHorizontal(); });
    Control(root, [](ILayoutController* c) { c->SetLayoutHorizontal(); });
    Calculate(root, [](ILayoutElement* e) { e->CalculateLayoutInputVertical(); });
    Control(root, [](ILayoutController* c) { c->SetLayoutVertical(); });
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform*) {}

namespace {
std::vector<const Component*>& ControllerList() {
    // Created on first use, so a controller can register at any time, even during static
    // initialization.
    static std::vector<const Component*> controllers;
    return controllers;
}
}  // namespace

const std::vector<const Component*>& LayoutRebuilder::Controllers() { return ControllerList(); }
void LayoutRebuilder::AddController(const Component* controller) { ControllerList().push_back(controller); }
void LayoutRebuilder::RemoveController(const Component* controller) {
    auto& list = ControllerList();
    // Removes each entry for this controller and does nothing if there is none. It shifts the
    // list, so nobody may be iterating over Controllers() when a controller is disabled.
    list.erase(std::remove(list.begin(), list.end(), controller), list.end());
}

void ContentSizeFitter::OnEnable() { LayoutRebuilder::AddController(this); }
void ContentSizeFitter::OnDisable() { LayoutRebuilder::RemoveController(this); }

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? LayoutProperty(
                           rect, [](ILayoutElement* e) { return e->minWidth(); }, 0)
                     : LayoutProperty(
                           rect, [](ILayoutElement* e) { return e->minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    float preferred = axis == 0 ? LayoutProperty(
                                      rect, [](ILayoutElement* e) { return e->preferredWidth(); }, 0)
                                : LayoutProperty(
                                      rect, [](ILayoutElement* e) { return e->preferredHeight(); }, 0);
    float min = GetMinSize(rect, axis);
    // A minimum of 100 with a preferred size of 60 yields 100, so callers may rely on preferred
    // not being below minimum.
    return preferred > min ? preferred : min;
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    // If no element has an opinion the result is 0, not -1, so the rectangle takes no spare room.
    return axis == 0 ? LayoutProperty(
                           rect, [](ILayoutElement* e) { return e->flexibleWidth(); }, 0)
                     : LayoutProperty(
                           rect, [](ILayoutElement* e) { return e->flexibleHeight(); }, 0);
}

void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? horizontal_ : vertical_;
    // Leaves this axis alone, so its size stays under the control of whatever else sets it.
    if (mode == FitMode::Unconstrained) return;
    auto* rt = RectTransform::Ensure(gameObject());
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                          : LayoutUtility::GetPreferredSize(rt, axis);
    // The cast needs the Axis values to match the axis numbers used here, 0 for width and 1 for
    // height.
    rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

}  // namespace engine::ui
