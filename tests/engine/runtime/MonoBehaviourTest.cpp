/*
 * Checks timed calls on a behaviour, by registered name or by delegate: when they fire, how they
 * are cancelled and what ends them. Pooled records its calls, and the fixture gives each test a
 * new one. The names work because static initialisation ties them to methods before the tests run.
 */
#include "engine/runtime/MonoBehaviour.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/testing/EngineTest.h"

using engine::GameObject;

namespace {

class Pooled : public engine::MonoBehaviour {
public:
    std::vector<int> despawnFrames;
    void Despawn() { despawnFrames.push_back(engine::Time::frameCount()); }
    void Tick() { ++ticks; }
    int ticks = 0;
};

const bool kRegistered = [] {
    engine::MonoBehaviour::RegisterInvokable("Despawn", &Pooled::Despawn);
    engine::MonoBehaviour::RegisterInvokable("Tick", &Pooled::Tick);
    return true;
}();

class InvokeTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        pooled = GameObject::Create("Item")->AddComponent<Pooled>();
    }
    Pooled* pooled = nullptr;
};

TEST_F(InvokeTest, ByNameAfterADelayOfGameTime) {
    ASSERT_TRUE(kRegistered);
    pooled->Invoke("Despawn", 0.1f);
    EXPECT_TRUE(pooled->IsInvoking("Despawn"));
    RunFrames(10);
    // 0.1 s at 1/60 s per frame falls due in frame 6.
    EXPECT_THAT(pooled->despawnFrames, ::testing::ElementsAre(6));
    EXPECT_FALSE(pooled->IsInvoking());
}

TEST_F(InvokeTest, RepeatingUntilCancelled) {
    pooled->InvokeRepeating("Tick", 0.0f, 0.5f);
    // Stops short of 2.0 s, when a fifth call would be due.
    RunFor(1.9f);
    EXPECT_EQ(pooled->ticks, 4);  // 0, 0.5, 1.0, 1.5
    pooled->CancelInvoke("Tick");
    RunFor(1.0f);
    EXPECT_EQ(pooled->ticks, 4);
    EXPECT_THROW(pooled->InvokeRepeating("Tick", 0, 0), engine::ArgumentException);
}

TEST_F(InvokeTest, DelegatesHaveIdentityAndEndWithTheirBehaviour) {
    int calls = 0;
    engine::Delegate<void()> call = [&] { ++calls; };
    pooled->Invoke(call, 0.0f);
    // Adds 100 where the cancelled call adds 1, so the total tells which of them ran.
    pooled->Invoke([&] { calls += 100; }, 0.0f);
    EXPECT_TRUE(pooled->IsInvoking(call));
    pooled->CancelInvoke(call);
    Step();
    EXPECT_EQ(calls, 100);

    pooled->InvokeRepeating(call, 0.1f, 0.1f);
    // Destroyed before the first call is due at 0.1 s, so the total stays at 100.
    engine::Object::Destroy(pooled->gameObject());
    RunFor(1.0f);
    EXPECT_EQ(calls, 100);
}

TEST_F(InvokeTest, UnknownNameIsAnErrorAndDisabledBehavioursStillInvoke) {
    pooled->SetEnabled(false);
    // No method is registered under this name: an error is logged, nothing is thrown, and the
    // Despawn call after it still runs.
    pooled->Invoke("Vanish", 0.0f);
    pooled->Invoke("Despawn", 0.0f);
    Step();
    ExpectLog("Trying to Invoke method: ", engine::LogType::Error);
    ExpectLog("Pooled.Vanish couldn't be called.");
    EXPECT_EQ(pooled->despawnFrames.size(), 1u);
}

}  // namespace
