/*
 * Checks the menu system: windows kept in a history stack, their timed show and hide transitions,
 * and pooled popups shown one by one from a queue. The controller finds windows by ID and popups
 * by pool name, and the system controller holds the history, the current popup and the input gate.
 * Requests change the history at once, while finish events arrive when the transition ends, so the
 * tests run time forward between the two. Windows must be registered before the root object is
 * woken.
 */
#include "presentation/windows/MenuController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/input/Input.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "presentation/pools/PoolManager.h"
#include "scenes/InterfaceBuilders.h"

using namespace TesseraFramework;
using engine::GameObject;

namespace {

class MenuControllerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InterfaceBuilders::RegisterTemplates();
        root = GameObject::Create("UI");
        root->SetActive(false);  // wired first, woken once complete, as a scene build does
        root->AddComponent<engine::ui::RectTransform>();
        system = root->AddComponent<MenuSystemController>();
        controller = root->AddComponent<MenuController>();
    }

    // Builds a window under the root and registers it. Call it before Wake, so that the controller
    // wakes with its full list.
    MenuWindow* AddWindow(const std::string& id, UITransitionType own = UITransitionType::Default) {
        GameObject* go = GameObject::Create(id, root->transform());
        go->AddComponent<engine::ui::RectTransform>();
        go->AddComponent<engine::ui::CanvasGroup>();
        auto* w = go->AddComponent<MenuWindow>();
        w->ID = id;
        w->myDefaultAnimation = own;
        controller->menuWindows.emplace_back(w);
        return w;
    }

    void Wake() { root->SetActive(true); }

    // Unscaled seconds from now until the condition holds.
    float TimeUntil(const std::function<bool()>& done, float max = 5.0f) {
        const float start = engine::Time::unscaledTime();
        // On a timeout this records a failure but still returns the time spent, so the caller's
        // own comparison fails as well. Unscaled time keeps the result meaningful when the time
        // scale is 0.
        EXPECT_TRUE(RunUntil(done, max));
        return engine::Time::unscaledTime() - start;
    }

    GameObject* root = nullptr;
    MenuSystemController* system = nullptr;
    MenuController* controller = nullptr;
};

// One transition with its expected durations when the caller passes -1 and leaves the times to the
// system: 0.3 s to show and 0.1 s to hide.
struct TransitionCase {
    UITransitionType type;
    float show;  // seconds to the show-finished event
    float hide;  // seconds to the hide-finished event after GoBack(-1)
};

TEST_F(MenuControllerTest, EachTransitionTakesItsTimeOnUnscaledTime) {
    // The overlay adds steps of its own on top of the base times, giving 0.51 s to show and 0.17 s
    // to hide.
    const std::vector<TransitionCase> cases = {
        {UITransitionType::ScaleChange, 0.3f, 0.1f},
        {UITransitionType::FromHiddenPosition, 0.3f, 0.1f},
        {UITransitionType::OverlayScreen, 0.3f + 0.21f, 0.1f + 0.07f},
        {UITransitionType::Instant, 0.0f, 0.0f},
    };
    std::vector<MenuWindow*> windows;
    // Each type gets its own window, so event handlers and end positions from one case cannot leak
    // into the next.
    for (const auto& c : cases)
        windows.push_back(AddWindow("W" + std::to_string(static_cast<int>(c.type)), c.type));
    Wake();
    engine::Time::SetTimeScale(0.0f);  // the game is paused; windows still move
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(cases[i].type));
        MenuWindow* w = windows[i];
        int shown = 0, hidden = 0;
        w->OnFinishShowingEvent += [&] { ++shown; };
        w->OnFinishHidingEvent += [&] { ++hidden; };
        controller->ShowWindow(w->ID, true, -1, -1);
        EXPECT_NEAR(TimeUntil([&] { return shown == 1; }), cases[i].show, 0.05f);
        EXPECT_EQ(w->Target()->localScale().x, 1.0f);
        EXPECT_TRUE(w->CanvasGroup()->interactable());
        controller->GoBack(-1);
        EXPECT_NEAR(TimeUntil([&] { return hidden == 1; }), cases[i].hide, 0.05f);
        // A slide ends at the hidden position, while the other transitions end with the window
        // scaled to 0.
        if (cases[i].type == UITransitionType::FromHiddenPosition) {
            EXPECT_NEAR(w->Target()->localPosition().y, w->windowHiddenPosition().y, 1e-3f);  // slid away
        } else {
            EXPECT_EQ(w->Target()->localScale().x, 0.0f);
        }
        // Counted again after the hide, to catch a show-finished event raised twice or late.
        EXPECT_EQ(shown, 1);
    }
}

