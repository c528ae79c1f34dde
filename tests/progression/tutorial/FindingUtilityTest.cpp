/*
 * Checks that the scene search returns objects in a fixed order, parents before their children,
 * and does not skip inactive ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/testing/EngineTest.h"
#include "progression/tutorial/FindingUtility.h"

namespace {

class FindingUtilityTest : public engine::testing::EngineTest {};

std::vector<std::string> Names(const std::vector<engine::GameObject*>& objects) {
    std::vector<std::string> out;
    for (auto* o : objects) out.push_back(o->name());
    return out;
}

// B is switched off but has an active child, and Second is an inactive root, so both ways of being
// hidden are covered.
TEST_F(FindingUtilityTest, ListsDepthFirstIncludingInactive) {
    using engine::GameObject;
    auto* first = GameObject::Create("First");
    auto* a = GameObject::Create("A", first->transform());
    GameObject::Create("A1", a->transform());
    auto* b = GameObject::Create("B", first->transform());
    b->SetActive(false);
    GameObject::Create("B1", b->transform());
    GameObject::Create("Second")->SetActive(false);

    EXPECT_EQ(Names(FindingUtility::FindAllSceneGameobjectsIncludingInactive()),
              (std::vector<std::string>{"First", "A", "A1", "B", "B1", "Second"}));
    // The object the search starts from is part of its own result, and a null start throws instead
    // of giving an empty list.
    EXPECT_EQ(Names(FindingUtility::FindGameobjectsInChildren(a)), (std::vector<std::string>{"A", "A1"}));
    EXPECT_THROW(FindingUtility::FindGameobjectsInChildren(nullptr), engine::ArgumentNullException);
}

}  // namespace
