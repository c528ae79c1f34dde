/*
 * Stores one node of interface components per object, in a map keyed by address. Get creates a
 * missing node while Find only looks, and Remove drops a node once its last component is gone. A
 * node pointer or reference must therefore not be kept across a Remove or Release.
 */
#include "engine/ui/UiRegistry.h"

#include <algorithm>
#include <unordered_map>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {
std::unordered_map<const GameObject*, UiNode>& Nodes() {
    static std::unordered_map<const GameObject*, UiNode> nodes;
    return nodes;
}
}  // namespace

const UiNode* UiRegistry::Find(const GameObject* go) {
    auto& nodes = Nodes();
    auto it = nodes.find(go);
    return it == nodes.end() ? nullptr : &it->second;
}

UiNode& UiRegistry::Get(const GameObject* go) { return Nodes()[go]; }

void UiRegistry::Release(const GameObject* go) {
    auto& nodes = Nodes();
    auto it = nodes.find(go);
    if (it == nodes.end()) return;
    const UiNode& n = it->second;
    // Masks are only counted, so a node with no listed components survives while a mask remains.
    if (n.graphics.empty() && n.groups.empty() && n.canvases.empty() && n.masks == 0) nodes.erase(it);
}

template <typename T>
void UiRegistry::Remove(const GameObject* go, std::vector<T*> UiNode::*member, T* item) {
    auto& nodes = Nodes();
    auto it = nodes.find(go);
    if (it == nodes.end()) return;
    auto& list = it->second.*member;
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
    Release(go);
}

// The template's body is in this source file, so other files can link only to these three
// versions; another component type needs its own line here.
template void UiRegistry::Remove<Graphic>(const GameObject*, std::vector<Graphic*> UiNode::*, Graphic*);
template void UiRegistry::Remove<CanvasGroup>(const GameObject*, std::vector<CanvasGroup*> UiNode::*,
                                              CanvasGroup*);
template void UiRegistry::Remove<Canvas>(const GameObject*, std::vector<Canvas*> UiNode::*, Canvas*);

}  // namespace engine::ui
