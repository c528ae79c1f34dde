/*
 * Flattens object hierarchies into plain lists by a recursive walk over transforms. Both listings
 * share one helper, started either from the active scene's roots or from a given parent.
 */
#include "progression/tutorial/FindingUtility.h"

#include "engine/base/Exceptions.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Transform.h"

namespace {

// An object is pushed before its children: for A with children B and C, where B has a child D, the
// list is A, B, D, C. The active state is not tested, so inactive objects are listed too.
void AppendHierarchy(engine::GameObject* object, std::vector<engine::GameObject*>& out) {
    out.push_back(object);
    for (engine::Transform* child : object->transform()->children())
        AppendHierarchy(child->gameObject(), out);
}

}  // namespace

std::vector<engine::GameObject*> FindingUtility::FindAllSceneGameobjectsIncludingInactive() {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        AppendHierarchy(root, out);
    return out;
}

std::vector<engine::GameObject*> FindingUtility::FindGameobjectsInChildren(engine::GameObject* parent) {
    if (parent == nullptr)
        throw engine::ArgumentNullException("FindingUtility::FindGameobjectsInChildren: no parent");
    std::vector<engine::GameObject*> out;
    AppendHierarchy(parent, out);
    return out;
}
