/*
 * Holds the scenes and live game objects in one shared State and takes behaviours through their
 * life cycle. Activation calls Awake once and then OnEnable, and files the behaviour as pending;
 * RunStarts calls Start and moves it to the running lists, which Dispatch steps for each kind of
 * update. Objects made between BeginBuild and the outermost EndBuild are woken together at that
 * end. Destroy requests queue up until ProcessDestroys carries them out. Hooks may destroy, move
 * or switch off objects in the middle of a pass, which is why the code keeps Refs and life tokens,
 * nulls list slots and checks state again after calls.
 */
#include "engine/runtime/World.h"

#include <algorithm>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/runtime/Guard.h"
#include "engine/runtime/InvokeScheduler.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"

namespace engine {
namespace {

// A Ref, not a pointer, since the object may be gone before its time comes; such entries are
// dropped. `due` is a game time, or -1 for a request without delay.
struct DestroyEntry {
    Ref<Object> object;
    double due;
};

struct State {
    std::vector<std::unique_ptr<World::SceneData>> scenes;
    std::unique_ptr<World::SceneData> kept;
    int activeHandle = 0;
    std::vector<GameObject*> all;  // every live object; the engine owns them

    // Enabled, active and started behaviours, one flat list per per-frame hook (Update,
    // LateUpdate, FixedUpdate): a class that does not override a hook leaves its list after the
    // first call, so hooks nobody uses cost nothing.
    std::vector<MonoBehaviour*> running[3];
    // Null slots in each running list; Compact has work only when this is above zero.
    int holes[3] = {0, 0, 0};
    std::vector<MonoBehaviour*> pending;  // enabled and active, waiting for Start
    // Depth of the passes under way. While it is above zero the running lists may grow or get null
    // slots, but entries must not move.
    int iterating = 0;
    uint64_t hooks = 0;  // Awake and OnEnable calls made by activations so far

    // Builds nest: the depth counts them, and all nested ones share the id of the outermost.
    int buildDepth = 0;
    int buildId = 0;
    // A stack with one entry per open build; a null entry means that no scene was chosen.
    std::vector<World::SceneData*> buildTargets;
    std::vector<Ref<GameObject>> built;

    std::vector<DestroyEntry> destroys;
};

State& S() {
    static State s;
    return s;
}

// Scene handles never repeat within a process, so a stale Scene value cannot name a new scene.
int NextSceneHandle() {
    static int next = 1;
    return next++;
}
int NextBuildId() {
    static int next = 1;
    return next++;
}

// Parents come before their children, so reading the result backwards reaches children first, the
// order in which objects are freed.
void CollectPreorder(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform()->children()) CollectPreorder(child->gameObject(), out);
}

// A snapshot, because hooks run during the walk may move or destroy children; a destroyed one then
// reads as null.
std::vector<Ref<GameObject>> ChildRefs(const GameObject* go) {
    std::vector<Ref<GameObject>> out;
    out.reserve(go->transform()->children().size());
    for (Transform* child : go->transform()->children()) out.emplace_back(child->gameObject());
    return out;
}

}  // namespace

// ---------------------------------------------------------------- scenes

World::SceneData* World::FindScene(int handle) {
    // Handles are issued from 1 up, so 0 stands for no scene.
    if (handle == 0) return nullptr;
    State& s = S();
    if (s.kept && s.kept->handle == handle) return s.kept.get();
    for (auto& scene : s.scenes)
        if (scene->handle == handle) return scene.get();
    return nullptr;
}

std::vector<World::SceneData*> World::Scenes() {
    std::vector<SceneData*> out;
    for (auto& scene : S().scenes) out.push_back(scene.get());
    return out;
}

World::SceneData& World::KeptAcrossLoads() {
    State& s = S();
    // Made on first use and held apart from `scenes`, so Scenes() does not list it and RemoveScene
    // cannot drop it.
    if (!s.kept) {
        s.kept = std::make_unique<SceneData>();
        s.kept->handle = NextSceneHandle();
        s.kept->name = "DontDestroyOnLoad";
        s.kept->loaded = true;
        s.kept->keptAcrossLoads = true;
    }
    return *s.kept;
}

