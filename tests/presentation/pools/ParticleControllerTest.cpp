/*
 * Flies sprites across a canvas to a target and checks the results from outside. Spawning calls go
 * to one controller, RunFor moves game time on, and the outcome is read from the canvas children
 * (images built so far), their active flags (images in flight) and currencyPool (images back from
 * a flight and ready for another). Callbacks append words to a shared log, so their order can be
 * compared as one list. Timing matters throughout: a flight at normal pace takes about half a
 * second, and the waits are chosen around that.
 */
#include "presentation/pools/ParticleController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/base/Random.h"
#include "engine/base/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Template.h"
#include "engine/runtime/Time.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "presentation/pools/CurvedAnimation.h"

namespace {

using Corvane::Particles::CurvedAnimation;
using Corvane::Particles::ParticleController;
using engine::Vector3;
using Target = ParticleController::eParticleTarget;

// A controller whose images live on a canvas under the "Hud" object, with coin and gem
// targets; each image is a picture on a canvas of its own, as the currency template is.
class ParticleControllerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hud = engine::GameObject::Create("Hud");
        engine::GameObject* canvasObject = engine::GameObject::Create("ParticleCanvas", hud->transform());
        canvasObject->AddComponent<engine::ui::Canvas>();
        canvasRect = engine::ui::RectTransform::Ensure(canvasObject);

        coins = engine::GameObject::Create("CoinsCounter")->transform();
        coins->SetPosition({900, 1800, 0});
        gems = engine::GameObject::Create("GemsCounter")->transform();
        gems->SetPosition({200, 1800, 0});

        controller = engine::GameObject::Create("ParticleController")->AddComponent<ParticleController>();
        // The builder sets up an image from nothing, so the components the tests read later, the
        // CurvedAnimation above all, have to be added here.
        controller->template_ = engine::Template("CoinParticle", [](engine::GameObject& root) {
            engine::ui::RectTransform::Ensure(&root);
            root.AddComponent<engine::ui::Image>();
            root.AddComponent<engine::ui::Canvas>()->SetOverrideSorting(true);
            root.AddComponent<CurvedAnimation>();
        });
        controller->CanvasRect = canvasRect;
        // There are just two entries, so Target::iapStoreCoins falls past the end; the
        // out-of-range test depends on that.
        controller->ParticleTargets = {coins, gems};
        sprite = engine::Sprite::Placeholder("Coin");
    }

    // The word is captured by value because the callback runs long after the argument is gone. It
    // also holds the fixture pointer, so it must not run once the test is over.
    ParticleController::Action Record(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    // Idle images stay under the canvas and are counted too. A count that does not grow therefore
    // means an image was reused.
    int Images() const { return canvasRect->childCount(); }
    int Flying() const {
        int n = 0;
        for (engine::Transform* child : canvasRect->children())
            n += child->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    // Counts hidden children as well. There must be a child at i, since the result is dereferenced
    // at once.
    CurvedAnimation* Image(int i) const {
        return canvasRect->GetChild(i)->gameObject()->GetComponent<CurvedAnimation>();
    }

    engine::GameObject* hud = nullptr;
    engine::ui::RectTransform* canvasRect = nullptr;
    engine::Transform* coins = nullptr;
    engine::Transform* gems = nullptr;
    ParticleController* controller = nullptr;
    std::shared_ptr<engine::Sprite> sprite;
    std::vector<std::string> log;
};

// For n images the bunch makes n spawn calls, n - 1 interval calls and one end call. With n = 3
// the spawns come at about 0, 0.05 and 0.1 s, well before the first arrival at about 0.5 s, so the
// three spawn words precede the arrival words.
TEST_F(ParticleControllerTest, ABunchRunsTheIntervalCallbackForEachImageButTheLast) {
    controller->SpawnBunch(3, {540, 300, 0}, sprite, Target::coins, 0.05f, Record("end"), Record("interval"),
                           Record("spawn"));
    // The first image leaves inside the call itself, before any time has passed.
    EXPECT_EQ(log, std::vector<std::string>{"spawn"});
    EXPECT_EQ(Flying(), 1);
    EXPECT_EQ(Image(0)->mRenderer()->sprite(), sprite);

    RunFor(2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"spawn", "spawn", "spawn", "interval", "interval", "end"}));
    EXPECT_EQ(Images(), 3);
    EXPECT_EQ(Flying(), 0);
    EXPECT_EQ(controller->currencyPool.size(), 3u);
    ExpectNoErrors();
}

