/*
 * Spawns and despawns plain objects through named pools and checks what is out, what is free and
 * in which order free objects come back. PoolManager owns the pools by name, and a TemplatePool
 * moves its objects between a spawned and a despawned set, building a copy only when none is free.
 * The remaining tests cover foreign objects, bad setup rows and hooks that re-enter the pool.
 */
#include "presentation/pools/PoolManager.h"

#include <gtest/gtest.h>

#include "engine/base/Exceptions.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"

namespace {

class PoolManagerTest : public engine::testing::EngineTest {
protected:
    engine::Template Item{"Item", [](engine::GameObject&) {}};
};

TEST_F(PoolManagerTest, SpawnGrowsNamesCopiesAndReusesTheLongestFree) {
    PoolManager* pools = PoolManager::Instance();
    // Size 0 builds nothing up front, so the copies are made by Spawn and numbered from 0.
    pools->CreateTemplatePool(Item, 0, "Items");
    TemplatePool& pool = pools->Pools["Items"];
    EXPECT_EQ(pool.GetPoolParent()->name(), "Pool_Items");
    engine::GameObject* a = pool.Spawn().get();
    engine::GameObject* b = pool.Spawn().get();
    engine::GameObject* c = pool.Spawn().get();
    EXPECT_EQ(a->name(), "Item(Clone)_0");
    EXPECT_EQ(c->name(), "Item(Clone)_2");
    EXPECT_TRUE(a->activeSelf());

    pool.Despawn(b);
    pool.Despawn(b);  // twice: held once
    EXPECT_EQ(pool.despawnedCount(), 1);
    EXPECT_FALSE(b->activeSelf());

    pool.DespawnAll();
    EXPECT_EQ(pool.spawnedCount(), 0);
    // b was free longest, then a and c in the order they were out.
    EXPECT_EQ(pool.Spawn().get(), b);
    EXPECT_EQ(pool.Spawn().get(), a);
    EXPECT_EQ(pool.Spawn().get(), c);
    // The three free copies are used up, so a fourth is built. Reuse takes no new number, hence
    // _3.
    EXPECT_EQ(pool.Spawn().get()->name(), "Item(Clone)_3");
}

// A pool acts only on objects it has out itself; a foreign object or null leaves both pools
// unchanged.
TEST_F(PoolManagerTest, DespawnOfAnotherPoolsObjectIsIgnored) {
    PoolManager* pools = PoolManager::Instance();
    pools->CreateTemplatePool(Item, 0, "A");
    pools->CreateTemplatePool(Item, 0, "B");
    engine::GameObject* fromA = pools->Pools["A"].Spawn().get();
    pools->Pools["B"].Despawn(fromA);
    pools->Pools["B"].Despawn(nullptr);
    EXPECT_TRUE(fromA->activeSelf());
    EXPECT_EQ(pools->Pools["B"].despawnedCount(), 0);
    EXPECT_EQ(pools->Pools["A"].spawnedCount(), 1);
}

TEST_F(PoolManagerTest, BadRowsAreLoggedAndSkippedTheRestRegister) {
    engine::GameObject* go = engine::GameObject::Create("Pools");
    // Kept inactive while the rows are filled in, so that activation is what builds the pools from
    // them.
    go->SetActive(false);
    auto* pools = go->AddComponent<PoolManager>();
    pools->m_PoolsTemplates = {{"Good", Item, 2}, {"Negative", Item, -1}, {"", Item, 1}, {"Good", Item, 1}};
    go->SetActive(true);
    pools->Initialize();  // again: nothing more is built
    EXPECT_TRUE(pools->initialized);
    // Only the first Good row registers. The later row of that name is refused and does not
    // replace it.
    EXPECT_EQ(pools->Pools.size(), 1);
    EXPECT_FALSE(pools->Pools.Contains("Negative"));
    ExpectLog("Pool size invalid");
    ExpectLog("The pool name is empty or null");
    ExpectLog("The pool name: Good already exist");
    EXPECT_THROW(pools->Pools["Missing"], engine::KeyNotFoundException);
    EXPECT_THROW(TemplatePool("x", Item, -1), engine::ArgumentException);
}

// A despawn hook that spawns again from the same pool must not deadlock or skip anything.
struct Respawner : engine::MonoBehaviour {
    // Static, so the copies share one pool pointer and one count, and both outlive a test unless
    // reset.
    static inline TemplatePool* pool = nullptr;
    static inline int respawns = 0;
    void OnDisable() override {
        // The count goes up before Spawn is called, so only the first disable respawns and a
        // nested one cannot loop.
        if (pool != nullptr && respawns++ == 0) pool->Spawn();
    }
};

TEST_F(PoolManagerTest, HooksMayCallBackIntoThePool) {
    PoolManager* pools = PoolManager::Instance();
    pools->CreateTemplatePool(
        engine::Template("R", [](engine::GameObject& g) { g.AddComponent<Respawner>(); }), 0, "R");
    TemplatePool& pool = pools->Pools["R"];
    pool.Spawn();
    pool.Spawn();
    Respawner::pool = &pool;  // armed only now: creating a copy deactivates it too
    Respawner::respawns = 0;
    // Two objects are out. The first one put away triggers one Spawn, which reuses a free copy, so
    // the total stays 2 and one is out at the end.
    pool.DespawnAll();
    // Disarmed so that objects disabled during teardown do not reach for the pool.
    Respawner::pool = nullptr;
    EXPECT_EQ(pool.spawnedCount() + pool.despawnedCount(), 2);
    EXPECT_EQ(pool.spawnedCount(), 1);
}

}  // namespace