World::SceneData* World::CreateScene(std::string name, int buildIndex) {
    auto scene = std::make_unique<SceneData>();
    scene->handle = NextSceneHandle();
    scene->name = std::move(name);
    scene->buildIndex = buildIndex;
    // Stays valid when the vector grows, as only the owning pointers move, not the SceneData.
    SceneData* raw = scene.get();
    S().scenes.push_back(std::move(scene));
    return raw;
}

// Frees only the scene's record. Objects still in its roots are not destroyed here, so
// DestroyRoots belongs before this call.
void World::RemoveScene(int handle) {
    auto& scenes = S().scenes;
    scenes.erase(
        std::remove_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s->handle == handle; }),
        scenes.end());
    if (S().activeHandle == handle) S().activeHandle = 0;
}

int World::activeScene() { return S().activeHandle; }
void World::SetActiveScene(int handle) { S().activeHandle = handle; }

World::SceneData& World::SceneForNewObjects() {
    State& s = S();
    // The innermost build's target wins, even if that scene is not loaded yet. After it come the
    // active scene, the first loaded one, which then becomes active, and at last a new one.
    if (!s.buildTargets.empty() && s.buildTargets.back() != nullptr) return *s.buildTargets.back();
    if (SceneData* active = FindScene(s.activeHandle); active != nullptr && active->loaded) {
        return *active;
    }
    for (auto& scene : s.scenes) {
        if (scene->loaded) {
            s.activeHandle = scene->handle;
            return *scene;
        }
    }
    // Objects made before any scene is loaded (tests, start-up code) still belong somewhere.
    SceneData* untitled = CreateScene("Untitled", -1);
    untitled->loaded = true;
    s.activeHandle = untitled->handle;
    return *untitled;
}

void World::MoveRootToScene(GameObject* go, SceneData& scene) {
    if (go->transform()->parent() != nullptr) return;
    // RemoveRoot finds the old scene through the handle that AddRoot overwrites, so the order
    // matters.
    RemoveRoot(go);
    AddRoot(go, scene);
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, Transform* parent) {
    State& s = S();
    auto* go = new GameObject(std::move(name));
    // The object's position in `all`, which lets DestroyObject take it out without a search.
    go->worldIndex_ = static_cast<int>(s.all.size());
    s.all.push_back(go);
    if (s.buildDepth > 0) {
        go->building_ = true;
        go->buildId_ = s.buildId;
        s.built.emplace_back(go);
    }
    if (parent != nullptr && parent->IsAlive()) {
        // Linked directly, without SetParent: a fresh object has no old parent or root entry to
        // leave, and no world position to keep.
        parent->children_.push_back(go->transform_);
        go->transform_->parent_ = parent;
        go->sceneHandle_ = parent->gameObject()->sceneHandle_;
        // A child of an active object is live at once; its components wake as they are added.
    } else {
        AddRoot(go, SceneForNewObjects());
    }
    return go;
}

void World::AddRoot(GameObject* go, SceneData& scene, int index) {
    // An index below zero or past the end means append.
    if (index < 0 || index > static_cast<int>(scene.roots.size())) {
        scene.roots.push_back(go);
    } else {
        scene.roots.insert(scene.roots.begin() + index, go);
    }
    SetSceneOfHierarchy(go, scene.handle);
}

void World::RemoveRoot(GameObject* go) {
    if (SceneData* scene = FindScene(go->sceneHandle_)) {
        auto& roots = scene->roots;
        roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    }
}

// Each object stores its own handle, so the whole subtree has to be updated when its top changes
// scene.
void World::SetSceneOfHierarchy(GameObject* go, int handle) {
    go->sceneHandle_ = handle;
    for (Transform* child : go->transform_->children_) SetSceneOfHierarchy(child->gameObject(), handle);
}