// With one image the first is also the last, so it makes the end call and no interval call. Zero
// and negative counts make no calls and build nothing.
TEST_F(ParticleControllerTest, BunchesOfOneOrNone) {
    struct Case {
        int steps;
        std::vector<std::string> log;
        int images;
    } cases[] = {
        {1, {"spawn", "end"}, 1},
        {0, {}, 1},  // the image of the case before stays
        {-3, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        // The cases share one log and one controller. The log is cleared here, but the images
        // carry over, which is why the later cases still expect one.
        log.clear();
        controller->SpawnBunch(c.steps, {540, 300, 0}, sprite, gems->transform(), 0.0f, Record("end"),
                               Record("interval"), Record("spawn"));
        RunFor(1.0f);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(Images(), c.images);
    }
}

// The same seed is set twice, so the q drawn here equals the first number the flight draws when it
// spawns. A further draw between the second seeding and the spawn would break the match.
TEST_F(ParticleControllerTest, AFlightBendsTowardsATargetReadAtSpawnAndStopsJustShortOfIt) {
    engine::Random::InitState(42);
    const float q = engine::Random::Range(-1000.0f, 1000.0f);
    engine::Random::InitState(42);

    const Vector3 start{540, 300, 0};
    // Copied before the counter is moved below, as the expected curve must end at the old
    // position.
    const Vector3 target = coins->position();
    Vector3 landed;
    bool ended = false;
    controller->SpawnParticle(start, sprite, Target::coins, [&] {
        // Read inside the end callback, when the image still stands where its last placement left
        // it.
        landed = Image(0)->transform()->localPosition();
        ended = true;
    });
    coins->SetPosition({0, 0, 0});  // too late: the flight keeps the point it was given

    // The two waits bracket the end of the flight: not yet at 0.45 s, over by 0.55 s.
    RunFor(0.45f);
    EXPECT_FALSE(ended);
    RunFor(0.1f);
    ASSERT_TRUE(ended);

    // The 25th and last placement is at t = 0.96.
    float t = 0.0f;
    // The first placement is at t = 0, so the 25th comes after 24 additions of 0.04.
    for (int i = 0; i < 24; ++i) t += 0.04f;
    const Vector3 s = canvasRect->InverseTransformPoint(start);
    const Vector3 e = canvasRect->InverseTransformPoint(target);
    const float u = 1.0f - t;
    // A quadratic curve through start, bend point and target. At t = 0.96 the weights are 0.0016,
    // 0.0768 and 0.9216. The bend point is the start moved by -q in x alone, so q is absent from
    // the y line.
    EXPECT_NEAR(landed.x, u * u * s.x + 2 * u * t * (s.x - q) + t * t * e.x, 0.01f);
    EXPECT_NEAR(landed.y, u * u * s.y + 2 * u * t * s.y + t * t * e.y, 0.01f);
    // The start and bend point still weigh 0.0784 together, so about 8% of the height between
    // start and target is left when the flight stops.
    EXPECT_GT((landed - e).magnitude(), 1.0f);

    RunFor(0.1f);
    EXPECT_EQ(Flying(), 0);
    EXPECT_EQ(controller->currencyPool.size(), 1u);
}

TEST_F(ParticleControllerTest, AFlightEndsAfterThreeSecondsOfGameTimeWhateverItsPace) {
    // Puts an idle image in the pool ahead of the spawn, so that its speed can be changed before
    // the flight takes it.
    controller->CreateNewObject();
    ASSERT_FALSE(controller->currencyPool.empty());
    controller->currencyPool.front()->speed = 0.001f;  // a thousand physics steps
    // A negative value means not ended yet, as game time does not go below zero.
    float endedAt = -1.0f;
    const float spawnedAt = engine::Time::time();
    controller->SpawnParticle({540, 300, 0}, sprite, coins, [&] { endedAt = engine::Time::time(); });

    // At 2.9 s the flight must still be running and by 3.2 s it must be over. At this pace the
    // curve has covered only a small part of its way, so the time limit is what ends it.
    RunFor(2.9f);
    EXPECT_LT(endedAt, 0.0f);
    RunFor(0.3f);
    ASSERT_GT(endedAt, 0.0f);
    EXPECT_NEAR(endedAt - spawnedAt, 3.0f, 0.05f);
}

TEST_F(ParticleControllerTest, TenImagesInABunchAreReusedByTheNextBunch) {
    controller->SpawnBunch(10, {540, 300, 0}, sprite, Target::coins, 0.05f);
    // A narrow window: the tenth image leaves at about 0.45 s and the first has not yet been put
    // away, so ten are active at once.
    RunFor(0.5f);
    EXPECT_EQ(Images(), 10);
    EXPECT_EQ(Flying(), 10);
    RunFor(1.0f);
    EXPECT_EQ(Flying(), 0);

    // The next bunch takes the front of the pool and launches its first image before returning, so
    // this image must be active straight after the call.
    CurvedAnimation* firstBack = controller->currencyPool.front().get();
    controller->SpawnBunch(10, {540, 300, 0}, sprite, Target::gems, 0.05f);
    EXPECT_TRUE(firstBack->gameObject()->activeSelf());
    RunFor(1.5f);
    EXPECT_EQ(Images(), 10);
    EXPECT_EQ(controller->currencyPool.size(), 10u);
}

// The delays still run while the parent is hidden, but no image is built, so nothing arrives and
// neither interval nor end is called.
TEST_F(ParticleControllerTest, WhileTheCanvasParentIsHiddenIndexBunchesOnlyRunTheirSpawnCallbacks) {
    hud->SetActive(false);
    controller->SpawnBunch(3, {540, 300, 0}, sprite, Target::coins, 0.05f, Record("end"), Record("interval"),
                           Record("spawn"));
    controller->TrySpawnBunchOnLayer(2, {540, 300, 0}, sprite, Target::gems, 0.05f, Record("end"),
                                     Record("interval"), Record("layer spawn"), true, "UI");
    EXPECT_EQ(log, (std::vector<std::string>{"spawn", "layer spawn"}));
    RunFor(1.0f);
    // The bunches of three and two advance side by side: one spawn each at once, one each after
    // 0.05 s, then the third of the longer bunch.
    EXPECT_EQ(log, (std::vector<std::string>{"spawn", "layer spawn", "spawn", "layer spawn", "spawn"}));
    EXPECT_EQ(Images(), 0);
}

// Interrupting hides the image and raises AnimationReset once, but drops the end handlers. Since
// the image does not return to the pool, a later spawn cannot pick it up.
TEST_F(ParticleControllerTest, AnInterruptedImageSkipsItsEndCallAndIsNotTakenBack) {
    controller->SpawnParticle({540, 300, 0}, sprite, coins, Record("end"));
    CurvedAnimation* image = Image(0);
    int resets = 0;
    image->AnimationReset += [&](CurvedAnimation*) { ++resets; };
    RunFor(0.2f);

    image->Interrupt();
    EXPECT_FALSE(image->gameObject()->activeSelf());
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(image->AnimationEnd.HasHandlers());
    RunFor(1.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(controller->currencyPool.empty());

    // Idle already: nothing happens.
    image->Interrupt();
    EXPECT_EQ(resets, 1);

    // The next image is a new one.
    controller->SpawnParticle({540, 300, 0}, sprite, coins, Record("end"));
    EXPECT_EQ(Images(), 2);
    RunFor(1.0f);
    EXPECT_EQ(log, std::vector<std::string>{"end"});
    ASSERT_EQ(controller->currencyPool.size(), 1u);
    // Two images now exist but only the one that finished its flight is pooled.
    EXPECT_NE(controller->currencyPool.front().get(), image);
}

TEST_F(ParticleControllerTest, LayerBunchesPutImagesOnTheCustomLayerOnlyWhenAsked) {
    controller->TrySpawnBunchOnLayer(1, {540, 300, 0}, sprite, Target::coins, 0.0f, {}, {}, {}, false, "UI");
    EXPECT_EQ(Image(0)->canvas->sortingLayerName(), "Default");
    // The image has to be back in the pool before the second call, otherwise a second one would be
    // built and Image(0) would not show the layer change.
    RunFor(1.0f);
    controller->TrySpawnBunchOnLayer(1, {540, 300, 0}, sprite, gems, 0.0f, {}, {}, {}, true, "UI");
    EXPECT_EQ(Image(0)->canvas->sortingLayerName(), "UI");
    EXPECT_EQ(Images(), 1);
}

TEST_F(ParticleControllerTest, AnIndexOutsideTheTargetsIsAProgrammingError) {
    // The index is checked before an image is made, so the failed call leaves the canvas empty.
    EXPECT_THROW(controller->SpawnParticle({0, 0, 0}, sprite, Target::iapStoreCoins),
                 engine::IndexOutOfRangeException);
    EXPECT_EQ(Images(), 0);
}

TEST_F(ParticleControllerTest, AWorldObjectMapsToTheCanvasPointUnderIt) {
    engine::Transform* tree = engine::GameObject::Create("Tree")->transform();
    tree->SetPosition({1, 2, 0});
    EXPECT_EQ(controller->transformWorldToCanvas(tree), Vector3(0, 0, 0));  // no main camera

    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    // The tag makes this the main camera, which the mapping looks up by itself.
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    const Vector3 screen = camera->WorldToScreenPoint(tree->position());
    // x and y come from the screen point, while z is the canvas's own and not the depth from the
    // camera.
    EXPECT_EQ(controller->transformWorldToCanvas(tree),
              Vector3(screen.x, screen.y, canvasRect->position().z));
}

}  // namespace
