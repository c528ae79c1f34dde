/*
 * Keeps copies of a template under one parent object and switches them on when handed out and off
 * when taken back. The base class holds the hand-out logic and reaches this class through the
 * overridden hooks. Both lists, _spawned and _despawend, are shared with the base, and every copy
 * here comes from CreateInstance.
 */
#include "presentation/pools/TemplatePool.h"

#include <vector>

#include "engine/base/Vector2.h"
#include "engine/physics/Rigidbody2D.h"

TemplatePool::TemplatePool(std::string name, engine::Template templ, int amount) {
    // Checked before the parent object exists, so a bad size leaves nothing behind.
    if (amount < 0) throw engine::ArgumentException("Pool size invalid");
    parent = engine::GameObject::Create(std::move(name));
    template_ = std::move(templ);
    // Comes last because CreateInstance reads both the parent and the template.
    CreatePoolBase(amount);
}

engine::GameObject* TemplatePool::Spawn(engine::Vector3 position, engine::Quaternion rotation) {
    Instance instance = Spawn();
    engine::GameObject* go = instance.get();
    if (go != nullptr) {
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
    }
    return go;
}

TemplatePool::Instance TemplatePool::CreateInstance() {
    // Counted before the new copy joins a list: with 2 out and 3 free, its name ends in "_5".
    const int held = static_cast<int>(_spawned.size() + _despawend.size());
    engine::GameObject* copy = engine::Object::Instantiate(template_);
    copy->SetActive(false);
    copy->transform()->SetParent(parent ? parent->transform() : nullptr, true);
    copy->SetName(copy->name() + "_" + std::to_string(held));
    return Instance(copy);
}

void TemplatePool::OnSpawned(Instance& instance) {
    if (engine::GameObject* go = instance.get()) go->SetActive(true);
}

void TemplatePool::OnDespawned(Instance& instance) {
    // Left wherever the caller put it: the next user finds it there.
    if (engine::GameObject* go = instance.get()) go->SetActive(false);
}

void TemplatePool::CreateNewInstance() {
    Instance instance = CreateInstance();
    // The new copy goes straight to the free list, so it can be handed out without ever having
    // been active.
    _despawend.push_back(instance);
    OnDespawned(instance);
}

void TemplatePool::DeleteAllInternalObjects() {
    std::vector<Instance> spawned;
    // Each list is emptied before its objects are destroyed, so code that runs during the
    // destruction finds no dying instance in it.
    spawned.swap(_spawned);
    for (auto& instance : spawned) engine::Object::Destroy(instance.get());
    std::vector<Instance> free;
    free.swap(_despawend);
    for (auto& instance : free) engine::Object::Destroy(instance.get());
}

void TemplatePool::PauseTemplatePoolObjects() {
    for (auto& instance : _spawned) {
        engine::GameObject* go = instance.get();
        if (go == nullptr) continue;
        if (auto* body = go->GetComponent<engine::physics::Rigidbody2D>())
            body->SetVelocity(engine::Vector2{});
    }
}