std::vector<GameObject*> World::Traverse(bool includeInactive) {
    std::vector<GameObject*> out;
    // The lambda receives itself as `self`, since it cannot name itself to recurse. A dying object
    // is left out together with all below it.
    auto visit = [&](auto& self, GameObject* go) -> void {
        if (go->dying_) return;
        if (!includeInactive && !go->activeInHierarchy()) return;  // children are inactive too
        out.push_back(go);
        for (Transform* child : go->transform_->children_) self(self, child->gameObject());
    };
    for (auto& scene : S().scenes) {
        if (!scene->loaded) continue;
        for (GameObject* root : scene->roots) visit(visit, root);
    }
    if (S().kept) {
        for (GameObject* root : S().kept->roots) visit(visit, root);
    }
    return out;
}

// ---------------------------------------------------------------- life cycle

void World::OnAttached(Component* component) {
    // `mono_` is null for components that are not behaviours. On an inactive object nothing
    // happens yet; ActivateHierarchy wakes the behaviour later.
    if (MonoBehaviour* mb = component->mono_) {
        if (component->gameObject_->activeInHierarchy()) ActivateBehaviour(mb);
    }
}

void World::ActivateBehaviour(MonoBehaviour* mb) {
    if (mb->gameObject_->activeInHierarchy()) ActivateActiveBehaviour(mb);
}

// Expects the caller to have checked that the object is active, which saves a walk up the parents
// for each behaviour.
void World::ActivateActiveBehaviour(MonoBehaviour* mb) {
    GameObject* go = mb->gameObject_;
    if (mb->destroyed_) return;
    bool active = true;
    if (!mb->awoken_) {
        // Awake may destroy this very behaviour; the token tells so without touching its memory.
        // The flag is set before the call, so an activation from inside Awake does not call it
        // twice.
        std::weak_ptr<void> alive = mb->LifeToken();
        mb->awoken_ = true;
        ++S().hooks;
        Guard([mb] { mb->Awake(); });
        if (alive.expired()) return;
        active = go->activeInHierarchy();  // Awake may have switched it off
    }
    // `enabledState_` means that OnEnable was called and OnDisable is still owed. Testing it
    // avoids a second OnEnable when Awake has already led to one.
    if (mb->enabled() && !mb->enabledState_ && active) {
        mb->enabledState_ = true;
        // Start is called once in a lifetime, so a behaviour enabled again goes straight back to
        // the running lists. Listing comes before OnEnable, so that a disable from within that
        // hook finds the entry and removes it.
        if (mb->started_) {
            AddRunning(mb);
        } else {
            AddPending(mb);
        }
        ++S().hooks;
        Guard([mb] { mb->OnEnable(); });
    }
}

void World::DeactivateBehaviour(MonoBehaviour* mb) {
    if (!mb->enabledState_) return;
    // Cleared before the hook, so a nested disable from OnDisable stops at the check above.
    mb->enabledState_ = false;
    RemoveRunning(mb);
    RemovePending(mb);
    Guard([mb] { mb->OnDisable(); });
}

void World::ActivateHierarchy(GameObject* go) {
    State& s = S();
    std::weak_ptr<void> alive = go->LifeToken();
    // Only a hook can switch the object off again (or move it), so the walk up its parents is
    // taken again only after one has run.
    uint64_t seen = s.hooks;
    bool active = go->activeInHierarchy();
    auto stillActive = [&] {
        if (s.hooks != seen) {
            seen = s.hooks;
            active = go->activeInHierarchy();
        }
        return active;
    };
    // The size is read on each turn because a hook may add components. Those already woken on
    // being attached are met again here, but their flags keep the hooks from repeating.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        if (!stillActive()) return;  // a hook switched it off again
        if (MonoBehaviour* mb = go->components_[i]->mono_) ActivateActiveBehaviour(mb);
        if (alive.expired()) return;
    }
    for (auto& child : ChildRefs(go)) {
        if (alive.expired() || !stillActive()) return;
        GameObject* c = child.get();
        if (c == nullptr) continue;
        // Still under this active object, a child is active by its own flags.
        const bool childActive =
            c->transform_->parent_ == go->transform_ ? c->activeHere() : c->activeInHierarchy();
        if (childActive) ActivateHierarchy(c);
    }
}

