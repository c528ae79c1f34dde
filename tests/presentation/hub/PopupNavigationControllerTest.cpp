/*
 * Drives the hub's popup stack through a built scene and checks what pushes, pops and close-alls
 * leave behind: object activity, canvas alpha, callback order and stack count. Popups come from
 * Get, which wires their callbacks to a shared log, then go onto the stack, and Settle lets the
 * animations finish before the results are read. Checks placed before Settle look at the state
 * while an animation still runs. A derived fixture adds a window controller to the scene, so that
 * a press of the back key can be checked against both the popup stack and the windows.
 */
#include "presentation/hub/PopupNavigationController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/TimeSpan.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Ref.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/UiHelpers.h"
#include "engine/ui/RectTransform.h"
#include "presentation/windows/MenuController.h"
#include "presentation/windows/MenuSystemController.h"
#include "tests/presentation/hub/HubSceneFixture.h"

namespace {

using Corvane::CentrilizedManager::MemoryPopupType;
using engine::PlayerPrefs;

// BuildHub is left to the test bodies here, because some of them pass it a callback that adds
// cached popups while the hub is being built.
class PopupNavigationControllerTest : public HubSceneTest {
protected:
    void SetUp() override {
        HubSceneTest::SetUp();
        // The event is reached through the type, not through one stack object, so it can be
        // subscribed before a test has called BuildHub.
        Stack::OnAllPopupsClosed += [this] { ++allClosed; };
    }

    // Fetches a popup and makes its open and close callbacks write "<tag> open" / "<tag> close".
    Popup* Get(const std::string& name, const std::string& tag) {
        Popup* popup = stack->GetPopup<Popup>(name);
        // A non-fatal check, since a fatal gtest assertion needs a function returning void. A
        // missing popup therefore comes back as null to the caller.
        EXPECT_NE(popup, nullptr) << name;
        // The tag is captured by value, because the callbacks run long after this call has
        // returned.
        if (popup != nullptr)
            popup->SetOpenCloseCallbacks([this, tag] { log.push_back(tag + " open"); },
                                         [this, tag] { log.push_back(tag + " close"); });
        return popup;
    }

