/*
 * Clicks the interface buttons and checks what they do to windows and popups, and how windows
 * affect their listeners and the camera behind them. The fixture builds an inactive root with the
 * two menu controllers and a popup pool; a test adds what it needs, sets the fields and only then
 * activates the root. Buttons are clicked by calling OnButtonClick() directly, and results are
 * read from the controller's current window, the window history, the popup queue and the pool's
 * spawned count. Transitions take time, so RunFor() lets them end before a check that depends on
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/BackButton.h"
#include "presentation/windows/ClosePopup.h"
#include "presentation/windows/CoveredCameraByUI.h"
#include "presentation/windows/MenuButton.h"
#include "presentation/windows/MenuController.h"
#include "presentation/windows/MenuSystemController.h"
#include "presentation/windows/PopupButton.h"
#include "presentation/windows/WindowImpBase.h"

using namespace TesseraFramework;
using engine::GameObject;

namespace {

// The interface canvas with its controller, windows under it, and a pool of popups that carry
// a close button; woken by the test once wired, as a scene build does.
class WindowButtonsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::Create("UI");
        root->SetActive(false);
        root->AddComponent<engine::ui::RectTransform>();
        system = root->AddComponent<MenuSystemController>();
        controller = root->AddComponent<MenuController>();
        engine::Template popup("ClosablePopup", [](GameObject& go) {
            go.AddComponent<engine::ui::RectTransform>();
            go.AddComponent<engine::ui::CanvasGroup>();
            // The popup's own default transition differs from the one PopupButton asks for, so a
            // queued request shows which of the two was used.
            go.AddComponent<MenuPopup>()->myDefaultAnimation = UITransitionType::ScaleChange;
            go.AddComponent<ClosePopup>();
        });
        // The pool's name is the ID that PopupButton and ShowPopup() are given, so they have to
        // agree.
        PoolManager::Instance()->CreateTemplatePool(popup, 0, "ClosablePopup");
    }

    MenuWindow* AddWindow(const std::string& id, bool fullscreen = false) {
        GameObject* go = GameObject::Create(id, root->transform());
        go->AddComponent<engine::ui::RectTransform>();
        go->AddComponent<engine::ui::CanvasGroup>();
        auto* w = go->AddComponent<MenuWindow>();
        w->ID = id;
        w->IsFullscreenWindow = fullscreen;
        // Windows are entered in the controller's list by hand while the root is still inactive,
        // so the list is complete when the controller wakes.
        controller->menuWindows.emplace_back(w);
        return w;
    }

    template <class T>
    T* AddButton() {
        // Under the inactive root the button does not wake yet, which leaves time to set its
        // fields.
        return GameObject::Create("Button", root->transform())->AddComponent<T>();
    }

    GameObject* root = nullptr;
    MenuSystemController* system = nullptr;
    MenuController* controller = nullptr;
};

TEST_F(WindowButtonsTest, AClickRaisesGlobalThenHandlesThenRaisesItsOwn) {
    AddWindow("Inventory");
    auto* back = AddButton<BackButton>();
    auto* open = AddButton<MenuButton>();
    open->windowID = "Inventory";
    root->SetActive(true);
    controller->ShowWindow("Inventory", true);

    std::vector<std::string> seen;
    // Each handler notes whether the window is open at the moment it runs, which turns the order
    // of events into readable text.
    UIButton::OnButtonClickGlobalEvent +=
        [&] { seen.push_back(controller->IsWindowShowing("Inventory") ? "global:open" : "global:closed"); };
    back->OnButtonClickEvent +=
        [&] { seen.push_back(controller->IsWindowShowing("Inventory") ? "own:open" : "own:closed"); };
    back->OnButtonClick();
    // The global event still finds the window open; the button's own event comes after the click
    // has closed it.
    EXPECT_EQ(seen, (std::vector<std::string>{"global:open", "own:closed"}));

    open->OnButtonClick();  // every UIButton raises the global event, and only its own
    ASSERT_EQ(seen.size(), 3u);
    // The window was closed when the global event ran and is open once the click returns, so
    // MenuButton too acts after the global event.
    EXPECT_EQ(seen.back(), "global:closed");
    EXPECT_TRUE(controller->IsWindowShowing("Inventory"));
}

TEST_F(WindowButtonsTest, AMenuButtonReadsItsIdAtEveryClickOrShowsItsSetWindow) {
    MenuWindow* inventory = AddWindow("Inventory");
    MenuWindow* storage = AddWindow("Storage");
    MenuWindow* profile = AddWindow("Profile");
    auto* byId = AddButton<MenuButton>();
    byId->windowID = "Inventory";
    byId->windowReference = profile;  // overwritten by the look-up
    // This button uses windowReference as it is, without an ID, and leaves the inventory open
    // beneath the storage window.
    auto* direct = AddButton<MenuButton>();
    direct->referenceType = MenuReferenceType::DirectReference;
    direct->windowReference = storage;
    direct->hideOtherWindows = false;
    root->SetActive(true);

    byId->OnButtonClick();
    EXPECT_EQ(controller->GetCurrentWindow(), inventory);
    EXPECT_EQ(byId->windowReference.get(), inventory);
    direct->OnButtonClick();  // over the inventory
    EXPECT_EQ(controller->GetCurrentWindow(), storage);
    EXPECT_TRUE(controller->IsWindowShowing("Inventory"));

    // The ID is changed after a first click has already resolved another one, so a window kept
    // from that click would be caught here.
    byId->windowID = "Profile";
    byId->OnButtonClick();  // hides the others by default
    // Inventory and Storage leave the history, which ends with Profile alone.
    EXPECT_EQ(system->windowsHistory.size(), 1u);
    EXPECT_EQ(controller->GetCurrentWindow(), profile);

    // An unknown ID ends in an exception rather than in a click that does nothing.
    byId->windowID = "Nowhere";
    EXPECT_THROW(byId->OnButtonClick(), engine::KeyNotFoundException);
}

TEST_F(WindowButtonsTest, PopupButtonClicksQueueNewCopiesThatShowOneAfterAnother) {
    auto* button = AddButton<PopupButton>();
    button->popupID = "ClosablePopup";
    root->SetActive(true);
    button->OnButtonClick();
    button->OnButtonClick();
    TemplatePool& pool = PoolManager::Instance()->Pools["ClosablePopup"];
    // Both copies are taken from the pool at click time, although the second has to wait its turn.
    ASSERT_EQ(pool.spawnedCount(), 2);
    ASSERT_EQ(system->popupsQueue.size(), 2u);
    EXPECT_EQ(system->popupsQueue.front().showTransitionType, UITransitionType::FromHiddenPosition);
    MenuPopup* first = system->popupsQueue[0].popup.get();
    MenuPopup* second = system->popupsQueue[1].popup.get();
    EXPECT_NE(first, second);

    // The wait and the slide take 1 s together, so at 1.1 s the first popup is up while the second
    // is still inactive.
    RunFor(1.1f);  // 0.7 s wait and 0.3 s slide
    EXPECT_EQ(system->CurrentPopup.get(), first);
    EXPECT_FALSE(second->gameObject()->activeSelf());
    controller->HidePopup(first);
    // Hiding the first makes room, and 0.2 s is enough for the second to become current.
    RunFor(0.2f);
    EXPECT_EQ(system->CurrentPopup.get(), second);
}

TEST_F(WindowButtonsTest, AClosePopupIgnoresEarlyClicksAndCanCloseItselfOnGameTime) {
    root->SetActive(true);
    // Clicks at 0.5 s and 1.1 s lie on either side of the delay. Self-closing is tried at 1.8 s
    // and 2.1 s, around its 2 s limit, and the paused case runs 5 s of frames that add no game
    // time.
    struct Case {
        const char* name;
        bool hasCloseTime;
        float timeScale;
        float wait;  // seconds of frames before the click
        bool click;
        bool closed;  // closing by itself or by the click
    };
    const Case cases[] = {
        {"early click", false, 1.0f, 0.5f, true, false},
        {"click after the delay", false, 1.0f, 1.1f, true, true},
        {"no close time", false, 1.0f, 3.0f, false, false},
        {"closes itself past 2 s", true, 1.0f, 2.1f, false, true},
        {"not before 2 s", true, 1.0f, 1.8f, false, false},
        {"paused game", true, 0.0f, 5.0f, false, false},
    };
    TemplatePool& pool = PoolManager::Instance()->Pools["ClosablePopup"];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Time::SetTimeScale(1.0f);
        MenuPopup* popup = controller->ShowPopup("ClosablePopup", false);
        auto* close = popup->GetComponent<ClosePopup>();
        EXPECT_FLOAT_EQ(close->elapsedTime, 0.0f);  // a reused copy starts its own timer
        close->HasCloseTime = c.hasCloseTime;
        // The case's scale applies from here until after the check; the popup was requested at
        // normal speed.
        engine::Time::SetTimeScale(c.timeScale);
        RunFor(c.wait);
        if (c.click) close->OnButtonClick();
        EXPECT_EQ(close->closing, c.closed);
        if (!c.closed) controller->HidePopup(popup);  // the test tidies up
        // Game time runs again before the hide is played, so a paused case also returns its popup
        // and the next case starts with none spawned.
        engine::Time::SetTimeScale(1.0f);
        RunFor(0.2f);  // the 0.1 s hide, then back in the pool
        EXPECT_FALSE(popup->gameObject()->activeSelf());
        EXPECT_EQ(pool.spawnedCount(), 0);
    }
}

// Records the window events it hears, as a window's own behaviour would.
class RecordingImp : public WindowImpBase {
public:
    std::vector<std::string> heard;
    // Each override adds one entry, so a missing, repeated or misplaced event changes the list.
    void OnStartShowAnimation() override { heard.push_back("start show"); }
    void OnFinishShowAnimation() override { heard.push_back("finish show"); }
    void OnStartHideAnimation() override { heard.push_back("start hide"); }
    void OnFinishHideAnimation() override { heard.push_back("finish hide"); }
};

TEST_F(WindowButtonsTest, AWindowImpFollowsItsWindowsTransitions) {
    MenuWindow* w = AddWindow("Dialog");
    // Added to the same object as the MenuWindow, which is where it finds its menuWindow on
    // waking.
    auto* imp = w->gameObject()->AddComponent<RecordingImp>();
    root->SetActive(true);
    EXPECT_EQ(imp->menuWindow.get(), w);
    controller->ShowWindow("Dialog", true);
    // The show is given 0.4 s and the hide below 0.2 s, so each finish event is recorded before
    // the test moves on.
    RunFor(0.4f);
    controller->GoBack();
    RunFor(0.2f);
    EXPECT_EQ(imp->heard,
              (std::vector<std::string>{"start show", "finish show", "start hide", "finish hide"}));
}

TEST_F(WindowButtonsTest, TheFarmCameraStopsDrawingOnlyUnderAFullscreenWindow) {
    // For the checks the two masks only have to differ, so that the farm view can be told from the
    // empty one.
    constexpr int kFarm = 0x0F;
    constexpr int kEmpty = 0x20;
    AddWindow("PlotInfo");
    AddWindow("Inventory", true);
    GameObject* cam = GameObject::Create("FarmCamera");
    // The camera object wakes last, after its culling mask is set, because the cover stores that
    // mask as the default to go back to.
    cam->SetActive(false);
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->SetCullingMask(kFarm);
    auto* cover = cam->AddComponent<CoveredCameraByUI>();
    cover->myCamera = camera;
    cover->cameraEmptyCullingMask = kEmpty;
    root->SetActive(true);
    cam->SetActive(true);
    EXPECT_EQ(cover->cameraDefaultCullingMask, kFarm);
    RunFrames(1);  // it subscribes on its first frame

    controller->ShowWindow("PlotInfo", true);  // a partial window over nothing
    RunFor(0.4f);
    EXPECT_EQ(camera->cullingMask(), kFarm);

    // This window is marked fullscreen, unlike the one before; the checks at 0.1 s and 0.4 s lie
    // before and after the end of its show.
    controller->ShowWindow("Inventory", false);
    RunFor(0.1f);
    EXPECT_EQ(camera->cullingMask(), kFarm);  // not before its show has ended
    RunFor(0.3f);
    EXPECT_EQ(camera->cullingMask(), kEmpty);

    controller->GoBack();  // the farm is back as the hide starts
    // No frame runs after GoBack(), so the default mask is back before the call returns.
    EXPECT_EQ(camera->cullingMask(), kFarm);

    engine::Object::Destroy(cam);
    // One frame completes the destruction. The fullscreen window shown next would reach the cover
    // if it were still subscribed, and the cover would then work on a destroyed camera.
    RunFrames(1);
    controller->ShowWindow("Inventory", false);
    RunFor(0.4f);  // a destroyed cover is no longer called
    ExpectNoErrors();
}

}  // namespace