void World::DeactivateHierarchy(GameObject* go) {
    std::weak_ptr<void> alive = go->LifeToken();
    for (size_t i = 0; i < go->components_.size(); ++i) {
        if (MonoBehaviour* mb = go->components_[i]->mono_) {
            // OnDisable may destroy its own behaviour, so its routines are stopped only if it is
            // still there.
            std::weak_ptr<void> mbAlive = mb->LifeToken();
            DeactivateBehaviour(mb);
            if (!mbAlive.expired()) RoutineScheduler::StopAll(mb);
        }
        if (alive.expired()) return;
    }
    for (auto& child : ChildRefs(go)) {
        if (alive.expired()) return;
        // A child switched off by its own flag was inactive already, and so was all below it.
        if (GameObject* c = child.get(); c != nullptr && c->activeSelf_) DeactivateHierarchy(c);
    }
}

void World::OnBehaviourEnabledChanged(MonoBehaviour* mb) {
    if (mb->gameObject_ == nullptr) return;  // not attached yet: the flag is read at Awake
    if (mb->enabled()) {
        ActivateBehaviour(mb);
    } else {
        DeactivateBehaviour(mb);
    }
}

void World::BeginBuild(SceneData* target) {
    State& s = S();
    if (s.buildDepth == 0) s.buildId = NextBuildId();
    ++s.buildDepth;
    // Without a target of its own, a nested build takes that of the build around it. Something is
    // pushed in each case, as EndBuild pops one entry per call.
    s.buildTargets.push_back(target != nullptr        ? target
                             : s.buildTargets.empty() ? nullptr
                                                      : s.buildTargets.back());
}

void World::EndBuild() {
    State& s = S();
    s.buildTargets.pop_back();
    // Inner builds only give back their target; waking waits for the outermost end.
    if (--s.buildDepth > 0) return;
    const int id = s.buildId;
    // Taken out before any hook runs, since a hook may open a build of its own that fills the list
    // anew.
    auto built = std::move(s.built);
    s.built.clear();
    // All flags are cleared before the first wake, so hooks of one hierarchy do not find the
    // others still marked as building.
    for (auto& ref : built)
        if (GameObject* go = ref.get()) go->building_ = false;
    // Wake each built hierarchy from its top, in creation order, as a loaded scene or a fresh
    // copy wakes: every object's Awake/OnEnable, parents before children.
    for (auto& ref : built) {
        GameObject* go = ref.get();
        if (go == nullptr) continue;
        Transform* parent = go->transform_->parent_;
        // An object whose parent came from the same build is reached through that parent. If a
        // build makes A with child B, only A is woken here; an object built under an older parent
        // counts as a top.
        bool top = parent == nullptr || parent->gameObject()->buildId_ != id;
        if (top && go->activeInHierarchy()) ActivateHierarchy(go);
    }
}

bool World::IsBuilding() { return S().buildDepth > 0; }

// ---------------------------------------------------------------- destruction

void World::RequestDestroy(Object* obj, float delay) {
    if (obj == nullptr || !obj->IsAlive()) return;
    if (dynamic_cast<Transform*>(obj) != nullptr) {
        Debug::LogError("A Transform cannot be destroyed on its own; destroy its GameObject");
        return;
    }
    obj->destroyRequested_ = true;
    // A delay of 2 requested at time 10 is due at 12. A delay of zero or less gives -1, so the
    // next ProcessDestroys finds it due.
    double due = delay > 0.0f ? Time::timeAsDouble() + delay : -1.0;
    S().destroys.push_back({Ref<Object>(obj), due});
}

