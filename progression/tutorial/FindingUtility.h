#pragma once

#include <vector>

namespace engine {
class GameObject;
}  // namespace engine

// Listings of scene objects, inactive ones included.
class FindingUtility {
public:
    FindingUtility() = delete;

    // The active scene's root objects in root order, each followed by its hierarchy.
    static std::vector<engine::GameObject*> FindAllSceneGameobjectsIncludingInactive();
    // The parent, then each child's own listing in child order (depth first). A null parent is
    // an ArgumentNullException.
    static std::vector<engine::GameObject*> FindGameobjectsInChildren(engine::GameObject* parent);
};
