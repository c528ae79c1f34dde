/*
 * Checks how Instance() answers over a singleton's life: it finds a component already in the scene
 * or creates one, holds it, replaces it once destroyed, and answers null after quit. The held
 * instance and the quit state belong to the concrete type, so PoolRegistry and SelfRegistering do
 * not affect each other. The tests count log messages as well as results, because a message shows
 * whether a search or a refusal took place.
 */
#include "core/util/Singleton.h"

#include <gtest/gtest.h>

#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/SceneManager.h"
#include "engine/testing/EngineTest.h"

namespace {

class PoolRegistry : public Singleton<PoolRegistry> {};

// Asks for its own instance while it is being created, as managers that register themselves do.
class SelfRegistering : public Singleton<SelfRegistering> {
public:
    SelfRegistering* seenInAwake = nullptr;

protected:
    // Runs inside the creation started by Instance(), so this nested call must find the half-made
    // object instead of creating a second one.
    void Awake() override { seenInAwake = Instance(); }
};

class SingletonTest : public engine::testing::EngineTest {};

constexpr const char* kQuitWarning =
    "[Singleton] Instance 'PoolRegistry' already destroyed on application quit. Won't create again - "
    "returning null.";
constexpr const char* kTwoError =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
    "scene might "
    "fix it.";

TEST_F(SingletonTest, CreatesOneInstanceKeptAcrossLoads) {
    PoolRegistry* first = PoolRegistry::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "(singleton) PoolRegistry");
    EXPECT_EQ(PoolRegistry::Instance(), first);
    // Two requests still leave one component, so the second was answered from the first.
    EXPECT_EQ(engine::FindObjectsOfType<PoolRegistry>().size(), 1u);

    engine::SceneManager::Register("Farm", 0, [] {});
    engine::SceneManager::LoadScene("Farm");
    Step();
    EXPECT_EQ(PoolRegistry::Instance(), first);
    EXPECT_TRUE(first->IsAlive());
}

TEST_F(SingletonTest, FindsTheSceneInstanceAndComplainsAboutTwo) {
    auto* a = engine::GameObject::Create("A")->AddComponent<PoolRegistry>();
    engine::GameObject::Create("B")->AddComponent<PoolRegistry>();

    // With two candidates in the scene the one created first is taken, and the extra one is
    // reported but left alive, as the count of 2 below confirms.
    EXPECT_EQ(PoolRegistry::Instance(), a);
    EXPECT_EQ(CountLog(kTwoError), 1);
    // Held now: later requests neither search nor complain.
    EXPECT_EQ(PoolRegistry::Instance(), a);
    EXPECT_EQ(CountLog(kTwoError), 1);
    EXPECT_EQ(engine::FindObjectsOfType<PoolRegistry>().size(), 2u);
}

TEST_F(SingletonTest, ADestroyedInstanceIsReplaced) {
    auto* scene = engine::GameObject::Create("Scene")->AddComponent<PoolRegistry>();
    ASSERT_EQ(PoolRegistry::Instance(), scene);
    engine::Object::Destroy(scene->gameObject());
    // The destruction is carried through by a step before the next request, so that request meets
    // a dead instance.
    Step();

    PoolRegistry* next = PoolRegistry::Instance();
    ASSERT_NE(next, nullptr);
    // The scene holds no other candidate, so the replacement is a newly created object under a
    // different name.
    EXPECT_NE(next->gameObject()->name(), "Scene");
    EXPECT_EQ(PoolRegistry::Instance(), next);
}

TEST_F(SingletonTest, AfterQuitAnswersNullAndWarnsEachTime) {
    // The type must have an instance before the quit, because that is how it hears of it.
    PoolRegistry::Instance();
    engine::Application::SimulateQuit();

    EXPECT_EQ(PoolRegistry::Instance(), nullptr);
    EXPECT_EQ(PoolRegistry::Instance(), nullptr);
    // One warning per refused request: the two calls above give two.
    EXPECT_EQ(CountLog(kQuitWarning), 2);
    // Per type: a type that never heard the quit still answers.
    EXPECT_NE(SelfRegistering::Instance(), nullptr);
}

TEST_F(SingletonTest, AnAwakeAskingForTheInstanceGetsTheOneBeingCreated) {
    SelfRegistering* made = SelfRegistering::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->seenInAwake, made);
    // A nested request that created its own object would leave two here.
    EXPECT_EQ(engine::FindObjectsOfType<SelfRegistering>().size(), 1u);
    ExpectNoErrors();
}

}  // namespace
