/*
 * Keeps one pool per name in a table and applies bulk operations to them in registration order.
 * Initialize makes one manager the lasting instance and passes the rows of m_PoolsTemplates to
 * CreateTemplatePool, which can also add pools later. Lookups by an unknown name throw, so a pool
 * must be registered before it is used.
 */
#include "presentation/pools/PoolManager.h"

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"

TemplatePool& PoolTable::operator[](std::string_view name) const {
    auto it = pools_.find(std::string(name));
    if (it == pools_.end())
        throw engine::KeyNotFoundException("The given key '" + std::string(name) +
                                           "' was not present in the dictionary.");
    return *it->second;
}

void PoolManager::Initialize() {
    if (initialized) return;
    PoolManager* instance = Instance();
    if (instance != nullptr && instance != this) {
        // A duplicate: the first manager keeps every pool.
        engine::Object::Destroy(gameObject());
        return;
    }
    engine::Object::DontDestroyOnLoad(gameObject());
    CreatePools();
    for (const PoolObject& row : m_PoolsTemplates)
        CreateTemplatePool(row.Template, row.PreloadedItems, row.name);
    // Set last, so a row that throws leaves the manager uninitialized and a later call starts
    // again; names already registered are then skipped.
    initialized = true;
}

void PoolManager::CreatePools() {
    // The table and the list are members, always there; kept for the callers that ask for it.
}

void PoolManager::CreateTemplatePool(const engine::Template& template_, int amount, const std::string& name) {
    CreatePools();
    if (name.empty()) {
        engine::Debug::Log("The pool name is empty or null");
        return;
    }
    // The first registration of a name wins: a second row with the same name is logged and
    // skipped.
    if (Pools.Contains(name)) {
        engine::Debug::Log("The pool name: " + name + " already exist");
        return;
    }
    // A bad size skips this row only, before anything is made for it.
    if (amount < 0) {
        engine::Debug::LogError("Pool size invalid: " + name);
        return;
    }
    auto pool = std::make_unique<TemplatePool>("Pool_" + name, template_, amount);
    if (engine::GameObject* parent = pool->GetPoolParent()) parent->transform()->SetParent(transform(), true);
    // Taken before the move below empties pool. The object itself stays where it is, so the
    // pointer in order_ remains valid while the map owns it.
    Pools.order_.push_back(pool.get());
    Pools.pools_.emplace(name, std::move(pool));
}

void PoolManager::CreateTemplatePoolInstances(std::string_view Key, int numInstances) {
    TemplatePool& pool = Pools[Key];
    for (int i = 0; i < numInstances; ++i) pool.CreateNewInstance();
}

void PoolManager::SetPauseTemplatePool(std::string_view key) {
    // Unlike the bare lookup, an unknown key is ignored here.
    if (Pools.Contains(key)) Pools[key].PauseTemplatePoolObjects();
}

void PoolManager::PauseAllTemplatePools() {
    for (TemplatePool* pool : Pools.inOrder()) pool->PauseTemplatePoolObjects();
}

void PoolManager::DespawnAllPools() {
    for (TemplatePool* pool : Pools.inOrder()) pool->DespawnAll();
}

void PoolManager::DestroyObjectsOfPools() {
    for (TemplatePool* pool : Pools.inOrder()) pool->DeleteAllInternalObjects();
}
