#pragma once

#include <string>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Template.h"
#include "presentation/pools/PoolBase.h"

// Copies of one object template, kept under a parent object of their own. Instances are held by
// Ref, so one destroyed behind the pool's back is dropped instead of handed out again.
class TemplatePool : public PoolBase<engine::Ref<engine::GameObject>> {
public:
    using Instance = engine::Ref<engine::GameObject>;

    TemplatePool(std::string name, engine::Template template_, int amount);

    using PoolBase::Despawn;
    using PoolBase::Spawn;
    engine::GameObject* Spawn(engine::Vector3 position, engine::Quaternion rotation);
    void Despawn(engine::GameObject* instance) { PoolBase::Despawn(Instance(instance)); }

    void CreateNewInstance();
    const engine::Template& GetTemplate() const { return template_; }
    engine::GameObject* GetPoolParent() const { return parent.get(); }
    void PauseTemplatePoolObjects();
    void DeleteAllInternalObjects() override;

    // Handed out and free instances, for inspection.
    const std::vector<Instance>& spawned() const { return _spawned; }
    const std::vector<Instance>& despawned() const { return _despawend; }

protected:
    Instance CreateInstance() override;
    void OnSpawned(Instance& instance) override;
    void OnDespawned(Instance& instance) override;

private:
    engine::Template template_;
    engine::Ref<engine::GameObject> parent;
};
