/*
 * Answers questions about a scene by looking its handle up in World on each call. No pointer is
 * cached, so a handle whose scene is gone gets the fallback value of each query.
 */
#include "engine/runtime/Scene.h"

#include "engine/runtime/World.h"

namespace engine {

bool Scene::IsValid() const { return World::FindScene(handle_) != nullptr; }

const std::string& Scene::name() const {
    // Static because the name is returned by reference and must outlive the call.
    static const std::string empty;
    auto* s = World::FindScene(handle_);
    return s != nullptr ? s->name : empty;
}

int Scene::buildIndex() const {
    auto* s = World::FindScene(handle_);
    return s != nullptr ? s->buildIndex : -1;
}

bool Scene::isLoaded() const {
    auto* s = World::FindScene(handle_);
    return s != nullptr && s->loaded;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    auto* s = World::FindScene(handle_);
    return s != nullptr ? s->roots : std::vector<GameObject*>{};
}

int Scene::rootCount() const {
    auto* s = World::FindScene(handle_);
    return s != nullptr ? static_cast<int>(s->roots.size()) : 0;
}

}  // namespace engine
