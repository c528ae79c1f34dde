/*
 * Keeps the registered scene builders and a queue of loads and unloads, and carries the queue out
 * in ProcessOperations. Requests only add an entry and, in the async forms, return the
 * AsyncOperation that the entry shares, so the caller can follow it. World owns the scene data;
 * here scenes are mostly passed as handles and looked up again, since a handler may remove one in
 * between. Creating, merging and activating scenes skip the queue and act at once.
 */
#include "engine/runtime/SceneManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Guard.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

// Register keeps both the name and the build index unique, and the index at 0 or above.
struct Registration {
    std::string name;
    int buildIndex;
    SceneManager::Builder builder;
};

// One queued request. An unload uses only op, unload and unloadHandle; a load uses the other
// fields.
struct Operation {
    std::shared_ptr<AsyncOperation> op;
    bool unload = false;
    bool immediate = false;  // LoadScene: activates at this frame's end, whatever the flag says
    // A copy, so a queued load does not depend on the registration list, which can grow or be
    // cleared before the load runs.
    Registration scene;      // for loads
    LoadSceneMode mode = LoadSceneMode::Single;
    int unloadHandle = 0;
};

struct State {
    std::vector<Registration> registered;
    std::vector<Operation> operations;
};

State& S() {
    static State s;
    return s;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::SceneManager>(),
                               [] { SceneManager::Reset(); }};

// The result points into the registration list and holds only until that list changes.
const Registration* FindByName(std::string_view name) {
    for (auto& r : S().registered)
        if (r.name == name) return &r;
    return nullptr;
}

const Registration* FindByIndex(int index) {
    for (auto& r : S().registered)
        if (r.buildIndex == index) return &r;
    return nullptr;
}

// Needs a registration that is not null; the callers report an unknown scene themselves. LoadScene
// ignores the returned operation.
std::shared_ptr<AsyncOperation> Queue(const Registration* reg, LoadSceneMode mode, bool immediate) {
    auto op = std::make_shared<AsyncOperation>();
    Operation o;
    o.op = op;
    o.immediate = immediate;
    o.scene = *reg;
    o.mode = mode;
    S().operations.push_back(std::move(o));
    return op;
}

int LoadedCount() {
    int n = 0;
    for (auto* s : World::Scenes()) n += s->loaded ? 1 : 0;
    return n;
}

}  // namespace

// Every check comes before the push, so a refused scene leaves the list as it was. With index 3
// taken, a second scene at 3 is refused and the error names the holder.
void SceneManager::Register(std::string name, int buildIndex, Builder builder) {
    if (name.empty()) throw ArgumentException("A scene needs a name");
    if (buildIndex < 0) throw ArgumentOutOfRangeException("A scene's build index cannot be negative");
    if (!builder) throw ArgumentNullException("Scene '" + name + "' has no builder");
    if (FindByName(name) != nullptr) throw ArgumentException("Scene '" + name + "' is already registered");
    if (const Registration* other = FindByIndex(buildIndex)) {
        throw ArgumentException("Build index " + std::to_string(buildIndex) + " is already taken by '" +
                                other->name + "'");
    }
    S().registered.push_back({std::move(name), buildIndex, std::move(builder)});
}

void SceneManager::Register(std::string name, int buildIndex, std::function<void()> builder) {
    // Checked here because the lambda below makes a non-empty Builder even from an empty function,
    // which would pass the other overload's check.
    if (!builder) throw ArgumentNullException("Scene '" + name + "' has no builder");
    Register(std::move(name), buildIndex, Builder([b = std::move(builder)](Scene) { b(); }));
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().registered.size()); }

std::vector<int> SceneManager::RegisteredBuildIndices() {
    std::vector<int> out;
    for (auto& r : S().registered) out.push_back(r.buildIndex);
    std::sort(out.begin(), out.end());
    return out;
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    const Registration* reg = FindByName(name);
    if (reg == nullptr) {
        Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
        return;
    }
    // Only queued: the current scene lives on until ProcessOperations runs, so code after
    // LoadScene still sees its objects.
    Queue(reg, mode, true);
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const Registration* reg = FindByIndex(buildIndex);
    if (reg == nullptr) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it is not registered");
        return;
    }
    Queue(reg, mode, true);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    const Registration* reg = FindByName(name);
    if (reg == nullptr) {
        Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
        return nullptr;
    }
    // Unlike LoadScene, this load gains progress over several passes and can be held back through
    // its allowActivation_ flag.
    return Queue(reg, mode, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const Registration* reg = FindByIndex(buildIndex);
    if (reg == nullptr) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it is not registered");
        return nullptr;
    }
    return Queue(reg, mode, false);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    World::SceneData* data = World::FindScene(scene.handle());
    if (data == nullptr || !data->loaded || data->keptAcrossLoads) {
        Debug::LogWarning("Scene to unload is not loaded");
        return nullptr;
    }
    if (LoadedCount() <= 1) {
        Debug::LogWarning("Unloading the last loaded scene '" + data->name + "' is not supported");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    Operation o;
    o.op = op;
    o.unload = true;
    // The handle rather than the pointer, as the scene may be gone by the time the operation runs.
    o.unloadHandle = data->handle;
    S().operations.push_back(std::move(o));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    // A name that no loaded scene has turns into the default handle 0 here.
    return UnloadSceneAsync(GetSceneByName(name));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    return UnloadSceneAsync(GetSceneByBuildIndex(buildIndex));
}

