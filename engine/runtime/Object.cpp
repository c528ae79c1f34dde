/*
 * Gives engine objects their identity and builds copies of templates, while destruction and scene
 * moves are handed to World. The Instantiate forms end in BuildCopy, which creates the root, runs
 * the template on it and applies the caller's changes between BeginBuild and EndBuild. Each copy
 * records its template in origin_, which is what later allows the copy itself to be copied.
 */
#include "engine/runtime/Object.h"

#include <functional>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

int32_t NextInstanceId() {
    static int32_t next = 1;
    return next++;
}

// Builds a template copy held inactive until `adjust` has run on its root, then wakes it.
GameObject* BuildCopy(const Template& tpl, Transform* parent, std::string name,
                      const std::function<void(GameObject*)>& adjust) {
    World::BeginBuild(nullptr);
    // Declared outside the try so the handler can reach it; still null if CreateObject itself
    // threw.
    GameObject* root = nullptr;
    try {
        root = World::CreateObject(tpl.name(), parent);
        tpl.Build(*root);
        // The name and the adjustments follow Build, so they win over what the template set on the
        // root.
        root->SetName(std::move(name));
        if (adjust) adjust(root);
    } catch (...) {
        // A builder that throws leaves nothing half made behind.
        if (root != nullptr) World::DestroyNow(root);
        // Ends the build only after the root is destroyed, so a half-built copy is not woken.
        World::EndBuild();
        throw;
    }
    // Waking the copy runs its hooks, which may destroy it; the Ref notices that, where a raw
    // pointer would dangle.
    Ref<GameObject> ref(root);
    World::EndBuild();
    return ref.get();
}

}  // namespace

// Log lines name their context object; the log sits below objects and asks through this.
void Object::NameLogContexts() {
    Debug::SetContextNamer([](const Object* context) { return context->name(); });
}

// The byte behind life_ carries no information: IsAlive only tests that the pointer is set.
Object::Object(std::string name)
    : name_(std::move(name)), instanceId_(NextInstanceId()), life_(std::make_shared<char>(0)) {}

Object::~Object() = default;

void Object::Destroy(Object* obj, float delaySeconds) { World::RequestDestroy(obj, delaySeconds); }

void Object::DestroyImmediate(Object* obj) { World::DestroyNow(obj); }

void Object::DontDestroyOnLoad(Object* obj) {
    if (obj == nullptr || !obj->IsAlive()) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (go == nullptr) {
        // A component stands for its game object; an object of any other kind leaves `go` null and
        // is ignored.
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    }
    if (go == nullptr) return;
    if (go->transform()->parent() != nullptr) {
        Debug::LogWarning(
            "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    World::MoveRootToScene(go, World::KeptAcrossLoads());
}

GameObject* Object::Instantiate(const Template& original, Transform* parent) {
    if (!original.IsValid()) throw ArgumentException("The object you want to instantiate is null.");
    // Capturing by reference is sound because BuildCopy runs the lambda before it returns.
    return BuildCopy(original, parent, original.name() + "(Clone)",
                     [&](GameObject* root) { root->origin_ = original; });
}

GameObject* Object::Instantiate(const std::shared_ptr<Template>& original, Transform* parent) {
    if (!original) throw ArgumentException("The object you want to instantiate is null.");
    return Instantiate(*original, parent);
}

GameObject* Object::Instantiate(const Template& original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    if (!original.IsValid()) throw ArgumentException("The object you want to instantiate is null.");
    return BuildCopy(original, parent, original.name() + "(Clone)", [&](GameObject* root) {
        root->origin_ = original;
        // Placed before the copy wakes, so its Awake already sees the final position and rotation.
        root->transform()->SetPosition(position);
        root->transform()->SetRotation(rotation);
    });
}

GameObject* Object::Instantiate(GameObject* original, Transform* parent) {
    if (original == nullptr || !original->IsAlive()) {
        throw ArgumentException("The object you want to instantiate is null.");
    }
    if (!original->origin().IsValid()) {
        throw ArgumentException("'" + original->name() +
                                "' was not built from a template, so it cannot be copied");
    }
    Transform* source = original->transform();
    // Taken before the build starts, so code run by the template cannot alter what the copy
    // receives.
    const Vector3 position = source->localPosition();
    const Quaternion rotation = source->localRotation();
    const Vector3 scale = source->localScale();
    const bool active = original->activeSelf();
    const Template origin = original->origin();
    // Uses the live object's name, not the template's: copying "Crate(Clone)" gives
    // "Crate(Clone)(Clone)".
    return BuildCopy(origin, parent, original->name() + "(Clone)", [&](GameObject* root) {
        root->origin_ = origin;
        root->transform()->SetLocalPosition(position);
        root->transform()->SetLocalRotation(rotation);
        root->transform()->SetLocalScale(scale);
        // A copy of an object that was switched off stays inactive after the build ends.
        root->SetActive(active);
    });
}

}  // namespace engine
