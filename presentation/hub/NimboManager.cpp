/*
 * Finds the scene's tool managers in Awake, logs each one, initialises them and marks the object
 * to survive scene loads, while Instance() looks the registry up on demand and remembers it in a
 * static Ref that the registered reset empties.
 */
#include "presentation/hub/NimboManager.h"

#include <string>
#include <typeinfo>

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/base/TypeName.h"
#include "engine/runtime/GameObject.h"

namespace Corvane::CentrilizedManager {

namespace {

engine::Ref<NimboManager>& Cached() {
    static engine::Ref<NimboManager> instance;
    return instance;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<Corvane::CentrilizedManager::NimboManager>(),
                               [] { Cached().reset(); }};

}  // namespace

NimboManager* NimboManager::Instance() {
    // The search is repeated for as long as the Ref is empty, so a registry that appears later is
    // still found.
    if (!Cached()) Cached() = engine::FindObjectOfType<NimboManager>();
    return Cached().get();
}

void NimboManager::Awake() {
    managers.clear();
    for (NimboToolManager* manager : engine::FindObjectsOfType<NimboToolManager>()) {
        engine::Debug::Log(manager->gameObject()->name() + " (" + engine::TypeName(typeid(*manager)) + ")",
                           this);
        managers.emplace_back(manager);
    }
    // A copy: an Init may create objects, and a list changed under the walk would skip one.
    const auto found = managers;
    for (const auto& manager : found)
        if (NimboToolManager* m = manager.get()) m->Init();
    engine::Object::DontDestroyOnLoad(gameObject());
}

}  // namespace Corvane::CentrilizedManager