Scene SceneManager::CreateScene(std::string name) {
    if (GetSceneByName(name).IsValid())
        throw ArgumentException("A scene named '" + name + "' is already loaded");
    // With no builder to run, the scene counts as loaded straight away. Its build index of -1
    // keeps it out of GetSceneByBuildIndex.
    World::SceneData* data = World::CreateScene(std::move(name), -1);
    data->loaded = true;
    // Handle 0 stands for no active scene. The new scene fills that place without raising
    // activeSceneChanged.
    if (World::activeScene() == 0) World::SetActiveScene(data->handle);
    return Scene(data->handle);
}

void SceneManager::MergeScenes(Scene source, Scene destination) {
    World::SceneData* from = World::FindScene(source.handle());
    World::SceneData* to = World::FindScene(destination.handle());
    if (from == nullptr || to == nullptr || !from->loaded || !to->loaded) {
        throw ArgumentException("MergeScenes needs two loaded scenes");
    }
    if (from == to || from->keptAcrossLoads || to->keptAcrossLoads) {
        throw ArgumentException("MergeScenes needs two different scenes of the game");
    }
    // A copy, since moving roots between scenes can change from->roots during the walk.
    auto roots = from->roots;
    for (GameObject* root : roots) World::MoveRootToScene(root, *to);
    // Both values are read before RemoveScene, after which from must not be used. Handlers get the
    // old handle only to compare it; its scene no longer exists.
    const bool wasActive = World::activeScene() == from->handle;
    const int fromHandle = from->handle;
    World::RemoveScene(fromHandle);
    if (wasActive) {
        World::SetActiveScene(to->handle);
        activeSceneChanged.InvokeSafely(Scene(fromHandle), Scene(to->handle));
    }
}

void SceneManager::MoveGameObjectToScene(GameObject* go, Scene scene) {
    World::SceneData* to = World::FindScene(scene.handle());
    if (go == nullptr || !go->IsAlive()) throw ArgumentNullException("MoveGameObjectToScene: no object");
    if (to == nullptr || !to->loaded)
        throw ArgumentException("MoveGameObjectToScene: the scene is not loaded");
    // A child would be torn from its parent's hierarchy, so callers have to detach it first.
    if (go->transform()->parent() != nullptr) {
        throw ArgumentException("Only root objects can be moved to another scene");
    }
    World::MoveRootToScene(go, *to);
}

Scene SceneManager::GetActiveScene() {
    int handle = World::activeScene();
    // The active scene may still be building, with loaded false; the scene that takes new objects
    // is answered then.
    if (World::SceneData* s = World::FindScene(handle); s != nullptr && s->loaded) return Scene(handle);
    return Scene(World::SceneForNewObjects().handle);
}

bool SceneManager::SetActiveScene(Scene scene) {
    World::SceneData* data = World::FindScene(scene.handle());
    if (data == nullptr || !data->loaded || data->keptAcrossLoads) return false;
    const int previous = World::activeScene();
    // Already active counts as success, but raises no event.
    if (previous == data->handle) return true;
    World::SetActiveScene(data->handle);
    activeSceneChanged.InvokeSafely(Scene(previous), scene);
    return true;
}

int SceneManager::sceneCount() { return LoadedCount(); }

Scene SceneManager::GetSceneAt(int index) {
    int i = 0;
    for (auto* s : World::Scenes()) {
        // Unloaded scenes take up no index: with A loaded, B not and C loaded, index 1 is C. A
        // negative index matches nothing and ends in the throw.
        if (!s->loaded) continue;
        if (i++ == index) return Scene(s->handle);
    }
    throw ArgumentOutOfRangeException("Scene index " + std::to_string(index) + " is out of range");
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    for (auto* s : World::Scenes())
        if (s->loaded && s->name == name) return Scene(s->handle);
    return Scene();
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    // The test for 0 or above matters because scenes made by CreateScene all carry -1, and asking
    // for -1 would otherwise find one of them.
    for (auto* s : World::Scenes())
        if (s->loaded && s->buildIndex == buildIndex && buildIndex >= 0) return Scene(s->handle);
    return Scene();
}