void World::DestroyNow(Object* obj) {
    if (obj == nullptr || !obj->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyObject(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        // Much of World reads `transform_` without a null check, so it has to last as long as its
        // object.
        if (c->gameObject_ != nullptr && c == c->gameObject_->transform_) {
            Debug::LogError("A Transform cannot be destroyed on its own; destroy its GameObject");
            return;
        }
        DestroyComponent(c);
    }
}

void World::ProcessDestroys() {
    State& s = S();
    // Hooks of destroyed objects may destroy more; those go in the next pass of this frame.
    for (int pass = 0; pass < 32 && !s.destroys.empty(); ++pass) {
        const double now = Time::timeAsDouble();
        std::vector<Ref<Object>> due;
        std::vector<DestroyEntry> later;
        for (auto& e : s.destroys) {
            if (!e.object) continue;
            if (e.due <= now) {
                due.push_back(e.object);
            } else {
                later.push_back(std::move(e));
            }
        }
        // Stored before anything is destroyed, so that requests made by hooks are appended to the
        // new queue and not overwritten.
        s.destroys = std::move(later);
        if (due.empty()) break;
        // Looked up only now, because an earlier entry may have taken this object with it, as a
        // parent does its children.
        for (auto& ref : due)
            if (Object* o = ref.get()) DestroyNow(o);
    }
}

void World::DestroyObject(GameObject* go) {
    if (!go->IsAlive() || go->dying_) return;
    std::vector<GameObject*> subtree;
    CollectPreorder(go, subtree);
    // Marked before the first hook, so a hook asking to destroy part of this hierarchy is turned
    // away by the check above.
    for (GameObject* o : subtree) o->dying_ = true;

    // As a deactivation first: OnDisable down the hierarchy, routines stopped...
    for (GameObject* o : subtree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (MonoBehaviour* mb = o->components_[i]->mono_) {
                DeactivateBehaviour(mb);
                RoutineScheduler::StopAll(mb);
            }
        }
    }
    // ...then OnDestroy for every behaviour that woke.
    for (GameObject* o : subtree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            MonoBehaviour* mb = o->components_[i]->mono_;
            if (mb != nullptr && !mb->destroyed_) {
                // Set before the hook, so a DestroyNow on this behaviour from inside OnDestroy
                // returns early. A behaviour that never woke gets no OnDestroy.
                mb->destroyed_ = true;
                if (mb->awoken_) Guard([mb] { mb->OnDestroy(); });
            }
        }
    }

    Transform* t = go->transform_;
    if (t->parent_ != nullptr) {
        auto& siblings = t->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
        t->parent_ = nullptr;
    } else {
        RemoveRoot(go);
    }

    // Hooks may have moved objects out of the hierarchy (they live on) or added some (they go
    // with it), so free what the hierarchy holds now, children first. The dying flag marks it
    // (looking each object up in the list was quadratic in a large farm's tree).
    std::vector<GameObject*> finalTree;
    CollectPreorder(go, finalTree);
    // Cleared on the first list, then set on the second: objects that were moved out end up
    // unmarked, and those added by hooks end up marked.
    for (GameObject* o : subtree) o->dying_ = false;
    for (GameObject* o : finalTree) o->dying_ = true;
    State& s = S();
    // Everything on an object is forgotten and expired before the delete, so destructors run when
    // no list still points to its behaviours.
    for (auto it = finalTree.rbegin(); it != finalTree.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->components_) {
            if (MonoBehaviour* mb = c->mono_) Forget(mb);
            Expire(c.get());
        }
        Expire(o);
        const int index = o->worldIndex_;
        if (index >= 0 && index < static_cast<int>(s.all.size()) && s.all[index] == o) {
            // The last object fills the gap: removing B from [A, B, C, D] gives [A, D, C], and D's
            // index becomes 1. When the object is itself the last, it is just popped.
            s.all[index] = s.all.back();
            s.all[index]->worldIndex_ = index;
            s.all.pop_back();
        }
        delete o;
    }
}

void World::DestroyComponent(Component* c) {
    GameObject* go = c->gameObject_;
    if (MonoBehaviour* mb = c->mono_) {
        if (mb->destroyed_) return;  // already in its OnDestroy
        std::weak_ptr<void> alive = mb->LifeToken();
        DeactivateBehaviour(mb);
        RoutineScheduler::StopAll(mb);
        mb->destroyed_ = true;
        if (mb->awoken_) Guard([mb] { mb->OnDestroy(); });
        // OnDestroy may have destroyed the whole object, and `c` with it; nothing of it may be
        // touched then.
        if (alive.expired()) return;
        Forget(mb);
    }
    // Expired first, since the erase below frees the component through its owning pointer. The
    // position is searched only now, as hooks may have changed the list.
    Expire(c);
    if (go == nullptr) return;
    auto& comps = go->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
}