    // Shared by the callbacks of all popups fetched in a test, so its order shows which popup
    // opened or closed first.
    std::vector<std::string> log;
    int allClosed = 0;
};

TEST_F(PopupNavigationControllerTest, ACoveredDisposablePopupStepsAsideAndClosesOnlyWhenItLeavesTheStack) {
    BuildHub();
    Popup* a = Get("A", "A");
    EXPECT_EQ(a->memoryType, MemoryPopupType::Disposable);
    EXPECT_EQ(a->gameObject()->name(), "A(Clone)");
    EXPECT_EQ(a->transform()->parent(), stack->transform());
    stack->PushNavigationItem(a);
    EXPECT_TRUE(a->animating) << "opening";
    Settle();
    EXPECT_FALSE(a->animating);
    EXPECT_TRUE(a->canvasGroup()->interactable());
    EXPECT_EQ(Alpha(a), 1.0f);

    Popup* b = Get("B", "B");
    stack->PushNavigationItem(b);
    Settle();
    // The Refs turn false once their popup is destroyed, which lets later lines ask about it
    // without touching a dead pointer.
    engine::Ref<Popup> aRef(a), bRef(b);
    ASSERT_TRUE(aRef) << "covered, not destroyed";
    // A covered disposable popup is switched off as an object, whereas a covered cached one stays
    // active and only loses its alpha.
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(log, (std::vector<std::string>{"A open", "B open"})) << "no close callback for a covered popup";
    EXPECT_TRUE(stack->IsPopupEnabled("B(Clone)"));
    EXPECT_EQ(stack->NavigationStackCount(), 2);

    stack->PopNavigationItem();
    // Checked before Settle: A comes back while B is still playing its close animation.
    EXPECT_TRUE(a->gameObject()->activeSelf()) << "reopened at once";
    EXPECT_TRUE(a->animating);
    Settle();
    EXPECT_FALSE(bRef) << "a disposable popup is destroyed after its close animation";
    EXPECT_EQ(Alpha(a), 1.0f);
    // B has closed, but A is still on the stack, so the all-closed event must not have fired yet.
    EXPECT_EQ(allClosed, 0);

    stack->PopNavigationItem();
    Settle();
    EXPECT_FALSE(aRef);
    // A was shown twice yet "A open" appears once: coming back from under B does not run the open
    // callback again.
    EXPECT_EQ(log, (std::vector<std::string>{"A open", "B open", "B close", "A close"}));
    EXPECT_EQ(allClosed, 1);
    EXPECT_FALSE(stack->IsAnyPopupOpen());
}

TEST_F(PopupNavigationControllerTest, ACachedPopupTurnsInvisibleWhenCoveredAndReturnsToTheCache) {
    Popup* cached = nullptr;
    // The cached popup has to be added from inside BuildHub, so that the stack already knows it
    // when the build is done.
    BuildHub([&] { cached = AddCachedPopup("Settings"); });
    EXPECT_EQ(cached->memoryType, MemoryPopupType::Cached);
    EXPECT_EQ(cached->controller.get(), stack);
    EXPECT_EQ(stack->GetPopupReference<Popup>("Settings"), cached) << "left in the cache";
    Popup* taken = Get("Settings", "S");
    ASSERT_EQ(taken, cached) << "taken from the cache by name, not loaded";
    EXPECT_TRUE(cached->gameObject()->activeSelf());
    // GetPopup takes the popup out of the cache, while GetPopupReference only looks. That is why
    // the same lookup succeeded before the call and finds nothing after it.
    EXPECT_EQ(stack->GetPopupReference<Popup>("Settings"), nullptr) << "out of the cache while in use";

    stack->PushNavigationItem(cached);
    Settle();
    stack->PushNavigationItem(Get("A", "A"));
    Settle();
    EXPECT_TRUE(cached->gameObject()->activeSelf()) << "only invisible";
    EXPECT_EQ(Alpha(cached), 0.0f);
    EXPECT_FALSE(cached->canvasGroup()->interactable());

    stack->PopNavigationItem();
    Settle();
    EXPECT_EQ(Alpha(cached), 1.0f);
    stack->PopNavigationItem();
    Settle();
    EXPECT_FALSE(cached->gameObject()->activeSelf());
    EXPECT_EQ(stack->GetPopupReference<Popup>("Settings"), cached) << "back in the cache";
    EXPECT_EQ(log, (std::vector<std::string>{"S open", "A open", "A close", "S close"}));
}

// Stacks four popups of three kinds, bottom to top: cached and taken out, cached but still held by
// the cache, and two disposable ones.
TEST_F(PopupNavigationControllerTest, CloseAllEmptiesTheStackRunningEveryCloseCallbackOnce) {
    Popup* cached = nullptr;
    Popup* shared = nullptr;
    BuildHub([&] {
        cached = AddCachedPopup("Settings");
        shared = AddCachedPopup("Shared");
    });
    stack->PushNavigationItem(Get("Settings", "S"));
    Settle();
    // Pushed while the cache still holds it.
    Popup* reference = stack->GetPopupReference<Popup>("Shared");
    ASSERT_EQ(reference, shared);
    // The open callback is empty, so this popup writes to the log only when it closes.
    reference->SetOpenCloseCallbacks({}, [this] { log.push_back("Shared close"); });
    stack->PushNavigationItem(reference);
    Settle();
    Popup* a = Get("A", "A");
    stack->PushNavigationItem(a);
    Settle();
    Popup* b = Get("B", "B");
    stack->PushNavigationItem(b);
    Settle();
    engine::Ref<Popup> aRef(a), bRef(b), sharedRef(shared);
    // Drops the entries written by the openings, so that the comparison below sees nothing but
    // what CloseAll causes.
    log.clear();

    stack->CloseAll();
    EXPECT_EQ(stack->NavigationStackCount(), 0);
    EXPECT_EQ(allClosed, 1);
    // The pushes were Settings, Shared, A, B, so the callbacks run from the top down. They are
    // checked before a frame passes, which means CloseAll runs them itself.
    EXPECT_EQ(log, (std::vector<std::string>{"B close", "A close", "Shared close", "S close"}));
    // Destruction shows after one frame. A full Settle would also pass for a popup that waited for
    // its animation, so a single Step is the stricter check.
    Step();
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(bRef) << "a disposable top does not wait for its close animation";
    EXPECT_FALSE(sharedRef) << "a popup the cache also held is destroyed";
    EXPECT_EQ(stack->GetPopupReference<Popup>("Shared"), nullptr) << "and never handed out again";
    // Settings was taken out with GetPopup and so goes back to the cache, unlike Shared, which was
    // pushed through a mere reference.
    EXPECT_EQ(stack->GetPopupReference<Popup>("Settings"), cached);
    EXPECT_FALSE(cached->gameObject()->activeSelf());
    Settle();
    EXPECT_EQ(log.size(), 4u) << "nothing runs twice";

    // The stack is already empty here, and the event count has to stay at the 1 reached by the
    // first CloseAll.
    stack->CloseAllWithoutTriggeringAllClosedEvent();
    EXPECT_EQ(allClosed, 1);
}

TEST_F(PopupNavigationControllerTest, APopWhileTheTopIsAnimatingIsDropped) {
    BuildHub();
    stack->PushNavigationItem(Get("A", "A"));
    Settle();
    stack->PushNavigationItem(Get("B", "B"));
    stack->PopNavigationItem();
    // The pop came while B was opening. Had it been queued or carried out, the count would be 1.
    EXPECT_EQ(stack->NavigationStackCount(), 2) << "B is still opening";
    Settle();
    stack->PopNavigationItem();
    stack->PopNavigationItem();  // the same frame: the top is closing
    // Two pops in a row remove one popup: the first starts B closing and takes 2 down to 1, the
    // second is dropped instead of taking A as well.
    EXPECT_EQ(stack->NavigationStackCount(), 1);
}

TEST_F(PopupNavigationControllerTest, ViewingTimeAddsWholeSecondsOnTheSteadyClock) {
    BuildHub();
    struct Case {
        float seconds;
        int added;
    };
    // Fractions are cut off, not carried over: 75.4, 30.4 and 0.4 seconds add 75, 30 and 0, so the
    // stored total goes 75, 105, 105.
    const std::vector<Case> cases = {{75.4f, 75}, {30.4f, 30}, {0.4f, 0}};
    int total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // A new A is needed in each round, because Settle at the end of the last one let the
        // disposable popup be destroyed.
        Popup* a = Get("A", "A");
        stack->PushNavigationItem(a);
        // Neither the device clock nor the game clock's offsets move a view's length.
        SetDeviceClock(engine::SystemClock::Now().AddHours(5), engine::TimeSpan::Zero);
        RunFor(c.seconds);
        stack->PopNavigationItem();
        // Read before Settle, while the popup still exists. A length taken from the device clock
        // would include the five hours added above.
        EXPECT_EQ(a->timeSpent, c.added);
        total += c.added;
        // The default of -1 tells a key that was never written from a stored total of 0.
        EXPECT_EQ(PlayerPrefs::GetInt("Total_Time_Spent_Looking_A", -1), total) << "named without (Clone)";
        EXPECT_EQ(a->GetTotalTimeOpened(), total);
        Settle();
    }
}

