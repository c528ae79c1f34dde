#pragma once

#include <vector>

#include "engine/runtime/GameObject.h"

// Which interface components each object carries, kept up to date by their OnEnable and
// OnDisable, so the per-frame walks (drawing, every pointer's raycast) look objects up instead
// of testing every component's type. Internal to the toolkit.
namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Graphic;

struct UiNode {
    std::vector<Graphic*> graphics;
    std::vector<CanvasGroup*> groups;
    std::vector<Canvas*> canvases;
    int masks = 0;               // enabled Mask or RectMask2D components
    int hiddenMaskGraphics = 0;  // enabled masks that hide their own graphic
};

class UiRegistry {
public:
    static const UiNode* Find(const GameObject* go);
    static UiNode& Get(const GameObject* go);
    static void Release(const GameObject* go);

    template <typename T>
    static void Add(std::vector<T*>& list, T* item) {
        list.push_back(item);
    }
    template <typename T>
    static void Remove(const GameObject* go, std::vector<T*> UiNode::*member, T* item);

    // True while the frame's stages size, lay out and draw the canvases. Every object they reach
    // is then active and done with its activation, so its enabled canvases are exactly the ones
    // registered here; outside (a hook half-way through an activation) they may not be yet.
    static bool inFrameStage() { return frameStage_; }

    // Marks the frame's canvas stages (nesting keeps the outer mark).
    class FrameStage {
    public:
        FrameStage() : outer_(frameStage_) { frameStage_ = true; }
        ~FrameStage() { frameStage_ = outer_; }
        FrameStage(const FrameStage&) = delete;
        FrameStage& operator=(const FrameStage&) = delete;

    private:
        bool outer_;
    };

    // Calls `visit` with each enabled component of type C (a canvas, a canvas group) on the
    // object, in component order, until it answers true (and then answers true). In the frame's
    // stages the registry's list of them answers, which spares the walks up the hierarchy a type
    // test of every component of every ancestor.
    template <typename C, typename F>
    static bool VisitEnabled(const GameObject* go, std::vector<C*> UiNode::*registered, F&& visit) {
        if (frameStage_) {
            const UiNode* node = Find(go);
            if (node == nullptr || (node->*registered).empty()) return false;
            if ((node->*registered).size() == 1) return visit((node->*registered).front());
            // Several: the registry keeps them in the order they were enabled, not their own.
        }
        for (C* c : go->GetComponents<C>())
            if (c->enabled() && visit(c)) return true;
        return false;
    }

private:
    static inline bool frameStage_ = false;
};

}  // namespace engine::ui
