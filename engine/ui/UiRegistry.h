#pragma once

#include <vector>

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
};

}  // namespace engine::ui
