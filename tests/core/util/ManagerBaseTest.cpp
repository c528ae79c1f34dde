#include "core/util/ManagerBase.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"

namespace {

class SlowManager : public ManagerBase {
public:
    void Finish() { CompleteLoading(); }
};

class ManagerBaseTest : public engine::testing::EngineTest {};

// The contract dependants rely on: read the flag, else wait for the one raise.
TEST_F(ManagerBaseTest, LoadingCallbackIsRaisedOnceAfterTheFlag) {
    auto* manager = engine::GameObject::Create("Manager")->AddComponent<SlowManager>();
    std::vector<bool> flagSeen;
    manager->FinishLoading += [&] { flagSeen.push_back(manager->FinishedLoading()); };
    EXPECT_FALSE(manager->FinishedLoading());

    manager->Finish();
    int late = 0;
    manager->FinishLoading += [&] { ++late; };
    manager->Finish();  // a second path through the start-up raises nothing more

    EXPECT_EQ(flagSeen, std::vector<bool>{true});
    EXPECT_TRUE(manager->FinishedLoading());
    EXPECT_EQ(late, 0);
}

}  // namespace