TEST_F(PopupNavigationControllerTest, AMissingTemplateIsLoggedAndAnswersNull) {
    BuildHub();
    EXPECT_EQ(stack->GetPopup<Popup>("Nope"), nullptr);
    ExpectLog("There's no popup called Nope on resources", engine::LogType::Error);
    EXPECT_EQ(stack->GetPopup<Popup>(), nullptr) << "\"Popups/ConfirmationPopup\" does not exist";
    // Pushing null leaves the stack untouched, so the result of a failed GetPopup can be passed
    // straight on.
    stack->PushNavigationItem(nullptr);
    EXPECT_EQ(stack->NavigationStackCount(), 0);
}

// ---- the back key, with the game's window controller in the scene ----

class BackKeyTest : public PopupNavigationControllerTest {
protected:
    void SetUp() override {
        PopupNavigationControllerTest::SetUp();
        engine::GameObject* ui = engine::GameObject::Create("UI");
        // Kept inactive until the windows and their IDs are in the list, so whatever runs on
        // activation finds it complete.
        ui->SetActive(false);
        engine::ui::RectTransform::Ensure(ui);
        ui->AddComponent<TesseraFramework::MenuSystemController>();
        windows = ui->AddComponent<TesseraFramework::MenuController>();
        for (const char* id : {"QuitGame", "Shop"}) {
            engine::GameObject* go = engine::GameObject::Create(id, ui->transform());
            engine::ui::RectTransform::Ensure(go);
            go->AddComponent<engine::ui::CanvasGroup>();
            auto* window = go->AddComponent<TesseraFramework::MenuWindow>();
            window->ID = id;
            windows->menuWindows.emplace_back(window);
        }
        ui->SetActive(true);
        // Comes last, so the hub is built with the window controller already in the scene.
        BuildHub();
    }
    TesseraFramework::MenuController* windows = nullptr;
};