void SceneManager::Reset() {
    S().registered.clear();
    S().operations.clear();
    sceneLoaded.Clear();
    sceneUnloaded.Clear();
    activeSceneChanged.Clear();
}

// Runs each queued request in order. Work asked for meanwhile goes into the emptied queue, and
// loads that are not ready go to kept.
void SceneManager::ProcessOperations() {
    State& s = S();
    if (s.operations.empty()) return;
    // Loads asked for during these activations (by Awake or sceneLoaded handlers) start next frame.
    auto current = std::move(s.operations);
    s.operations.clear();
    std::vector<Operation> kept;

    auto unloadScene = [](int handle) {
        World::SceneData* data = World::FindScene(handle);
        if (data == nullptr) return;
        const bool wasActive = World::activeScene() == handle;
        World::DestroyRoots(*data);
        data->loaded = false;
        // Raised before RemoveScene, so handlers can still read the scene's name, though isLoaded
        // is already false.
        sceneUnloaded.InvokeSafely(Scene(handle));
        World::RemoveScene(handle);
        if (wasActive) {
            // The first loaded scene in World's order takes over.
            for (auto* other : World::Scenes()) {
                if (other->loaded) {
                    World::SetActiveScene(other->handle);
                    activeSceneChanged.InvokeSafely(Scene(handle), Scene(other->handle));
                    break;
                }
            }
        }
    };

    for (auto& o : current) {
        if (o.unload) {
            unloadScene(o.unloadHandle);
            // Finished even when the scene was already gone, so a routine waiting for the
            // operation goes on.
            o.op->Finish();
            continue;
        }
        if (!o.immediate) {
            // Loading in the background: half way each frame, then held at 0.9 until allowed.
            if (o.op->progress_ < 0.9f) o.op->progress_ = std::min(0.9f, o.op->progress_ + 0.45f);
            // From 0, the first pass reaches 0.45 and keeps the load; the second reaches 0.9 and,
            // if activation is allowed, goes on to build in that same pass.
            if (o.op->progress_ < 0.9f || !o.op->allowActivation_) {
                kept.push_back(std::move(o));
                continue;
            }
        }

        // Read before a Single load removes the old scenes, because the event below reports it.
        const int previousActive = World::activeScene();
        if (o.mode == LoadSceneMode::Single) {
            // Handles are collected first, as removing scenes changes World's list; each is looked
            // up again in case a handler removed it. The change of active scene is not reported
            // here but once, after the build.
            std::vector<int> handles;
            for (auto* scene : World::Scenes()) handles.push_back(scene->handle);
            for (int h : handles) {
                World::SceneData* data = World::FindScene(h);
                if (data == nullptr) continue;
                World::DestroyRoots(*data);
                data->loaded = false;
                sceneUnloaded.InvokeSafely(Scene(h));
                World::RemoveScene(h);
            }
        }
        World::SceneData* scene = World::CreateScene(o.scene.name, o.scene.buildIndex);
        const int handle = scene->handle;
        // An Additive load becomes active only when the previously active scene no longer exists.
        const bool becomesActive =
            o.mode == LoadSceneMode::Single || World::FindScene(previousActive) == nullptr;
        if (becomesActive) World::SetActiveScene(handle);

        World::BeginBuild(scene);
        // A builder that throws does not stop the load: the scene goes on with whatever was built
        // up to then.
        Guard([&] { o.scene.builder(Scene(handle)); });
        // Set before EndBuild, so that Awake and OnEnable already find their scene loaded.
        scene->loaded = true;
        World::EndBuild();  // Awake and OnEnable of the new scene's objects

        if (o.mode == LoadSceneMode::Single) Time::MarkLevelLoaded();
        if (becomesActive && previousActive != handle) {
            activeSceneChanged.InvokeSafely(Scene(previousActive), Scene(handle));
        }
        sceneLoaded.InvokeSafely(Scene(handle), o.mode);
        // Last, so whoever waits for the operation goes on after the sceneLoaded handlers have
        // run.
        o.op->Finish();
    }
    // Held loads stay ahead of the ones asked for meanwhile.
    for (auto& o : s.operations) kept.push_back(std::move(o));
    // If A was held and C was requested during this pass, the next pass sees A, then C.
    s.operations = std::move(kept);
}

}  // namespace engine
