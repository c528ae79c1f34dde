/*
 * Checks how a transform combines its own local values with those of its parent, and what
 * reparenting does to position, sibling order, active state and the lists of changed transforms.
 * The tests build small hierarchies with GameObject::Create, move parts of them and read the
 * results back, comparing floats within a tolerance. Change tracking keeps a list per reader, so
 * that test empties both lists first and then checks that reading one leaves the other as it was.
 */
#include "engine/runtime/Transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "tests/engine/runtime/Recorder.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

class TransformTest : public engine::testing::EngineTest {};

// Rotations by 90 degrees leave small rounding errors, so components are compared within 1e-4
// instead of exactly.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(TransformTest, WorldValuesComposeThroughTheHierarchyAndBack) {
    auto* parent = GameObject::Create("P")->transform();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    parent->SetLocalScale({2, 2, 1});
    auto* child = GameObject::Create("C", parent)->transform();
    child->SetLocalPosition({1, 0, 0});
    // The parent's scale applies first, then its rotation, then its position: (1,0,0) becomes
    // (2,0,0), turns to (0,2,0) and lands on (10,2,0).
    ExpectNear(child->position(), {10, 2, 0});
    ExpectNear(parent->InverseTransformPoint(child->position()), {1, 0, 0});
    child->SetPosition({0, 0, 0});
    ExpectNear(child->position(), {0, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 1});
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalValues) {
    auto* a = GameObject::Create("A")->transform();
    a->SetLocalPosition({5, 5, 0});
    a->SetLocalScale({2, 2, 2});
    auto* c = GameObject::Create("C")->transform();
    c->SetLocalPosition({7, 5, 0});
    // By default the world position is kept and the local one recomputed: (7 - 5) / 2 = 1 on x and
    // (5 - 5) / 2 = 0 on y.
    c->SetParent(a);
    ExpectNear(c->position(), {7, 5, 0});
    ExpectNear(c->localPosition(), {1, 0, 0});
    c->SetParent(nullptr, false);
    ExpectNear(c->position(), {1, 0, 0});
    EXPECT_EQ(c->gameObject()->scene(), a->gameObject()->scene());
}

TEST_F(TransformTest, ParentingIntoOwnHierarchyIsRefusedAndSiblingsKeepOrder) {
    auto* root = GameObject::Create("Root")->transform();
    auto* a = GameObject::Create("A", root)->transform();
    auto* b = GameObject::Create("B", root)->transform();
    auto* c = GameObject::Create("C", root)->transform();
    // A is a child of Root, so this would close a loop. The call changes nothing and logs an
    // error.
    root->SetParent(a);
    EXPECT_EQ(root->parent(), nullptr);
    ExpectLog("inside its own hierarchy", engine::LogType::Error);
    c->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(b->GetSiblingIndex(), 2);
    // An index past the end is clamped to the last place, so C, A, B becomes C, B, A.
    a->SetSiblingIndex(99);
    EXPECT_EQ(root->GetChild(2), a);
    EXPECT_THROW(root->GetChild(3), engine::IndexOutOfRangeException);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
    auto* off = GameObject::Create("Off");
    off->SetActive(false);
    auto* go = GameObject::Create("R");
    go->AddComponent<runtime_test::Recorder>();
    // Drops the hooks recorded while the component was added, leaving those caused by the two
    // steps below.
    runtime_test::HookLog().clear();
    go->transform()->SetParent(off->transform());
    off->SetActive(true);
    EXPECT_THAT(runtime_test::HookLog(), ::testing::ElementsAre("R.OnDisable", "R.OnEnable"));
}

TEST_F(TransformTest, ChangedTransformsAreHandedOutOnceToEachReaderAndDestroyedOnesAsNull) {
    using Reader = engine::Transform::ChangeReader;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    std::vector<engine::Transform*> changed;
    engine::Transform::TakeChanged(changed, Reader::Drawing);  // whatever creation queued
    engine::Transform::TakeChanged(changed, Reader::Physics);

    a->transform()->SetPosition({1, 0, 0});
    a->transform()->SetLocalScale({2, 2, 2});
    b->transform()->SetParent(c->transform());
    c->transform()->SetLocalRotation(Quaternion::Euler({0, 0, 30}));
    engine::DestroyImmediate(c);  // takes b with it
    engine::Transform::TakeChanged(changed, Reader::Drawing);
    // One entry per object, in the order of first change: a changed twice but appears once, and
    // the destroyed b and c leave null instead of dangling pointers.
    EXPECT_THAT(changed, ::testing::ElementsAre(a->transform(), nullptr, nullptr));

    engine::Transform::TakeChanged(changed, Reader::Drawing);
    EXPECT_TRUE(changed.empty());
    a->transform()->SetLocalPosition({0, 0, 0});
    engine::Transform::TakeChanged(changed, Reader::Drawing);
    EXPECT_THAT(changed, ::testing::ElementsAre(a->transform()));

    // The other reader's list is its own: it still holds every change since it last looked.
    engine::Transform::TakeChanged(changed, Reader::Physics);
    EXPECT_THAT(changed, ::testing::ElementsAre(a->transform(), nullptr, nullptr));
    engine::Transform::TakeChanged(changed, Reader::Physics);
    EXPECT_TRUE(changed.empty());
}

}  // namespace