// A window hidden during its show, or shown again during its hide, ends as the last request
// asked: the earlier transition's overlay steps are dropped, so the show-finished event never
// comes after the hide-finished one and a reopened window is never left invisible.
TEST_F(MenuControllerTest, TheLastOfOverlappingShowsAndHidesWins) {
    MenuWindow* w = AddWindow("Overlay", UITransitionType::OverlayScreen);
    Wake();
    std::vector<std::string> events;
    w->OnFinishShowingEvent += [&] { events.push_back("shown"); };
    w->OnFinishHidingEvent += [&] { events.push_back("hidden"); };

    w->Show(0.3f, UITransitionType::OverlayScreen, 0.0f, {});
    // The overlay show needs 0.51 s, so at 0.1 s it is still running when the hide arrives.
    RunFor(0.1f);
    w->Hide(0.1f, UITransitionType::OverlayScreen, {});
    // Far longer than either transition, so a leftover step of the dropped show would have had
    // time to fire.
    RunFor(2.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"hidden"}));
    EXPECT_EQ(w->Target()->localScale().x, 0.0f);

    events.clear();
    w->Show(0.3f, UITransitionType::OverlayScreen, 0.0f, {});
    // Past the 0.51 s of the full show, so this time the hide starts from a finished window.
    RunFor(0.6f);
    ASSERT_EQ(events, (std::vector<std::string>{"shown"}));
    w->Hide(0.3f, UITransitionType::OverlayScreen, {});
    RunFor(0.1f);
    w->Show(0.1f, UITransitionType::OverlayScreen, 0.0f, {});
    RunFor(2.0f);
    // The second entry comes from the reopening. The interrupted hide adds no "hidden", and the
    // window ends at full scale.
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "shown"}));
    EXPECT_EQ(w->Target()->localScale().x, 1.0f);
}

TEST_F(MenuControllerTest, DefaultTakesTheSystemDefaultAndNoneNeverFinishes) {
    MenuWindow* plain = AddWindow("Plain");
    MenuWindow* still = AddWindow("Still", UITransitionType::None);
    Wake();
    int plainShown = 0, stillShown = 0;
    plain->OnFinishShowingEvent += [&] { ++plainShown; };
    still->OnFinishShowingEvent += [&] { ++stillShown; };
    controller->ShowWindow("Plain", false, -1, -1);  // own Default -> ScaleChange
    EXPECT_NEAR(TimeUntil([&] { return plainShown == 1; }), 0.3f, 0.05f);
    controller->ShowWindow("Still", false, -1, -1);  // own None: nothing moves
    RunFor(1.0f);
    // With None the finish event does not come, so code that waits for it would wait forever; the
    // window also keeps its scale of 0.
    EXPECT_EQ(stillShown, 0);
    EXPECT_EQ(still->Target()->localScale().x, 0.0f);
}

