#pragma once

#include <mutex>
#include <string>

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/base/TypeName.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Ref.h"

// The one instance of a component type, found among the active scene objects or created on an
// object of its own that survives scene loads:
//
//     class PoolManager : public Singleton<PoolManager> { ... };
//     PoolManager::Instance()->Pools...
//
// Once any T has heard the quit notification, Instance answers null for the rest of the run, so
// that code running during shut-down cannot bring a fresh manager back to life.
template <typename T>
class Singleton : public engine::MonoBehaviour {
public:
    static T* Instance() {
        Shared& shared = State();
        if (shared.applicationIsQuitting) {
            engine::Debug::LogWarning(
                "[Singleton] Instance '" + engine::TypeName<T>() +
                "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard lock(shared._lock);
        if (!shared._instance) {
            // The first active one; more than one means a scene was built wrongly.
            T* found = engine::FindObjectOfType<T>();
            if (found != nullptr) {
                shared._instance = found;
                if (engine::FindObjectsOfType<T>().size() > 1) {
                    engine::Debug::LogError(
                        "[Singleton] Something went really wrong  - there should never be more than 1 "
                        "singleton! "
                        "Reopening the scene might fix it.");
                }
            } else {
                engine::GameObject* holder =
                    engine::GameObject::Create("(singleton) " + engine::TypeName<T>());
                // An Awake that asked for the instance has already found this one and holds it.
                T* created = holder->AddComponent<T>();
                if (!shared._instance) shared._instance = created;
                engine::Object::DontDestroyOnLoad(holder);
            }
        }
        return shared._instance.get();
    }

protected:
    Singleton() = default;

    // Subclasses that handle the quit notification themselves call this first.
    void OnApplicationQuit() override { State().applicationIsQuitting = true; }

private:
    struct Shared {
        engine::Ref<T> _instance;
        // Recursive: creating the instance runs its Awake, which may ask for Instance again.
        std::recursive_mutex _lock;
        bool applicationIsQuitting = false;
    };

    static Shared& State() {
        static Shared shared;
        static const bool registered = [] {
            engine::ResetRegistry::Register(engine::QualifiedTypeName<Singleton>(), [] {
                std::lock_guard lock(shared._lock);
                shared._instance.reset();
                shared.applicationIsQuitting = false;
            });
            return true;
        }();
        (void)registered;
        return shared;
    }
};
