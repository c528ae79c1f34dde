#include "presentation/pools/ParticleManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/RectTransform.h"
#include "presentation/pools/PoolManager.h"
#include "scenes/InterfaceBuilders.h"

namespace {

// The caller's side of a payout: n = min(A, 6) particles, each arrival A div n, the last the rest.
struct Payout {
    int amount = 0;
    int arrivals = 0;
    int credited = 0;
    int count() const { return std::min(amount, ParticleManager::MAX_PARTICLES); }
    void Arrive() {
        const int n = count();
        const int per = amount / n;
        ++arrivals;
        credited += arrivals < n ? per : amount - (n - 1) * per;
    }
};

class ParticleManagerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = InterfaceBuilders::BuildParticleCanvas();
        target = MakeTarget();
        engine::Template coin("Coin", [](engine::GameObject& go) {
            go.AddComponent<engine::ui::RectTransform>();
            auto* p = go.AddComponent<ParticleUI>();
            p->poolKeyName = "UICoinParticle";
            p->targetName = "CoinCounter";
            p->movePathPosVariation = {0, 0};  // a straight line, so the timing can be read
            p->movePathDelayRange = {0, 0};
        });
        PoolManager::Instance()->CreateTemplatePool(coin, 0, "UICoinParticle");
        manager = ParticleManager::instance();
    }

    // Particles start at the canvas centre (no camera); the counter is 11 units to its right.
    engine::GameObject* MakeTarget() {
        engine::GameObject* t = engine::GameObject::Create("CoinCounter");
        t->transform()->SetPosition(canvas->transform()->position() + engine::Vector3{11, 0, 0});
        return t;
    }

    void Pay(Payout& payout) {
        manager->SpawnBunchOfUIParticles(payout.amount, "UICoinParticle", {0, 0, 0}, {},
                                         [&payout] { payout.Arrive(); });
    }

    engine::GameObject* canvas = nullptr;
    engine::GameObject* target = nullptr;
    ParticleManager* manager = nullptr;
};

TEST_F(ParticleManagerTest, PayoutSplitsIntoAtMostSixPacedShares) {
    for (int amount : {0, 1, 5, 6, 7, 100}) {
        SCOPED_TRACE(amount);
        Payout payout{amount};
        Pay(payout);
        RunFor(4.0f);
        EXPECT_EQ(payout.arrivals, amount <= 0 ? 0 : payout.count());
        EXPECT_EQ(payout.credited, amount);
    }
    EXPECT_EQ(PoolManager::Instance()->Pools["UICoinParticle"].spawnedCount(), 0);
}

TEST_F(ParticleManagerTest, OneParticleEveryTenthAndFlightAtSpeed) {
    TemplatePool& pool = PoolManager::Instance()->Pools["UICoinParticle"];
    Payout payout{3};
    std::vector<float> arrivals;
    manager->SpawnBunchOfUIParticles(3, "UICoinParticle", {0, 0, 0}, {}, [&] {
        payout.Arrive();
        arrivals.push_back(engine::Time::time());
    });
    EXPECT_EQ(pool.spawnedCount(), 1);  // the first is out before the call returns
    RunFor(0.12f);
    EXPECT_EQ(pool.spawnedCount(), 2);
    RunFor(0.1f);
    EXPECT_EQ(pool.spawnedCount(), 3);
    RunFor(3.0f);
    ASSERT_EQ(arrivals.size(), 3u);
    // 11 units at 5.5 units a second.
    EXPECT_NEAR(arrivals[0], 2.0f, 0.05f);
    EXPECT_EQ(payout.credited, 3);
    EXPECT_NEAR(arrivals[2] - arrivals[0], 0.2f, 0.05f);
}

TEST_F(ParticleManagerTest, QuitMidFlightCreditsTheRestOnce) {
    Payout payout{14};
    Pay(payout);
    RunFor(0.25f);  // three out, none arrived
    EXPECT_EQ(payout.credited, 0);
    engine::Application::SimulateQuit();
    EXPECT_EQ(payout.credited, 14);
    EXPECT_EQ(payout.arrivals, 6);
    RunFor(3.0f);  // the particles still flying credit nothing more
    EXPECT_EQ(payout.credited, 14);
    EXPECT_EQ(payout.arrivals, 6);
}

