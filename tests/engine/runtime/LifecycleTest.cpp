/*
 * Pins down the order of lifecycle hooks and scene events with a table of scenarios. Recorders,
 * scene handlers and marks append to the shared hook log while a row runs, and one parameterised
 * test compares that log with the row's exact list. The lists hold Update and LateUpdate at most
 * once for a recorder, so later frames of a running one add no entries.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/testing/EngineTest.h"
#include "tests/engine/runtime/Recorder.h"

using engine::GameObject;
using engine::LoadSceneMode;
using engine::SceneManager;
using runtime_test::HookLog;
using runtime_test::Mark;
using runtime_test::Recorder;

namespace {

// One row of the table. The name becomes part of the test's name, so it has to be unique and made
// of letters, digits or underscores, as GoogleTest demands.
struct OrderCase {
    const char* name;
    std::function<void()> scenario;
    std::vector<std::string> expected;
};

void Frame() { engine::Engine::Step(1.0f / 60.0f); }

// Writes scene events into the same log as the hooks, so a row shows where they fall among them.
// Call it before the frame that performs the load.
void LogSceneEvents() {
    SceneManager::sceneLoaded += [](engine::Scene s, LoadSceneMode m) {
        HookLog().push_back("sceneLoaded " + s.name() +
                            (m == LoadSceneMode::Single ? " Single" : " Additive"));
    };
    SceneManager::sceneUnloaded += [](engine::Scene s) { HookLog().push_back("sceneUnloaded " + s.name()); };
}

void RegisterLevel() {
    SceneManager::Register("Level", 1, [] {
        auto* s = GameObject::Create("S")->AddComponent<Recorder>();
        // Set after AddComponent has returned, yet the rows expect it in Awake[scene]: the hooks
        // of a scene's objects wait until its builder is done.
        s->wired = "scene";
    });
}

const OrderCase kCases[] = {
    {"AddedToActiveObject",
     [] {
         // Awake and OnEnable run inside AddComponent, ahead of the mark; Start waits for the
         // first frame.
         GameObject::Create("A")->AddComponent<Recorder>();
         Mark("frame");
         Frame();
     },
     {"A.Awake", "A.OnEnable", "-- frame", "A.Start", "A.Update", "A.LateUpdate"}},

    {"AddedToInactiveObjectWakesAtActivation",
     [] {
         auto* go = GameObject::Create("A");
         go->SetActive(false);
         go->AddComponent<Recorder>();
         // This frame logs nothing: an inactive object holds back even Awake until
         // SetActive(true).
         Frame();
         Mark("activate");
         go->SetActive(true);
         Frame();
     },
     {"-- activate", "A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}},

    {"DisabledBehaviourWakesButDoesNotEnable",
     [] {
         auto* go = GameObject::Create("A");
         go->SetActive(false);
         // Awake needs just an active object; OnEnable and Start also need the behaviour to be
         // enabled.
         go->AddComponent<Recorder>()->SetEnabled(false);
         go->SetActive(true);
         Frame();
         Mark("enable");
         go->GetComponent<Recorder>()->SetEnabled(true);
         Frame();
     },
     {"A.Awake", "-- enable", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}},

    {"DeactivateGoesDownTheHierarchy",
     [] {
         auto* parent = GameObject::Create("P");
         parent->AddComponent<Recorder>();
         GameObject::Create("C", parent->transform())->AddComponent<Recorder>();
         Frame();
         HookLog().clear();
         // The call names only the parent, but the child's hooks run as well, after the parent's,
         // both on the way off and on the way back.
         parent->SetActive(false);
         Frame();
         Mark("reactivate");
         parent->SetActive(true);
         Frame();
     },
     {"P.OnDisable", "C.OnDisable", "-- reactivate", "P.OnEnable", "C.OnEnable"}},

    {"DisableThenEnableDoesNotStartAgain",
     [] {
         auto* r = GameObject::Create("A")->AddComponent<Recorder>();
         Frame();
         HookLog().clear();
         // If the switch were noticed only at the next frame, off and on would cancel out. Both
         // hooks are expected, and no second Start.
         r->SetEnabled(false);
         r->SetEnabled(true);
         Frame();
     },
     {"A.OnDisable", "A.OnEnable"}},

    {"DestroyDuringUpdateRunsAtTheEndOfTheFrame",
     [] {
         auto* r = GameObject::Create("A")->AddComponent<Recorder>();
         r->onHook = [](Recorder& self, const std::string& hook) {
             // The object lives through the rest of this frame, so LateUpdate still runs, but it
             // is gone by the time Frame returns.
             if (hook == "Update") engine::Destroy(self.gameObject());
         };
         Frame();
         Mark(GameObject::Find("A") == nullptr ? "gone" : "still there");
     },
     {"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy",
      "-- gone"}},

    {"DestroyParentDisablesAllThenDestroysAll",
     [] {
         auto* parent = GameObject::Create("P");
         parent->AddComponent<Recorder>();
         auto* child = GameObject::Create("C", parent->transform());
         child->AddComponent<Recorder>();
         GameObject::Create("D", child->transform())->AddComponent<Recorder>();
         Frame();
         HookLog().clear();
         // Disabling and destroying are two passes over the tree: P, C and D are all disabled
         // before P is destroyed.
         engine::Destroy(parent);
         Mark("requested");
         Frame();
     },
     {"-- requested", "P.OnDisable", "C.OnDisable", "D.OnDisable", "P.OnDestroy", "C.OnDestroy",
      "D.OnDestroy"}},

    {"InstantiateWiresTheWholeCopyBeforeAwake",
     [] {
         engine::Template tpl("T", [](GameObject& root) {
             // The hooks are held back until the builder has finished, so Awake already sees
             // wired. Then the root gets Awake and OnEnable together, before the child gets
             // either.
             root.AddComponent<Recorder>()->wired = "root";
             GameObject::Create("Child", root.transform())->AddComponent<Recorder>()->wired = "child";
         });
         engine::Object::Instantiate(tpl);
         Mark("frame");
         Frame();
     },
     {"T(Clone).Awake[root]", "T(Clone).OnEnable", "Child.Awake[child]", "Child.OnEnable", "-- frame",
      "T(Clone).Start", "Child.Start", "T(Clone).Update", "Child.Update", "T(Clone).LateUpdate",
      "Child.LateUpdate"}},

    {"AHookSwitchingTheCopyOffStopsItsWake",
     [] {
         engine::Template tpl("T", [](GameObject& root) {
             root.AddComponent<Recorder>()->onHook = [](Recorder& self, const std::string& hook) {
                 // The first recorder turns the object off from within its own OnEnable. Its
                 // OnDisable follows, and neither the second recorder nor the child gets Awake, so
                 // no entry with [second] appears.
                 if (hook == "OnEnable") self.gameObject()->SetActive(false);
             };
             root.AddComponent<Recorder>()->wired = "second";
             GameObject::Create("Child", root.transform())->AddComponent<Recorder>();
         });
         engine::Object::Instantiate(tpl);
         Mark("frame");
         Frame();
     },
     {"T(Clone).Awake", "T(Clone).OnEnable", "T(Clone).OnDisable", "-- frame"}},

    {"SingleLoadReplacesTheSceneAndKeepsObjectsMarkedToStay",
     [] {
         RegisterLevel();
         LogSceneEvents();
         GameObject::Create("Old")->AddComponent<Recorder>();
         auto* kept = GameObject::Create("Kept");
         kept->AddComponent<Recorder>();
         engine::DontDestroyOnLoad(kept);
         Frame();
         HookLog().clear();
         // Only requests the load; the next frame performs it. Old objects are destroyed and the
         // unload is reported before the new scene wakes and is reported, and S starts one frame
         // later. Kept logs nothing, being neither destroyed nor woken again.
         SceneManager::LoadScene("Level");
         Mark("requested");
         Frame();
         Mark("next frame");
         Frame();
     },
     {"-- requested", "Old.OnDisable", "Old.OnDestroy", "sceneUnloaded Untitled", "S.Awake[scene]",
      "S.OnEnable", "sceneLoaded Level Single", "-- next frame", "S.Start", "S.Update", "S.LateUpdate"}},

    {"AdditiveLoadLeavesTheCurrentScene",
     [] {
         RegisterLevel();
         LogSceneEvents();
         GameObject::Create("Old")->AddComponent<Recorder>();
         Frame();
         HookLog().clear();
         SceneManager::LoadScene("Level", LoadSceneMode::Additive);
         // This frame performs the load and wakes S; the second one brings Start and the updates.
         // Old stays, so no OnDisable and no sceneUnloaded appear.
         Frame();
         Frame();
     },
     {"S.Awake[scene]", "S.OnEnable", "sceneLoaded Level Additive", "S.Start", "S.Update", "S.LateUpdate"}},
};

class LifecycleOrder : public engine::testing::EngineTest, public ::testing::WithParamInterface<OrderCase> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::SetFixedDeltaTime(100.0f);  // no fixed steps: the table is about the other hooks
    }
};

TEST_P(LifecycleOrder, HooksRunInTheEnginesOrder) {
    GetParam().scenario();
    EXPECT_THAT(HookLog(), ::testing::ElementsAreArray(GetParam().expected));
    // An exception from a behaviour's Update is logged and not thrown, so the order alone could
    // match while something failed.
    ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(Cases, LifecycleOrder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