// Makes the tokens handed out by LifeToken() read as expired while the memory still stands, so it
// has to come before the delete.
void World::Expire(Object* obj) { obj->life_.reset(); }

// Takes the behaviour out of the lists, routines and scheduled invokes that hold its raw pointer;
// needed before it is freed.
void World::Forget(MonoBehaviour* mb) {
    RemoveRunning(mb);
    RemovePending(mb);
    RoutineScheduler::StopAll(mb);
    InvokeScheduler::Cancel(mb);
}

void World::DestroyRoots(SceneData& scene) {
    // Take the whole list first: removing roots one by one from a large scene is quadratic.
    // Roots that hooks add meanwhile are caught by the next pass.
    for (int pass = 0; pass < 8 && !scene.roots.empty(); ++pass) {
        // Refs, because the hooks of one root may destroy another that is still waiting in this
        // copy.
        std::vector<Ref<GameObject>> roots(scene.roots.begin(), scene.roots.end());
        scene.roots.clear();
        for (auto& root : roots)
            if (GameObject* go = root.get()) DestroyObject(go);
    }
}

void World::DestroyAll() {
    State& s = S();
    // Hooks may make new objects while everything goes; a few passes catch those.
    for (int pass = 0; pass < 8 && !s.all.empty(); ++pass) {
        std::vector<SceneData*> scenes = Scenes();
        if (s.kept) scenes.push_back(s.kept.get());
        for (SceneData* scene : scenes) {
            if (FindScene(scene->handle) == scene) DestroyRoots(*scene);
        }
    }
    // Whatever still stands (made by hooks of the last pass) goes without hooks.
    while (!s.all.empty()) {
        // Climbs to the top of the tree, so that a whole hierarchy goes at once and no parent is
        // freed before its children.
        GameObject* go = s.all.back();
        while (go->transform_->parent_ != nullptr) go = go->transform_->parent_->gameObject();
        std::vector<GameObject*> tree;
        CollectPreorder(go, tree);
        RemoveRoot(go);
        for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
            GameObject* o = *it;
            for (auto& c : o->components_) {
                if (MonoBehaviour* mb = c->mono_) Forget(mb);
                Expire(c.get());
            }
            Expire(o);
            s.all.erase(std::remove(s.all.begin(), s.all.end(), o), s.all.end());
            delete o;
        }
    }
    // The records go after the objects, since RemoveRoot still looks up scenes by handle.
    s.scenes.clear();
    s.kept.reset();
    s.activeHandle = 0;
    for (int h = 0; h < 3; ++h) {
        s.running[h].clear();
        s.holes[h] = 0;
    }
    s.pending.clear();
    s.destroys.clear();
}

// ---------------------------------------------------------------- dispatch lists

void World::AddRunning(MonoBehaviour* mb) {
    State& st = S();
    for (int h = 0; h < 3; ++h) {
        // Bit h of `hooks_` selects list h: a value of 5 puts the behaviour in lists 0 and 2. An
        // index of zero or more means it is listed already.
        if (!(mb->hooks_ & (1 << h)) || mb->runIndex_[h] >= 0) continue;
        mb->runIndex_[h] = static_cast<int>(st.running[h].size());
        st.running[h].push_back(mb);
    }
}

void World::RemoveRunning(MonoBehaviour* mb) {
    for (int h = 0; h < 3; ++h) RemoveFromHook(mb, h);
}

void World::RemoveFromHook(MonoBehaviour* mb, int hook) {
    int& index = mb->runIndex_[hook];
    if (index < 0) return;
    // Nulled, not erased, since Dispatch may be walking this list and the other behaviours'
    // indices must keep pointing at their own slots.
    S().running[hook][index] = nullptr;
    index = -1;
    ++S().holes[hook];
}

void World::AddPending(MonoBehaviour* mb) {
    if (mb->pendingIndex_ >= 0) return;
    mb->pendingIndex_ = static_cast<int>(S().pending.size());
    S().pending.push_back(mb);
}

