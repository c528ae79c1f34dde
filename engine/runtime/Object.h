#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"

// The base of everything the engine owns: scene objects and their components. Code never
// deletes an engine object; it calls Destroy, which takes effect at the end of the frame.
namespace engine {

class GameObject;
class Transform;
class Component;
class Template;

class Object {
public:
    virtual ~Object();
    // Log lines with a context object print its name (engine::RegisterModules does, once).
    static void NameLogContexts();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) {
        name_ = std::move(name);
        ++renameStamp_;
    }
    // Counts renames of any object, so caches of names (the drawing stage's) know to look again.
    static uint64_t renameStamp() { return renameStamp_; }
    int32_t GetInstanceID() const { return instanceId_; }

    // Alive until actually destroyed (the end of the frame of a Destroy). Ref and Delegate hold
    // it weakly to notice the destruction.
    const std::shared_ptr<void>& LifeToken() const { return life_; }
    bool IsAlive() const { return life_ != nullptr; }
    // True from the Destroy call on, while the object still exists until the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

    // Deferred to the end of the frame (or `delaySeconds` of game time later); a second call
    // changes nothing but may bring the moment forward. Null is ignored.
    static void Destroy(Object* obj, float delaySeconds = 0.0f);
    // Destroys at once: OnDisable/OnDestroy run before this returns.
    static void DestroyImmediate(Object* obj);
    // Keeps a root object (or the root object of a component) across single scene loads.
    static void DontDestroyOnLoad(Object* obj);

    // Builds a fresh copy of a template, named "<template name>(Clone)", under `parent` (local
    // values as the template set them) or at the root of the active scene.
    static GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
    static GameObject* Instantiate(const std::shared_ptr<Template>& original, Transform* parent = nullptr);
    static GameObject* Instantiate(const Template& original, Vector3 position, Quaternion rotation,
                                   Transform* parent = nullptr);
    // Copies a live object by re-running the template that built it (its own root); the copy
    // takes the original's name + "(Clone)" and the original's local position, rotation and
    // scale. An object not built from a template cannot be copied (ArgumentException).
    static GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
    // As above, answering the copy's component that matches `original` (defined in
    // GameObject.h).
    template <typename T>
    static T* Instantiate(T* original, Transform* parent = nullptr);

protected:
    explicit Object(std::string name = {});

private:
    friend class World;
    friend class GameObject;

    std::string name_;
    int32_t instanceId_;
    bool destroyRequested_ = false;
    std::shared_ptr<void> life_;
    static inline uint64_t renameStamp_ = 0;
};

// Free forms, found by argument-dependent lookup: `Destroy(gameObject)` reads as it does in the
// game's own code anywhere, not only inside components.
inline void Destroy(Object* obj, float delaySeconds = 0.0f) { Object::Destroy(obj, delaySeconds); }
inline void DestroyImmediate(Object* obj) { Object::DestroyImmediate(obj); }
inline void DontDestroyOnLoad(Object* obj) { Object::DontDestroyOnLoad(obj); }

}  // namespace engine
