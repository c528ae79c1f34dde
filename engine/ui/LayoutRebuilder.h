#pragma once

#include <vector>

// Runs the layout passes over a branch of the interface: sizes are gathered bottom-up and set
// top-down, first horizontally, then vertically (a label's height may depend on its width).
// The canvases rebuild every frame before drawing; the game forces it when it needs the
// positions at once (after filling a list, before scrolling to an item).
namespace engine {
class Component;
}

namespace engine::ui {

class RectTransform;

class LayoutRebuilder {
public:
    // The layout of the branch from `layoutRoot` down.
    static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
    // Kept for the game's calls; rebuilding happens before every frame's drawing anyway.
    static void MarkLayoutForRebuild(RectTransform* rect);

    // Rebuilds everything below a canvas root.
    static void RebuildBelow(RectTransform* root) { ForceRebuildLayoutImmediate(root); }

    // The enabled layout groups and size fitters (they add and remove themselves), so the frame
    // lays out only the canvases that hold one.
    static const std::vector<const Component*>& Controllers();
    static void AddController(const Component* controller);
    static void RemoveController(const Component* controller);
};

// Reads the layout sizes of a rectangle from its layout elements (the highest priority that has
// an opinion wins; preferred is never below min).
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetMinWidth(const RectTransform* rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetMinHeight(const RectTransform* rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
};

}  // namespace engine::ui
