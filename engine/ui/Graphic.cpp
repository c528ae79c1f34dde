/*
 * Keeps enabled graphics listed with their object, finds the canvas they belong to, and decides
 * whether the filters above them let a pointer through. Both the canvas search and the pointer
 * test climb the transform chain from the graphic's own object. Tint changes take effect at once,
 * whatever duration is asked for.
 */
#include "engine/ui/Graphic.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistry.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const {
    // The object's transform can be replaced (a RectTransform added); the pointer tells.
    if (rect_ == nullptr || static_cast<Transform*>(rect_) != gameObject()->transform())
        rect_ = RectTransform::Ensure(gameObject());
    return rect_;
}

// The list holds bare pointers, so OnDisable has to take out what is added here.
void Graphic::OnEnable() { UiRegistry::Get(gameObject()).graphics.push_back(this); }
void Graphic::OnDisable() {
    UiRegistry::Remove(gameObject(), &UiNode::graphics, static_cast<Graphic*>(this));
}

Canvas* Graphic::canvas() const {
    Canvas* found = nullptr;
    // The climb starts at the graphic's own object and ends at the first enabled canvas, so the
    // nearest wins; null means there is none.
    for (const Transform* t = transform(); t != nullptr; t = t->parent())
        if (UiRegistry::VisitEnabled(t->gameObject(), &UiNode::canvases, [&](Canvas* c) {
                found = c;
                return true;
            }))
            break;
    return found;
}

void Graphic::CrossFadeColor(Color target, float, bool, bool useAlpha) {
    // Headless there is nothing to see fade; the end state is what matters.
    tint_ = useAlpha ? target : Color(target.r, target.g, target.b, tint_.a);
}

void Graphic::CrossFadeAlpha(float alpha, float, bool) { tint_.a = alpha; }

// One veto from any filter on the way up is enough to refuse the hit; with no filters the answer
// is true.
bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    bool ignoreParentGroups = false;
    for (const Transform* t = transform(); t != nullptr;) {
        bool continueTraversal = true;
        GameObject* go = t->gameObject();
        for (int i = 0; i < go->componentCount(); ++i) {
            Component* c = go->GetComponentAt(i);
            // This only stops the climb after the current object; its other components are still
            // asked.
            if (auto* canvas = dynamic_cast<Canvas*>(c); canvas != nullptr && canvas->overrideSorting())
                continueTraversal = false;
            auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c);
            if (filter == nullptr) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c); b != nullptr && !b->enabled()) continue;
            bool valid = true;
            if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
                // A group that ignores its parents is still asked itself, but groups met after it
                // are skipped. Filters that are not groups keep their veto.
                if (!ignoreParentGroups) {
                    if (group->ignoreParentGroups()) ignoreParentGroups = true;
                    valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
                }
            } else {
                valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
            }
            if (!valid) return false;
        }
        t = continueTraversal ? t->parent() : nullptr;
    }
    return true;
}

void Graphic::Populate(DrawCommand& command) const {
    command.kind = DrawKind::Image;
    command.material = material_.get();
}

}  // namespace engine::ui