TEST_F(MenuControllerTest, HistoryBackCloseAllAndEventsInOrder) {
    MenuWindow* a = AddWindow("A");
    MenuWindow* b = AddWindow("B");
    AddWindow("C");
    Wake();
    std::vector<std::string> events;
    controller->OnStartShowWindow += [&] { events.push_back("startShow"); };
    controller->OnFinishShowWindow += [&] { events.push_back("finishShow"); };
    controller->OnStartHideWindow += [&] {
        // Records whether B is still in the history at the moment the event is raised, which shows
        // that an entry is removed before its start-hide event.
        events.push_back(std::string("startHide:") + (controller->IsWindowShowing("B") ? "B in" : "B out"));
    };
    controller->OnFinishHideWindow += [&] { events.push_back("finishHide"); };
    controller->OnUpdateActivedWindows += [&] { events.push_back("update"); };

    controller->ShowWindow("A", true);
    controller->ShowWindow("B", false);
    RunFor(0.5f);
    // Each ShowWindow call raises its start and update events before it returns; both finish
    // events follow once the transitions have run.
    EXPECT_THAT(events, ::testing::ElementsAre("startShow", "update", "startShow", "update", "finishShow",
                                               "finishShow"));
    EXPECT_TRUE(controller->IsWindowShowing("A"));  // under B, still in the history
    EXPECT_EQ(controller->GetCurrentWindow(), b);

    // The top again only pulses; the history is unchanged.
    EXPECT_EQ(controller->ShowWindow("B", false), nullptr);
    // A null return marks that nothing new was shown, and B is not pushed a second time.
    EXPECT_EQ(system->windowsHistory.size(), 2u);

    // A window lower in the history moves to the top rather than being listed twice.
    controller->ShowWindow("A", false);
    ASSERT_EQ(system->windowsHistory.size(), 2u);
    EXPECT_EQ(system->windowsHistory.back().get(), a);
    RunFor(0.5f);

    events.clear();
    controller->GoBack(-1);
    // The history was B, A, so the first step back hides A while B stays listed. The second hides
    // B, which has already left the history when the event fires.
    EXPECT_THAT(events, ::testing::ElementsAre("startHide:B in"));
    controller->GoBack(-1);
    EXPECT_THAT(events, ::testing::ElementsAre("startHide:B in", "startHide:B out"));
    RunFor(0.3f);
    EXPECT_FALSE(controller->IsAnyWindowShowing());
    controller->GoBack(-1);  // empty history: nothing

    controller->ShowWindow("A", false);
    controller->ShowWindow("B", false);
    controller->ShowWindow("C", true);  // closes both, then shows C
    // Only C is left: passing true empties the history of A and B before C is pushed.
    EXPECT_EQ(system->windowsHistory.size(), 1u);
    EXPECT_FALSE(controller->IsWindowShowing("A"));
}

TEST_F(MenuControllerTest, InputGateFollowsTheLastShow) {
    AddWindow("A");
    Wake();
    RunFor(0.5f);
    EXPECT_TRUE(system->CanHandleInput());
    controller->ShowWindow("A", false);
    // The gate closes in the same call that shows the window, before any frame runs, so a quick
    // second tap is refused.
    EXPECT_FALSE(system->CanHandleInput());
    // Slightly longer than the 0.3 s show, after which input is accepted again.
    RunFor(0.35f);
    EXPECT_TRUE(system->CanHandleInput());
}

TEST_F(MenuControllerTest, UnknownIdsAndDuplicatesAreUncaughtErrors) {
    AddWindow("A");
    Wake();
    EXPECT_THROW(controller->ShowWindow("Nope", true), engine::KeyNotFoundException);
    EXPECT_THROW(controller->ShowPopup("NoSuchPool", true), engine::KeyNotFoundException);
    // The system controller answers a null window with a log and a null result, unlike the lookups
    // by ID or pool name above, which throw.
    EXPECT_EQ(system->ShowWindow(nullptr, UITransitionType::ScaleChange, false, -1), nullptr);
    ExpectLog("Cant show a null window");
}

TEST_F(MenuControllerTest, BackKeyClosesTheTopOrAsksToQuitOncePerPress) {
    AddWindow("QuitGame");
    AddWindow("A");
    Wake();
    controller->ShowWindow("A", true);
    RunFor(0.4f);
    // The press is fed first and read during the next Step. With A on top it closes A, and
    // consuming the key keeps other readers from acting on it too.
    engine::input::Input::FeedKeyPress(engine::input::KeyCode::Escape);
    Step();
    EXPECT_FALSE(controller->IsAnyWindowShowing());
    EXPECT_TRUE(engine::input::Input::IsKeyConsumed(engine::input::KeyCode::Escape));
    RunFor(0.2f);
    // The history is empty now, so the same key opens QuitGame; a third press finds that window on
    // top and closes it.
    engine::input::Input::FeedKeyPress(engine::input::KeyCode::Escape);
    Step();
    EXPECT_TRUE(controller->IsWindowShowing("QuitGame"));
    RunFor(0.4f);
    engine::input::Input::FeedKeyPress(engine::input::KeyCode::Escape);
    Step();
    EXPECT_FALSE(controller->IsWindowShowing("QuitGame"));
}

