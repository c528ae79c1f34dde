#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Object.h"

// Something attached to a GameObject. Components are created by GameObject::AddComponent and
// owned by their object; their constructors run before they are attached, so set-up belongs in
// Awake, not in the constructor.
namespace engine {

class MonoBehaviour;

class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    // A component's name is its object's name.
    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Look-ups on the component's object (see GameObject).
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    bool TryGetComponent(T*& out) const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

protected:
    Component() = default;

private:
    friend class World;
    friend class GameObject;
    friend class MonoBehaviour;

    GameObject* gameObject_ = nullptr;
    // This, when it is a MonoBehaviour: set by its constructor, so neither attaching nor a frame
    // casts.
    MonoBehaviour* mono_ = nullptr;
};

}  // namespace engine

#include "engine/runtime/GameObject.h"
