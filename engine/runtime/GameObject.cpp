/*
 * Keeps an object's components, its active state and its place in the hierarchy, and answers
 * lookups by name, path or tag. The object owns its components through one vector whose slot 0
 * holds the Transform from construction on; parent and child links run between Transforms, not
 * between objects. Adding a component or changing the active state updates the data here first and
 * then hands over to World, which is told only after the object is consistent. Lookups walk
 * World's traversal, so their order is the scene order.
 */
#include "engine/runtime/GameObject.h"

#include <algorithm>

#include "engine/base/Exceptions.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/World.h"

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    transform_->gameObject_ = this;
    // Room for the few components most objects carry, taken at once rather than as they come.
    components_.reserve(4);
    // Slot 0 belongs to the Transform: ReplaceTransform overwrites that slot without searching for
    // it.
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Later components may refer to earlier ones while they go.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::CreateObject(std::move(name), parent);
}

// The back pointer, the ownership and the life token are all in place before World hears of the
// component, because hooks run from there may use or destroy it.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    std::weak_ptr<void> alive = raw->LifeToken();
    World::OnAttached(raw);
    // Awake may have destroyed it at once: never hand out a dangling pointer.
    return alive.expired() ? nullptr : raw;
}

// Swaps in a Transform of another type while keeping parent, children and local pose. When the
// types already match, the existing one is returned and the replacement is discarded.
Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    Transform* old = transform_;
    if (typeid(*old) == typeid(*replacement)) return old;
    Transform* fresh = replacement.get();
    fresh->gameObject_ = this;
    fresh->parent_ = old->parent_;
    fresh->children_ = std::move(old->children_);
    fresh->localPosition_ = old->localPosition_;
    fresh->localRotation_ = old->localRotation_;
    fresh->localScale_ = old->localScale_;
    if (fresh->parent_ != nullptr) {
        // Overwriting the parent's entry in place keeps the sibling order.
        for (auto& sibling : fresh->parent_->children_)
            if (sibling == old) sibling = fresh;
    }
    for (Transform* child : fresh->children_) child->parent_ = fresh;
    transform_ = fresh;
    fresh->Changed();
    // Expires the old Transform's life token before the assignment below frees it.
    old->life_.reset();
    components_[0] = std::move(replacement);
    return fresh;
}

Component* GameObject::GetComponentAt(int index) const {
    if (index < 0 || index >= static_cast<int>(components_.size())) {
        throw IndexOutOfRangeException("Component index out of range");
    }
    return components_[index].get();
}

// World is called only when the effective state flips. Under an inactive parent, SetActive(true)
// just records the flag: before and after are both false.
void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    const bool before = activeInHierarchy();
    activeSelf_ = value;
    const bool after = activeInHierarchy();
    if (before && !after) {
        World::DeactivateHierarchy(this);
    } else if (!before && after) {
        World::ActivateHierarchy(this);
    }
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g != nullptr;) {
        if (!g->activeHere()) return false;
        Transform* parent = g->transform_->parent_;
        g = parent != nullptr ? parent->gameObject_ : nullptr;
    }
    return true;
}

Scene GameObject::scene() const { return Scene(sceneHandle_); }

// A leading slash restricts the first name to root objects. "/Canvas/Panel" looks for a root named
// Canvas, then asks its Transform for "Panel"; if that fails or the result is inactive, the search
// goes on with the next Canvas.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    std::string_view path = nameOrPath;
    bool rootOnly = false;
    if (!path.empty() && path.front() == '/') {
        rootOnly = true;
        path.remove_prefix(1);
    }
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* go : World::Traverse(false)) {
        if (go->name() != first) continue;
        if (rootOnly && go->transform_->parent_ != nullptr) continue;
        if (slash == std::string_view::npos) return go;
        Transform* t = go->transform_->Find(path.substr(slash + 1));
        if (t != nullptr && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* go : World::Traverse(false))
        if (go->tag_ == tag) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : World::Traverse(false))
        if (go->tag_ == tag) out.push_back(go);
    return out;
}

std::vector<GameObject*> GameObject::AllObjects(bool includeInactive) {
    return World::Traverse(includeInactive);
}

const std::type_info& GameObject::TransformType() { return typeid(Transform); }
Transform* GameObject::TransformOf(Component* c) { return static_cast<Transform*>(c); }

const std::vector<Transform*>& GameObject::ChildrenOf(const Transform* t) { return t->children_; }
GameObject* GameObject::ObjectOf(const Transform* t) { return t->gameObject_; }
Transform* GameObject::ParentOf(const Transform* t) { return t->parent_; }

}  // namespace engine