void World::RemovePending(MonoBehaviour* mb) {
    if (mb->pendingIndex_ < 0) return;
    // No holes are counted here, because RunStarts empties the whole list at its end.
    S().pending[mb->pendingIndex_] = nullptr;
    mb->pendingIndex_ = -1;
}

void World::Compact(int hook) {
    State& s = S();
    // Moving entries during a pass would make Dispatch skip some of them.
    if (s.holes[hook] == 0 || s.iterating > 0) return;
    auto& list = s.running[hook];
    size_t j = 0;
    for (MonoBehaviour* mb : list) {
        if (mb == nullptr) continue;
        mb->runIndex_[hook] = static_cast<int>(j);
        // `j` never runs ahead of the read position, so the list can be packed in place with its
        // order kept: [A, null, B] becomes [A, B], and B's index goes from 2 to 1.
        list[j++] = mb;
    }
    list.resize(j);
    s.holes[hook] = 0;
}

void World::RunStarts() {
    State& s = S();
    ++s.iterating;
    // Starts may enable more behaviours; those start in this same pass.
    for (size_t i = 0; i < s.pending.size(); ++i) {
        // Read by index, since AddPending may grow the vector and move its storage during the
        // loop.
        MonoBehaviour* mb = s.pending[i];
        if (mb == nullptr) continue;
        // Released before Start runs, so that later removals do not write to a slot this behaviour
        // has left.
        s.pending[i] = nullptr;
        mb->pendingIndex_ = -1;
        if (!mb->enabledState_ || mb->started_) continue;
        mb->started_ = true;
        // Listed before Start, so a behaviour that disables itself there is taken off the running
        // lists again.
        AddRunning(mb);
        Guard([mb] { mb->Start(); });
    }
    // The loop ran to the live end, so each slot is null by now and no behaviour keeps an index
    // into the list.
    s.pending.clear();
    --s.iterating;
}

template <typename Call>
void World::Dispatch(int hook, Call call) {
    // Has to come before the count is raised, as Compact does nothing during a pass.
    Compact(hook);
    State& s = S();
    ++s.iterating;
    auto& list = s.running[hook];
    // Behaviours that start running during the pass wait for the next frame.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        // A behaviour disabled or destroyed earlier in this pass shows up as null here and is not
        // called.
        MonoBehaviour* mb = list[i];
        if (mb == nullptr) continue;
        // Caught for each behaviour separately, so one that throws is logged and the others still
        // get their turn.
        try {
            call(mb);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogError("Unknown exception (not derived from std::exception)");
        }
    }
    --s.iterating;
}

void World::RunUpdates() {
    // The numbers 0, 1 and 2 passed here and below must match the bits of `hooks_`, as AddRunning
    // uses both alike.
    Dispatch(0, [](MonoBehaviour* mb) { mb->Update(); });
}

void World::RunLateUpdates() {
    Dispatch(1, [](MonoBehaviour* mb) { mb->LateUpdate(); });
}

void World::RunFixedUpdates() {
    Dispatch(2, [](MonoBehaviour* mb) { mb->FixedUpdate(); });
}

std::vector<MonoBehaviour*> World::LiveBehaviours() {
    std::vector<MonoBehaviour*> out;
    for (GameObject* go : Traverse(false)) {
        for (auto& c : go->components_) {
            // Being enabled is not asked for: a disabled behaviour on an active object counts once
            // it has had its Awake.
            if (c->mono_ != nullptr && c->mono_->awoken_ && !c->mono_->destroyed_) out.push_back(c->mono_);
        }
    }
    return out;
}

int World::runningCount() {
    int n = 0;
    // Counts the Update list alone and leaves out the holes that Compact has yet to close.
    for (MonoBehaviour* mb : S().running[0]) n += mb != nullptr ? 1 : 0;
    return n;
}

void World::Reset() {
    DestroyAll();
    State& s = S();
    // DestroyAll leaves these alone. A build or pass cut short would otherwise keep new objects
    // marked as building, or keep Compact from ever working.
    s.buildDepth = 0;
    s.buildTargets.clear();
    s.built.clear();
    s.iterating = 0;
}

}  // namespace engine
