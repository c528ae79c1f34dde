/*
 * Exercises look-ups through the object hierarchy, deferred and immediate destruction, weak
 * references and delegates, templates and the swap of a transform. The tests build small trees of
 * objects, act on them and check the result through Find, the look-up functions or a Ref. A plain
 * Destroy needs a Step before its effect can be seen, while DestroyImmediate and Instantiate take
 * effect within the call.
 */
#include "engine/runtime/GameObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Event.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Time.h"
#include "engine/testing/EngineTest.h"
#include "tests/engine/runtime/Recorder.h"

using engine::GameObject;
using engine::Object;
using engine::Ref;
using engine::Template;
using runtime_test::HookLog;
using runtime_test::Recorder;

namespace {

// Not derived from any engine type, so finding a Crop through it means that a look-up can cross
// over to an unrelated base class.
struct ISellable {
    virtual ~ISellable() = default;
    virtual int Price() const = 0;
};
class Crop : public engine::MonoBehaviour, public ISellable {
public:
    int price = 5;
    int Price() const override { return price; }
    void Ripen() { ++ripened; }
    int ripened = 0;
};
// Derives from Crop so that look-ups for Crop must find subclasses too, while look-ups for Tree
// must pass over a plain Crop.
class Tree : public Crop {};

class GameObjectTest : public engine::testing::EngineTest {};

TEST_F(GameObjectTest, LookUpsOnTheObjectItsChildrenAndItsParents) {
    auto* farm = GameObject::Create("Farm");
    auto* plot = GameObject::Create("Plot", farm->transform());
    auto* hidden = GameObject::Create("Hidden", plot->transform());
    auto* crop = plot->AddComponent<Crop>();
    auto* tree = hidden->AddComponent<Tree>();
    // Farm holds Plot with a Crop, and Plot holds Hidden with a Tree. With Hidden off, look-ups
    // skip the Tree unless they are passed true.
    hidden->SetActive(false);

    EXPECT_EQ(plot->GetComponent<Crop>(), crop);
    EXPECT_EQ(plot->GetComponent<ISellable>(), crop);  // interfaces work, as the game uses them
    EXPECT_EQ(plot->GetComponent<Tree>(), nullptr);
    EXPECT_EQ(farm->GetComponentInChildren<Tree>(), nullptr);
    EXPECT_EQ(farm->GetComponentInChildren<Tree>(true), tree);
    EXPECT_THAT(farm->GetComponentsInChildren<Crop>(true), ::testing::ElementsAre(crop, tree));
    EXPECT_EQ(hidden->GetComponentInParent<Crop>(), crop);  // skips itself: it is inactive
    EXPECT_EQ(hidden->GetComponentInParent<Crop>(true), tree);
    EXPECT_EQ(plot->transform()->GetComponentInParent<engine::Transform>(), plot->transform());

    EXPECT_EQ(GameObject::Find("Plot"), plot);
    EXPECT_EQ(GameObject::Find("Farm/Plot"), plot);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<Tree>(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<Tree>(true), tree);
    EXPECT_THAT(engine::FindObjectsOfType<Crop>(), ::testing::ElementsAre(crop));
    EXPECT_THAT(engine::FindObjectsOfType<Crop>(true), ::testing::ElementsAre(crop, tree));
}

TEST_F(GameObjectTest, DestroyIsDeferredIdempotentAndRefsNoticeIt) {
    auto* go = GameObject::Create("Doomed");
    auto* crop = go->AddComponent<Crop>();
    Ref<GameObject> ref = go;
    Ref<Crop> cropRef = crop;
    Object::Destroy(go);
    // A second request for the same object must not tear it down twice.
    Object::Destroy(go);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    EXPECT_TRUE(go->IsDestroyRequested());
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    // The component went with its object, so its own Ref reads as null too, and using it throws
    // instead of touching freed memory.
    EXPECT_EQ(cropRef, nullptr);
    EXPECT_THROW(cropRef->Price(), engine::NullReferenceException);
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
}

TEST_F(GameObjectTest, DelayedDestroyWaitsForGameTime) {
    Ref<GameObject> ref = GameObject::Create("Later");
    Object::Destroy(ref.get(), 0.5f);
    // 27 frames reach 0.45 s, short of the 0.5 s delay; the next 6 bring the total to 0.55 s and
    // pass it.
    RunFor(0.45f);
    EXPECT_TRUE(ref);
    RunFor(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(GameObjectTest, DestroyImmediateRunsHooksAtOnceAndDestroyingAComponentLeavesTheObject) {
    auto* go = GameObject::Create("Now");
    go->AddComponent<Recorder>();
    auto* crop = go->AddComponent<Crop>();
    Object::Destroy(crop);
    Step();
    EXPECT_EQ(go->GetComponent<Crop>(), nullptr);
    EXPECT_NE(GameObject::Find("Now"), nullptr);
    // Drops what the recorder logged at its creation and in its first frame, leaving just what
    // DestroyImmediate causes.
    HookLog().clear();
    Object::DestroyImmediate(go);
    EXPECT_THAT(HookLog(), ::testing::ElementsAre("Now.OnDisable", "Now.OnDestroy"));
    EXPECT_EQ(GameObject::Find("Now"), nullptr);
    Object::Destroy(nullptr);  // null is ignored
}

// A hook of the dying object may save a child by moving it out (it lives on, active) or give
// it a new one (that goes with it).
class Evacuate : public engine::MonoBehaviour {
public:
    GameObject* saved = nullptr;
    void OnDestroy() override {
        // Both calls change the parent's children in the middle of its destruction: this one takes
        // a child out, the next adds one.
        saved->transform()->SetParent(nullptr);
        GameObject::Create("Late", transform());
    }
};

TEST_F(GameObjectTest, ChildrenMovedOutByADestroyHookLiveOnAndThoseAddedGoWithIt) {
    auto* barn = GameObject::Create("Barn");
    for (int i = 0; i < 3; ++i) GameObject::Create("Stall", barn->transform());
    auto* cow = GameObject::Create("Cow", barn->transform());
    cow->AddComponent<Crop>();
    barn->AddComponent<Evacuate>()->saved = cow;
    Step();
    Object::DestroyImmediate(barn);
    EXPECT_EQ(GameObject::Find("Barn"), nullptr);
    EXPECT_EQ(GameObject::Find("Stall"), nullptr);
    EXPECT_EQ(GameObject::Find("Late"), nullptr);
    ASSERT_EQ(GameObject::Find("Cow"), cow);
    EXPECT_TRUE(cow->activeInHierarchy());
    // The cow must still be known to the type look-ups, not merely alive, once its old parent is
    // gone.
    EXPECT_EQ(engine::FindObjectOfType<Crop>(), cow->GetComponent<Crop>());
    Object::DestroyImmediate(cow);
    EXPECT_EQ(GameObject::Find("Cow"), nullptr);
}

TEST_F(GameObjectTest, DelegateBoundToADestroyedObjectIsSkipped) {
    auto* crop = GameObject::Create("Crop")->AddComponent<Crop>();
    int lambdaCalls = 0;
    engine::Event<void()> ripen;
    ripen += engine::Delegate<void()>::Bind<&Crop::Ripen>(crop);
    // A lambda has no object of its own, so crop is named as the owner whose life decides whether
    // it may run.
    ripen += engine::Delegate<void()>::Bind(crop, [&] { ++lambdaCalls; });
    ripen.Invoke();
    EXPECT_EQ(crop->ripened, 1);
    Object::DestroyImmediate(crop->gameObject());
    ripen.Invoke();  // would touch freed memory if the delegates were not weak
    // The crop and its ripened count are gone, so the lambda's count is compared: 1 before the
    // destroy and still 1 after.
    EXPECT_EQ(lambdaCalls, 1);
}

TEST_F(GameObjectTest, InstantiateBuildsFreshCopiesOfTemplatesAndOfLiveCopies) {
    int builds = 0;
    Template popup("Popup", [&builds](GameObject& root) {
        ++builds;
        root.AddComponent<Crop>()->price = 9;
        GameObject::Create("Button", root.transform());
    });
    auto* parent = GameObject::Create("Canvas");
    GameObject* a = Object::Instantiate(popup, parent->transform());
    EXPECT_EQ(a->name(), "Popup(Clone)");
    EXPECT_EQ(a->transform()->parent(), parent->transform());
    EXPECT_NE(a->transform()->Find("Button"), nullptr);

    a->GetComponent<Crop>()->price = 1;  // live state is not what a copy copies
    a->transform()->SetLocalPosition({3, 4, 0});
    // Copying through a component copies its whole object and returns the matching component of
    // the copy. The builder runs again, which gives price 9 and not the live 1, while the local
    // position (3, 4, 0) is taken from the source.
    Crop* b = Object::Instantiate(a->GetComponent<Crop>());
    EXPECT_EQ(b->gameObject()->name(), "Popup(Clone)(Clone)");
    EXPECT_EQ(b->price, 9);
    EXPECT_EQ(b->transform()->localPosition(), (engine::Vector3{3, 4, 0}));
    EXPECT_EQ(builds, 2);

    // An object made by Create has no template to build from again, and an empty Template has no
    // builder.
    EXPECT_THROW(Object::Instantiate(GameObject::Create("Plain")), engine::ArgumentException);
    EXPECT_THROW(Object::Instantiate(Template()), engine::ArgumentException);

    // Adds a child before failing, so there is a partly built tree to clean up. The builder's
    // exception still reaches the caller.
    Template broken("Broken", [](GameObject& root) {
        GameObject::Create("Half", root.transform());
        throw std::runtime_error("builder failed");
    });
    EXPECT_THROW(Object::Instantiate(broken), std::runtime_error);
    EXPECT_EQ(GameObject::Find("Half"), nullptr);  // nothing half built is left behind
    for (GameObject* go : GameObject::AllObjects(true)) EXPECT_NE(go->name(), "Broken");
}

TEST_F(GameObjectTest, AddingARectTransformLikeTypeReplacesTheTransformInPlace) {
    struct Rect : engine::Transform {};
    auto* parent = GameObject::Create("Parent");
    auto* go = GameObject::Create("Panel", parent->transform());
    auto* child = GameObject::Create("Label", go->transform());
    go->transform()->SetLocalPosition({1, 2, 3});
    // The object keeps a single transform: the new one takes over parent, place among siblings,
    // children and local position. Fetch the transform again after such a call, since a pointer
    // taken earlier refers to the replaced one.
    auto* rect = go->AddComponent<Rect>();
    EXPECT_EQ(go->transform(), rect);
    EXPECT_EQ(rect->parent(), parent->transform());
    EXPECT_EQ(parent->transform()->GetChild(0), rect);
    EXPECT_EQ(child->transform()->parent(), rect);
    EXPECT_EQ(rect->localPosition(), (engine::Vector3{1, 2, 3}));
}

}  // namespace
