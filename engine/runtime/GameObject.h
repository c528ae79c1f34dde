#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Template.h"

// A scene object: a name, a tag and layer, an active flag, a Transform and components. Created
// with GameObject::Create (at the root of the active scene, or under a parent) and owned by the
// engine; Destroy removes it with its children at the end of the frame.
namespace engine {

class GameObject final : public Object {
public:
    static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
    ~GameObject() override;

    // Adds a component. On an object active in the hierarchy a MonoBehaviour gets Awake and
    // (when enabled) OnEnable before this returns; on an inactive one at its first activation.
    // Adding a Transform-derived type (RectTransform) replaces the object's Transform.
    template <typename T>
    T* AddComponent();

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const;
    // Depth first over this object and its descendants; only objects active in the hierarchy
    // unless includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its parents up to the root.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    int componentCount() const { return static_cast<int>(components_.size()); }
    Component* GetComponentAt(int index) const;

    void SetActive(bool value);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;

    Transform* transform() const { return transform_; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) {
        layer_ = layer;
        ++layerStamp_;
    }
    // Counts layer changes of any object (for caches of layers, as renameStamp is for names).
    static uint64_t layerStamp() { return layerStamp_; }
    Scene scene() const;
    // The template this object was built from (its root only); invalid otherwise.
    const Template& origin() const { return origin_; }

    // The first active object with this name, or with this path of names ("Canvas/Panel").
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Every live object in scene order (loaded scenes, then the objects kept across loads),
    // each hierarchy depth first. For the engine's own modules and tests.
    static std::vector<GameObject*> AllObjects(bool includeInactive);

private:
    friend class World;
    friend class Object;
    friend class Transform;
    explicit GameObject(std::string name);

    Component* Attach(std::unique_ptr<Component> component);
    Transform* ReplaceTransform(std::unique_ptr<Transform> replacement);

    template <typename T>
    static T* As(Component* c) {
        if constexpr (std::is_polymorphic_v<T>) {
            // Nearly every object's first component is a plain Transform: told by its type's
            // identity, without a cast across the libraries (a cast that fails is the dear kind).
            if (&typeid(*c) == &TransformType()) {
                if constexpr (std::is_base_of_v<T, Transform>) {
                    return static_cast<T*>(TransformOf(c));
                } else {
                    return nullptr;
                }
            }
            return dynamic_cast<T*>(c);
        } else {
            return nullptr;
        }
    }
    static const std::type_info& TransformType();
    static Transform* TransformOf(Component* c);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    // Hierarchy steps that need no complete Transform here, so the headers can include each
    // other in any order.
    static const std::vector<Transform*>& ChildrenOf(const Transform* t);
    static GameObject* ObjectOf(const Transform* t);
    static Transform* ParentOf(const Transform* t);

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int sceneHandle_ = 0;
    bool activeSelf_ = true;
    bool building_ = false;  // inside a template or scene build: held inactive until it ends
    bool dying_ = false;     // being destroyed: its hooks are running, then it is freed
    // Active by its own flags, whatever its parents are: one level of activeInHierarchy.
    bool activeHere() const { return activeSelf_ && !building_ && !dying_; }
    int buildId_ = 0;
    int worldIndex_ = -1;
    Template origin_;
    static inline uint64_t layerStamp_ = 0;
};

// Every live component of type T in the loaded scenes (and those kept across loads); only on
// objects active in the hierarchy unless includeInactive.
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (GameObject* go : GameObject::AllObjects(includeInactive)) {
        for (T* c : go->GetComponents<T>()) out.push_back(c);
    }
    return out;
}

template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    for (GameObject* go : GameObject::AllObjects(includeInactive)) {
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

// ---- templates ----

template <typename T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    static_assert(std::is_default_constructible_v<T>, "a component needs a default constructor");
    if constexpr (std::is_base_of_v<Transform, T>) {
        return static_cast<T*>(ReplaceTransform(std::make_unique<T>()));
    } else {
        return static_cast<T*>(Attach(std::make_unique<T>()));
    }
}

template <typename T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
        return transform_;
    } else {
        for (const auto& c : components_) {
            if (T* t = As<T>(c.get())) return t;
        }
        return nullptr;
    }
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (T* t = As<T>(c.get())) out.push_back(t);
    }
    return out;
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (includeInactive || activeInHierarchy()) {
        for (const auto& c : components_) {
            if (T* t = As<T>(c.get())) {
                out.push_back(t);
                if (firstOnly) return;
            }
        }
    }
    for (Transform* child : ChildrenOf(transform_)) {
        ObjectOf(child)->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t != nullptr; t = ParentOf(t)) {
        const GameObject* go = ObjectOf(t);
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const Transform* t = transform_; t != nullptr; t = ParentOf(t)) {
        const GameObject* go = ObjectOf(t);
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (T* c : go->GetComponents<T>()) out.push_back(c);
    }
    return out;
}

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <typename T>
bool Component::TryGetComponent(T*& out) const {
    return gameObject_->TryGetComponent<T>(out);
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInParent(bool includeInactive) const {
    return gameObject_->GetComponentsInParent<T>(includeInactive);
}

template <typename T>
T* Object::Instantiate(T* original, Transform* parent) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return Instantiate(static_cast<GameObject*>(original), parent);
    } else {
        static_assert(std::is_base_of_v<Component, T>, "Instantiate copies objects and components");
        if (original == nullptr) {
            throw ArgumentException("The object you want to instantiate is null.");
        }
        GameObject* source = original->gameObject();
        int index = 0;
        for (; index < source->componentCount(); ++index) {
            if (source->GetComponentAt(index) == original) break;
        }
        GameObject* copy = Instantiate(source, parent);
        if (copy == nullptr) return nullptr;
        if (index < copy->componentCount()) {
            if (T* same = dynamic_cast<T*>(copy->GetComponentAt(index))) return same;
        }
        return copy->GetComponent<T>();
    }
}

}  // namespace engine

#include "engine/runtime/Transform.h"
