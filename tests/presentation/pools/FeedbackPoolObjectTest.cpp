/*
 * Checks that pooled effects come back by themselves when their sequence ends, and how the steps
 * and tables around the pools act when switched off or asked for an unknown name. The fixture
 * registers a pool of short effects under one key. A test spawns from it, plays the sequence and
 * lets simulated time run, and the component on the effect hands it back to the pool of its key.
 */
#include "presentation/pools/FeedbackPoolObject.h"

#include <gtest/gtest.h>

#include "engine/anim/Feedback.h"
#include "engine/anim/FeedbackPlayer.h"
#include "engine/base/Exceptions.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "presentation/audio/AudioController.h"
#include "presentation/pools/AudioFeedback.h"
#include "presentation/pools/FeedbacksKeys.h"
#include "presentation/pools/GameobjectFeedbacksRef.h"
#include "presentation/pools/PoolFeedbacks.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/pools/PoolSpawnFeedback.h"

namespace {

// A puff: one step of 0.3 s, returned to "Plow_Feedback" when it ends.
void BuildPuff(engine::GameObject& go) {
    auto* player = go.AddComponent<engine::anim::FeedbackPlayer>();
    player->AddFeedback<engine::anim::Feedback>()->duration = 0.3f;
    // Must be the key SetUp registers the pool under, since this is where the object returns to.
    go.AddComponent<FeedbackPoolObject>()->poolKey = FeedbacksKeys::PlowFeedbackKey;
}

class FeedbackPoolObjectTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Two are made up front; the reuse test needs its third spawn to go past that number.
        PoolManager::Instance()->CreateTemplatePool(engine::Template{"Puff", &BuildPuff}, 2,
                                                    FeedbacksKeys::PlowFeedbackKey);
    }
    TemplatePool& Puffs() { return PoolManager::Instance()->Pools[FeedbacksKeys::PlowFeedbackKey]; }

    // As the farm plows a cell: spawn at the place, play the spawned object's sequence.
    engine::GameObject* Plow(engine::Vector3 at) {
        // The return hangs on the end of a sequence, so the spawn is followed at once by a play.
        engine::GameObject* puff = Puffs().Spawn(at, engine::Quaternion::identity);
        puff->GetComponent<engine::anim::FeedbackPlayer>()->PlayFeedbacks(at);
        return puff;
    }
};

// Starts at 0, 0.1 and 0.2 s with a length of 0.3 s put the ends at 0.3, 0.4 and 0.5 s. The check
// at 0.35 s falls between the first two, which leaves 0.05 s on either side for the frame step.
TEST_F(FeedbackPoolObjectTest, EachPuffReturnsWhenItsOwnSequenceEndsAndIsReused) {
    engine::GameObject* first = Plow({0, 0, 0});
    RunFor(0.1f);
    engine::GameObject* second = Plow({1, 0, 0});
    RunFor(0.1f);
    engine::GameObject* third = Plow({2, 0, 0});  // beyond the two made up front
    EXPECT_EQ(Puffs().spawnedCount(), 3);

    RunFor(0.15f);  // 0.35 s after the first
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(Puffs().spawnedCount(), 2);

    // Replayed at 0.35 s, it ends at 0.65 s; running on to 0.75 s sees all three back.
    EXPECT_EQ(Plow({3, 0, 0}), first);  // the first free one, played again
    RunFor(0.4f);
    EXPECT_EQ(Puffs().spawnedCount(), 0);
    // They came back in the order second, third, first, at 0.4, 0.5 and 0.65 s, so the next spawn
    // is expected to take second, the one free the longest.
    for (engine::GameObject* puff : {first, second, third}) EXPECT_FALSE(puff->activeSelf());

    // The single subscription serves every later use: a third run still returns it once.
    EXPECT_EQ(Plow({4, 0, 0}), second);
    RunFor(0.4f);
    EXPECT_EQ(Puffs().spawnedCount(), 0);
    // Three, although there were five plays: the last two reused objects, and none was put back
    // twice.
    EXPECT_EQ(Puffs().despawnedCount(), 3);
    ExpectNoErrors();
}