// Adds a popup canvas and a pool of test popups. The canvas is assigned before Wake, so the
// controller has it from the start.
class PopupQueueTest : public MenuControllerTest {
protected:
    void SetUp() override {
        MenuControllerTest::SetUp();
        canvas = GameObject::Create("Popups");
        canvas->AddComponent<engine::ui::RectTransform>();
        controller->popupsCanvas = canvas->AddComponent<engine::ui::Canvas>();
        Wake();
        engine::Template popup("TestPopup", [](GameObject& go) {
            go.AddComponent<engine::ui::RectTransform>();
            go.AddComponent<engine::ui::CanvasGroup>();
            go.AddComponent<MenuPopup>()->myDefaultAnimation = UITransitionType::ScaleChange;
        });
        PoolManager::Instance()->CreateTemplatePool(popup, 0, "TestPopup");
    }
    GameObject* canvas = nullptr;
};

TEST_F(PopupQueueTest, ThreeQueuedPopupsShowOneAtATimeAndGoBackToTheirPool) {
    TemplatePool& pool = PoolManager::Instance()->Pools["TestPopup"];
    std::vector<MenuPopup*> popups;
    // All three copies leave the pool straight away, although only one is shown at a time; the
    // others wait inactive.
    for (int i = 0; i < 3; ++i) popups.push_back(controller->ShowPopup("TestPopup", true));
    EXPECT_EQ(pool.spawnedCount(), 3);
    EXPECT_EQ(popups[0]->gameObject()->transform()->parent(), canvas->transform());

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        int shown = 0;
        popups[i]->OnFinishShowingEvent += [&] { ++shown; };
        // 0.7 s wait before the show, then its 0.3 s transition.
        const float t = TimeUntil([&] { return shown == 1; });
        // The tolerance also covers the part of a later popup's wait that has already run during
        // the 0.15 s after the previous hide.
        EXPECT_NEAR(t, 1.0f, 0.06f);
        EXPECT_EQ(system->CurrentPopup.get(), popups[i]);
        for (int j = i + 1; j < 3; ++j) EXPECT_FALSE(popups[j]->gameObject()->activeSelf());
        controller->HidePopup(popups[i]);
        RunFor(0.15f);
        EXPECT_FALSE(popups[i]->gameObject()->activeSelf());
        // One copy goes back per round, so the count falls from 3 to 2, 1 and 0.
        EXPECT_EQ(pool.spawnedCount(), 2 - i);
    }
    EXPECT_EQ(system->CurrentPopup.get(), nullptr);
    // The next spawn reuses a returned copy.
    controller->GetPopupByID("TestPopup");
    // Three copies had come back and one was lent out again, which leaves 2; building a new copy
    // would have left 3.
    EXPECT_EQ(pool.despawnedCount(), 2);
}

// Hiding a popup that still waits in the queue takes it out of the queue and back to its pool: it
// is never shown later while the pool hands it out again.
TEST_F(PopupQueueTest, HidingAQueuedPopupReturnsItAndItIsNeverShown) {
    TemplatePool& pool = PoolManager::Instance()->Pools["TestPopup"];
    MenuPopup* first = controller->ShowPopup("TestPopup", true);
    MenuPopup* waiting = controller->ShowPopup("TestPopup", true);
    int shown = 0;
    waiting->OnStartShowingEvent += [&] { ++shown; };
    controller->HidePopup(waiting);
    // The waiting popup goes back during the call itself, with no transition to run because it was
    // never shown.
    EXPECT_EQ(pool.spawnedCount(), 1);
    EXPECT_EQ(pool.despawnedCount(), 1);
    TimeUntil([&] { return system->CurrentPopup.get() == first; });
    controller->HidePopup(first);
    // Well beyond the 1 s that a queued popup needs to appear, so a forgotten queue entry would
    // show itself here.
    RunFor(3.0f);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(system->CurrentPopup.get(), nullptr);
    EXPECT_EQ(pool.spawnedCount(), 0);
}

}  // namespace