// A caller that credits on start (as the daily reward does) gets every share when the bunch is
// settled early, also those of particles that never launched.
TEST_F(ParticleManagerTest, PauseEarlyStillMakesEveryStartCallback) {
    Payout payout{7};
    int starts = 0;
    manager->SpawnBunchOfUIParticles(
        payout.amount, "UICoinParticle", {0, 0, 0}, [&] { ++starts; }, [&payout] { payout.Arrive(); });
    RunFor(0.05f);
    EXPECT_EQ(starts, 1);
    engine::Application::SimulatePause(true);
    EXPECT_EQ(starts, 6);
    EXPECT_EQ(payout.credited, 7);
    RunFor(3.0f);
    EXPECT_EQ(starts, 6);
    EXPECT_EQ(payout.credited, 7);
}

// While its object is inactive the manager runs no routine: the payout is credited at once.
TEST_F(ParticleManagerTest, InactiveManagerCreditsAtOnce) {
    manager->gameObject()->SetActive(false);
    Payout payout{9};
    int starts = 0;
    manager->SpawnBunchOfUIParticles(
        payout.amount, "UICoinParticle", {0, 0, 0}, [&] { ++starts; }, [&payout] { payout.Arrive(); });
    EXPECT_EQ(payout.credited, 9);
    EXPECT_EQ(starts, 6);
    EXPECT_EQ(manager->pendingBunches(), 0);
}

TEST_F(ParticleManagerTest, MissingTargetOrDespawnMidFlightStillPays) {
    Payout lost{7};
    engine::Object::DestroyImmediate(target);
    Pay(lost);
    EXPECT_EQ(lost.credited, 7);

    target = MakeTarget();
    Payout cut{7};
    Pay(cut);
    RunFor(0.15f);
    PoolManager::Instance()->Pools["UICoinParticle"].DespawnAll();
    EXPECT_EQ(cut.credited, 7);
    RunFor(3.0f);
    EXPECT_EQ(cut.credited, 7);
    EXPECT_EQ(manager->pendingBunches(), 0);
}

// Particles whose flight was cut off go back to the pool and fly again for another payout: each
// credits only the payout it now flies for, once.
TEST_F(ParticleManagerTest, AParticleReusedAfterACutFlightCreditsOnlyItsNewPayout) {
    TemplatePool& pool = PoolManager::Instance()->Pools["UICoinParticle"];
    Payout cut{6};
    Pay(cut);
    RunFor(0.35f);  // four out
    pool.DespawnAll();
    EXPECT_EQ(cut.credited, 6);
    const int reusable = pool.despawnedCount();
    ASSERT_GT(reusable, 0);

    Payout next{6};
    Pay(next);
    RunFor(4.0f);
    EXPECT_EQ(next.arrivals, 6);
    EXPECT_EQ(next.credited, 6);
    EXPECT_EQ(cut.credited, 6);
    EXPECT_EQ(pool.spawnedCount(), 0);
}

// However a flight ends early, every particle goes back to its pool and the payout is whole.
// (After the quit notification no frame runs: that path is the payout's alone, above.)
TEST_F(ParticleManagerTest, EveryEarlyEndReturnsTheParticlesToTheirPool) {
    TemplatePool& pool = PoolManager::Instance()->Pools["UICoinParticle"];
    struct Case {
        const char* name;
        std::function<void()> cut;
        std::function<void()> restore;
    };
    const std::vector<Case> cases{
        {"pause", [] { engine::Application::SimulatePause(true); },
         [] { engine::Application::SimulatePause(false); }},
        {"one particle deactivated",
         [&] {
             ASSERT_FALSE(pool.spawned().empty());
             pool.spawned().front()->SetActive(false);
         },
         [] {}},
        {"particle component disabled",
         [&] {
             ASSERT_FALSE(pool.spawned().empty());
             pool.spawned().front()->GetComponent<ParticleUI>()->SetEnabled(false);
         },
         [&] {
             for (auto& go : pool.despawned()) go->GetComponent<ParticleUI>()->SetEnabled(true);
         }},
        {"canvas deactivated", [&] { canvas->SetActive(false); }, [&] { canvas->SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Payout payout{7};
        Pay(payout);
        RunFor(0.35f);  // four out, none arrived
        ASSERT_GT(pool.spawnedCount(), 0);
        c.cut();
        c.restore();
        RunFor(4.0f);
        EXPECT_EQ(payout.credited, 7);
        EXPECT_EQ(pool.spawnedCount(), 0);
        for (auto& go : pool.despawned()) EXPECT_FALSE(go->activeSelf());
    }
}

}  // namespace
