#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "engine/runtime/AsyncOperation.h"
#include "engine/runtime/Scene.h"

// Scenes are builder functions registered by name with a build index. Loads are carried out in
// the frame's last stage: LoadScene at the end of the current frame, LoadSceneAsync over at
// least two frames (progress rising, held at 0.9 while activation is not allowed).
// Activation of a load: (single) the loaded scenes are unloaded, the builder runs, the new
// objects get Awake/OnEnable, then activeSceneChanged (single) and sceneLoaded; Start follows
// in the next frame.
namespace engine {

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void(Scene)>;

    // A name or index registered twice is an ArgumentException.
    static void Register(std::string name, int buildIndex, Builder builder);
    static void Register(std::string name, int buildIndex, std::function<void()> builder);
    static int sceneCountInBuildSettings();
    // The registered build indices, in ascending order.
    static std::vector<int> RegisteredBuildIndices();

    // An unknown scene logs an error and loads nothing (the async forms answer null).
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    // Null (and a warning) for a scene that is not loaded or is the last one loaded.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);

    // An empty scene, loaded at once.
    static Scene CreateScene(std::string name);
    // Moves the roots of `source` into `destination`, then `source` is gone (no hooks run).
    static void MergeScenes(Scene source, Scene destination);
    static void MoveGameObjectToScene(GameObject* go, Scene scene);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static int sceneCount();  // loaded scenes, not counting the objects kept across loads
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(std::string_view name);
    static Scene GetSceneByBuildIndex(int buildIndex);

    static inline Event<void(Scene, LoadSceneMode)> sceneLoaded;
    static inline Event<void(Scene)> sceneUnloaded;
    static inline Event<void(Scene, Scene)> activeSceneChanged;  // (previous, new)

    // Forgets registrations, pending operations and event handlers.
    static void Reset();

private:
    friend class Engine;
    static void ProcessOperations();
};

}  // namespace engine