TEST_F(BackKeyTest, OnePressDoesOneThing) {
    struct Case {
        const char* name;
        bool popupOpen;
        bool windowShowing;
        int stackAfter;        // popups on the stack after the press
        bool shopAfter;        // the game window still showing
        bool quitWindowAfter;  // the window controller's own quit prompt
        bool appExitOnTop;     // the framework's quit prompt
    };
    const std::vector<Case> cases = {
        {"popup, no window: the stack pops", true, false, 0, false, false, false},
        {"popup over a window: the stack pops", true, true, 0, true, false, false},
        {"no popup, a window: the window controller goes back", false, true, 0, false, false, false},
        {"nothing open: the stack asks to quit", false, false, 1, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the stack and the windows are emptied first, since the previous case may have left
        // a window or the quit prompt open.
        stack->CloseAll();
        windows->MenuSystem()->CloseAll();
        Settle();
        // The window is shown before the popup is pushed, so the case with both has the popup
        // lying over the window.
        if (c.windowShowing) windows->ShowWindow("Shop", true);
        if (c.popupOpen) stack->PushNavigationItem(Get("A", "A"));
        Settle();

        PressBack();
        Step();
        Settle();
        // In the last case the count is 1 because the quit prompt is itself a popup on the stack.
        EXPECT_EQ(stack->NavigationStackCount(), c.stackAfter);
        EXPECT_EQ(windows->IsWindowShowing("Shop"), c.shopAfter);
        EXPECT_EQ(windows->IsWindowShowing("QuitGame"), c.quitWindowAfter);
        EXPECT_EQ(stack->IsPopupEnabled("AppExitPopup(Clone)"), c.appExitOnTop);
    }
}

TEST_F(BackKeyTest, TheQuitPromptCancelsOrQuits) {
    PressBack();
    Step();
    Settle();
    auto* prompt = static_cast<Popup*>(stack->GetPopupIfIsOnTop("AppExitPopup(Clone)"));
    ASSERT_NE(prompt, nullptr);
    // Taken before the click, because the prompt is gone by the time the check after Settle asks
    // about it.
    engine::Ref<Popup> promptRef(prompt);
    EXPECT_TRUE(engine::testing::ClickButton(prompt->cancelButton.get()));
    Settle();
    EXPECT_FALSE(promptRef) << "cancel pops the disposable prompt";
    EXPECT_FALSE(engine::Application::isQuitting());

    PressBack();
    Step();
    Settle();
    // Fetched anew: the first prompt was destroyed by the cancel, and this press created another.
    prompt = static_cast<Popup*>(stack->GetPopupIfIsOnTop("AppExitPopup(Clone)"));
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(engine::testing::ClickButton(prompt->acceptButton.get()));
    EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(BackKeyTest, AnActiveMenuDialogKeepsThePressFromTheStack) {
    engine::GameObject::Create("MenuDialog");
    PressBack();
    Step();
    // With nothing open, a press that reached the stack would have put the quit prompt on it and
    // made the count 1.
    EXPECT_EQ(stack->NavigationStackCount(), 0);
}

}  // namespace
