#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/util/Singleton.h"
#include "engine/runtime/Template.h"
#include "presentation/pools/PoolObject.h"
#include "presentation/pools/TemplatePool.h"

// The pools by name. A name that was never registered is a programming error: operator[]
// throws KeyNotFoundException and the caller's operation is abandoned.
class PoolTable {
public:
    TemplatePool& operator[](std::string_view name) const;
    bool Contains(std::string_view name) const { return pools_.count(std::string(name)) != 0; }
    int size() const { return static_cast<int>(order_.size()); }
    // Registration order, for the walks that go by position.
    const std::vector<TemplatePool*>& inOrder() const { return order_; }

private:
    friend class PoolManager;
    std::unordered_map<std::string, std::unique_ptr<TemplatePool>> pools_;
    std::vector<TemplatePool*> order_;
};

class PoolManager : public Singleton<PoolManager> {
public:
    bool initialized = false;
    std::vector<PoolObject> m_PoolsTemplates;
    PoolTable Pools;

    void Initialize();
    void CreatePools();
    void CreateTemplatePool(const engine::Template& template_, int amount, const std::string& name);
    TemplatePool& GetTemplatePool(std::string_view key) { return Pools[key]; }
    void CreateTemplatePoolInstances(std::string_view Key, int numInstances);
    void SetPauseTemplatePool(std::string_view key);
    void PauseAllTemplatePools();
    void DespawnAllPools();
    void DestroyObjectsOfPools();

protected:
    void Awake() override { Initialize(); }
};