TEST_F(FeedbackPoolObjectTest, ASpawnStepSpawnsAtItsTargetOnlyWhenActive) {
    engine::GameObject* tractor = engine::GameObject::Create("Tractor");
    engine::GameObject* cell = engine::GameObject::Create("Cell");
    cell->transform()->SetPosition({5, 2, 0});
    auto* player = tractor->AddComponent<engine::anim::FeedbackPlayer>();
    auto* spawn = player->AddFeedback<PoolSpawnFeedback>();
    spawn->poolKey = FeedbacksKeys::PlowFeedbackKey;
    spawn->targetPosition = cell->transform();
    // Same pool but switched off: had this step run too, the count below would be 2.
    auto* idle = player->AddFeedback<PoolSpawnFeedback>();
    idle->poolKey = FeedbacksKeys::PlowFeedbackKey;
    idle->active = false;

    player->PlayFeedbacks();
    RunFrames(1);
    // front() needs at least one spawned object, so the test stops here if there is none.
    ASSERT_EQ(Puffs().spawnedCount(), 1);
    engine::GameObject* puff = Puffs().spawned().front().get();
    EXPECT_EQ(puff->transform()->position(), (engine::Vector3{5, 2, 0}));
}

TEST_F(FeedbackPoolObjectTest, AnInactiveSoundStepNeverLooksTheControllerUp) {
    // The controller exists before the steps play, so an empty reference afterwards means the step
    // did not look, not that there was nothing to find.
    engine::GameObject::Create("Audio")->AddComponent<TesseraFramework::AudioController>();
    engine::GameObject* go = engine::GameObject::Create("Effect");
    auto* player = go->AddComponent<engine::anim::FeedbackPlayer>();
    auto* quiet = player->AddFeedback<AudioFeedback>();
    quiet->audioKeyToPlay = "Plow";
    quiet->active = false;
    auto* loud = player->AddFeedback<AudioFeedback>();
    loud->audioKeyToPlay = "Plow";
    player->PlayFeedbacks();
    RunFrames(2);
    EXPECT_FALSE(quiet->audioController);
    EXPECT_EQ(loud->audioController.get(), TesseraFramework::AudioController::instance());
}

// The two kinds of table treat a miss differently: Feedback throws, while GetFeedback logs an
// error and returns null, so callers of the second have to check the result.
TEST_F(FeedbackPoolObjectTest, SequenceTablesFindByNameAndReportMisses) {
    engine::GameObject* area = engine::GameObject::Create("AreaEffect");
    auto* unlocking = area->AddComponent<engine::anim::FeedbackPlayer>();
    auto* end = area->AddComponent<engine::anim::FeedbackPlayer>();
    auto* refs = area->AddComponent<GameobjectFeedbacksRef>();
    refs->feedbackReferences = {{"UnlockingFeedback", unlocking}, {"EndUnlockingFeedback", end}};
    EXPECT_EQ(refs->Feedback("EndUnlockingFeedback"), end);
    EXPECT_THROW(refs->Feedback("Missing"), engine::KeyNotFoundException);

    auto* dup = engine::GameObject::Create("Dup")->AddComponent<GameobjectFeedbacksRef>();
    // A repeated name is accepted while the list is filled; the failure comes when the dictionary
    // is asked for.
    dup->feedbackReferences = {{"A", unlocking}, {"A", end}};
    EXPECT_THROW(dup->FeedbacksDictionary(), engine::ArgumentException);

    engine::GameObject* holder = engine::GameObject::Create("Feedbacks");
    auto* table = holder->AddComponent<PoolFeedbacks>();
    table->pooledFeedbacks = {{"Coins", unlocking}};
    RunFrames(1);  // built when it starts
    EXPECT_EQ(table->GetFeedback("Coins"), unlocking);
    EXPECT_EQ(table->GetFeedback("Gems"), nullptr);
    // The message ends with the name of the object that holds the table, which tells several
    // tables apart.
    ExpectLog("Cant find a feedback with id: Gems. Gameobject error: Feedbacks");
}

}  // namespace
