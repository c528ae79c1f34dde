#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Scene.h"

// The engine's object model internals: who owns the objects, the scenes' root lists, the
// life-cycle passes and the flat lists of live behaviours the frame dispatches over. Used by
// the runtime's own classes only; game code goes through GameObject, SceneManager and Engine.
namespace engine {

class World {
public:
    struct SceneData {
        int handle = 0;
        std::string name;
        int buildIndex = -1;
        bool loaded = false;
        bool keptAcrossLoads = false;
        std::vector<GameObject*> roots;
    };

    // ---- scenes ----
    static SceneData* FindScene(int handle);
    // Loaded (and being built) scenes in load order; the kept-across-loads scene is apart.
    static std::vector<SceneData*> Scenes();
    static SceneData& KeptAcrossLoads();
    static SceneData* CreateScene(std::string name, int buildIndex);
    // Forgets a scene whose roots are already gone or moved.
    static void RemoveScene(int handle);
    static int activeScene();
    static void SetActiveScene(int handle);
    // Where a new root object goes: the scene being built, else the active scene (an empty
    // "Untitled" scene is made when none is loaded).
    static SceneData& SceneForNewObjects();
    static void MoveRootToScene(GameObject* go, SceneData& scene);

    // ---- objects ----
    static GameObject* CreateObject(std::string name, Transform* parent);
    static void AddRoot(GameObject* go, SceneData& scene, int index = -1);
    static void RemoveRoot(GameObject* go);
    static void SetSceneOfHierarchy(GameObject* go, int handle);
    static std::vector<GameObject*> Traverse(bool includeInactive);

    // ---- life cycle ----
    static void OnAttached(Component* component);
    static void ActivateHierarchy(GameObject* go);
    static void DeactivateHierarchy(GameObject* go);
    static void OnBehaviourEnabledChanged(MonoBehaviour* mb);
    // Building: objects made between Begin and the outermost End are held inactive, then
    // activated together (Awake/OnEnable in hierarchy order) once their fields are wired.
    static void BeginBuild(SceneData* target);
    static void EndBuild();
    static bool IsBuilding();

    // ---- destruction ----
    static void RequestDestroy(Object* obj, float delay);
    static void DestroyNow(Object* obj);
    static void ProcessDestroys();
    // Destroys every object of a scene (hooks run).
    static void DestroyRoots(SceneData& scene);
    // Destroys everything, hooks included; then forgets all scenes.
    static void DestroyAll();

    // ---- frame dispatch ----
    static void RunStarts();
    static void RunUpdates();
    static void RunLateUpdates();
    static void RunFixedUpdates();
    // Every awoken behaviour on an object active in the hierarchy, in scene order.
    static std::vector<MonoBehaviour*> LiveBehaviours();
    static int runningCount();
    // Takes a behaviour off one per-frame hook's list (a class that does not override it).
    static void RemoveFromHook(MonoBehaviour* mb, int hook);

    static void Reset();

private:
    static void ActivateBehaviour(MonoBehaviour* mb);
    // The same for a behaviour whose object was just seen active in the hierarchy.
    static void ActivateActiveBehaviour(MonoBehaviour* mb);
    static void DeactivateBehaviour(MonoBehaviour* mb);
    static void AddRunning(MonoBehaviour* mb);
    static void RemoveRunning(MonoBehaviour* mb);
    static void AddPending(MonoBehaviour* mb);
    static void RemovePending(MonoBehaviour* mb);
    static void Compact(int hook);
    template <typename Call>
    static void Dispatch(int hook, Call call);
    static void DestroyObject(GameObject* go);
    static void DestroyComponent(Component* c);
    static void Expire(Object* obj);
    static void Forget(MonoBehaviour* mb);
};

}  // namespace engine
