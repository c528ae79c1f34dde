/*
 * Runs the sale box manager, the motorbike and the box in one scene and checks the countdown that
 * ties them together. Build wires the scene and counts the enter, arrive and leave events; the
 * tests then step time, send the box or skip. The enter comes when 3 s are left, and the box opens
 * with the arrival that follows it. Sending the box starts a new countdown that grows with the
 * number of boxes sent in this run. Other cases cover the locked box, the gem price, taps, a
 * restart and the QA key.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/time/MyTimer.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/Settings.h"
#include "engine/testing/InputHelpers.h"
#include "engine/testing/UiHelpers.h"
#include "engine/ui/RectTransform.h"
#include "presentation/windows/MenuController.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "scenes/InterfaceBuilders.h"
#include "scenes/SellingBuilders.h"
#include "selling/salebox/SaleBoxManager.h"
#include "selling/salebox/SaleMotorBikeController.h"
#include "selling/salebox/SaleboxContainer.h"
#include "tests/selling/SellingFixture.h"

namespace {

// The sale box as the game scene holds it, on a farm of level 5 (which unlocks the box) unless a
// test says otherwise. The events are counted from the start.
class SaleBoxManagerTest : public selling_test::SellingTest {
protected:
    void Build(int32_t level = 5) {
        SetFarmLevel(level);
        BuildClock();
        LevelUnlockableManager::Instance();  // the start-up makes it before the scene
        engine::GameObject* root = engine::GameObject::Create("Scene");
        root->SetActive(false);  // wired first, woken once complete, as a scene build does
        engine::GameObject* canvas = InterfaceBuilders::BuildInterfaceCanvas(root->transform());
        SellingBuilders::AddWindows(*canvas->GetComponent<TesseraFramework::MenuController>());
        manager = SellingBuilders::BuildSaleBoxManager(root->transform());
        bike = SellingBuilders::BuildMotorbike(root->transform());
        box = SellingBuilders::BuildSaleBox(root->transform());
        root->SetActive(true);
        // Attached before the first frame is stepped, so events raised while time runs are counted
        // from the beginning.
        manager->BoxEnter += [this] { ++entered; };
        manager->BoxArrived += [this] { ++arrived; };
        manager->BoxLeft += [this] { ++left; };
        RunFrames(1);
    }

    // Gives -1 when there is no countdown, as with a locked box, to keep that apart from a
    // countdown that has run down to 0.
    float Remaining() const { return manager->boxTimer ? manager->boxTimer->RemainingTime() : -1.0f; }

    SaleBoxManager* manager = nullptr;
    SaleMotorBikeController* bike = nullptr;
    SaleboxContainer* box = nullptr;
    int entered = 0;
    int arrived = 0;
    int left = 0;
};

TEST_F(SaleBoxManagerTest, CountdownGrowsWithEveryBoxSentInTheRun) {
    Build();
    struct Case {
        int32_t usedTimes;
        float seconds;
    };
    // The length is 300 s plus 200 s for each box sent, held at 12 boxes: 6 gives 300 + 6 × 200 =
    // 1500, 12 gives 2700, and 13 gives 2700 again.
    for (const Case& c : std::vector<Case>{{0, 300}, {1, 500}, {2, 700}, {6, 1500}, {12, 2700}, {13, 2700}}) {
        SCOPED_TRACE(c.usedTimes);
        manager->usedTimes(c.usedTimes);
        // With the ID cleared, GetTimer makes a new countdown for the changed count. With the ID
        // kept it would take up the one already running.
        manager->timerID.clear();
        manager->GetTimer();
        ASSERT_TRUE(manager->boxTimer);
        EXPECT_FLOAT_EQ(manager->boxTimer->TimerDuration(), c.seconds);
        EXPECT_EQ(manager->boxTimer->TimerTag(), "Salebox");
    }
}

TEST(SaleboxTimerTextTest, HoursMinutesAndWholeSecondsInTwoDigitsEach) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions are cut and not rounded: 299.7 becomes 299 s, which is 4 minutes 59. 3725 splits
    // into 3600 + 2 × 60 + 5. A time below zero shows as zero.
    for (const Case& c : {Case{299.7f, "00:04:59"}, Case{0.0f, "00:00:00"}, Case{59.99f, "00:00:59"},
                          Case{3725.0f, "01:02:05"}, Case{10799.0f, "02:59:59"}, Case{-3.0f, "00:00:00"}})
        EXPECT_EQ(SaleboxContainer::TimerText(c.seconds), c.text) << c.seconds;
}

// The box shows the countdown it follows, as it runs.
TEST_F(SaleBoxManagerTest, TheBoxShowsTheCountdownInHoursMinutesAndSeconds) {
    Build();
    ASSERT_TRUE(box->timerText);
    RunFor(1.5f);  // the first box's short countdown
    // About 2.5 s of the 4 s are left here, away from a whole second, so a frame more or less
    // cannot change the text.
    ASSERT_GT(Remaining(), 2.0f);
    ASSERT_LT(Remaining(), 3.0f);
    EXPECT_EQ(box->timerText->text(), "00:00:02");
}

TEST_F(SaleBoxManagerTest, TheFirstBoxEntersOnceAfterOneSecondAndOpensWhenTheMotorbikeArrives) {
    Build();
    ASSERT_TRUE(manager->HasUnlockedSaleBox());
    ExpectLog("Unlock SaleBox");
    // The first countdown lasts 4 s and the enter comes at 3 s left, so it is due after 1 s.
    // Looking at 0.9 s and at 1.1 s brackets it.
    RunFor(0.9f);
    EXPECT_EQ(entered, 0);
    RunFor(0.2f);
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(bike->motorbike->activeSelf());
    EXPECT_FALSE(box->canOpenBox);

    // The countdown ends 3 s after the enter, but the box is open only once "Arrive" has ended.
    RunFor(2.3f);
    // By now 0.9 + 0.2 + 2.3 = 3.4 s have run. The arrival has to fall within the next 0.4 s.
    EXPECT_EQ(arrived, 0);
    EXPECT_FALSE(box->canOpenBox);
    RunFor(0.4f);
    EXPECT_EQ(arrived, 1);
    EXPECT_TRUE(box->canOpenBox);
    EXPECT_TRUE(box->openSaleboxButton->activeSelf());
    EXPECT_FALSE(box->timerObject->activeSelf());

    // More time than a whole first countdown passes, and neither event may be raised again for the
    // same box.
    RunFor(5.0f);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(arrived, 1);
}

TEST_F(SaleBoxManagerTest, TheFirstCountdownIsTakenUpOnceByALaterLook) {
    Build(1);
    // Level 1 does not unlock the box, so the countdown starts here and not while the scene is
    // built.
    manager->UnlockSaleBox();
    MyTimer* first = manager->boxTimer.get();
    manager->GetTimer();  // as a later start of the manager would
    // The same object must come back. A second countdown would start from 4 s again and delay the
    // enter.
    EXPECT_EQ(manager->boxTimer.get(), first);
    EXPECT_FLOAT_EQ(first->TimerDuration(), 4.0f);
    RunFor(1.5f);
    EXPECT_EQ(entered, 1);
}

TEST_F(SaleBoxManagerTest, TheBoxStaysLockedUntilTheFeatureIsUnlocked) {
    Build(1);
    // Well past the 4 s after which an unlocked box would have entered and arrived.
    RunFor(10.0f);
    EXPECT_FALSE(manager->HasUnlockedSaleBox());
    EXPECT_EQ(entered, 0);
    EXPECT_FALSE(manager->boxTimer);
    EXPECT_FALSE(box->timerObject->activeSelf());
}

TEST_F(SaleBoxManagerTest, TapOpensTheWindowOnlyOnceTheBoxHasArrived) {
    Build();
    auto* menus = TesseraFramework::MenuController::Instance();
    // The box has not arrived yet, so this tap must do nothing, and it must not be remembered and
    // open the window later.
    box->OnTouch(nullptr);
    RunFrames(2);
    EXPECT_FALSE(menus->IsWindowShowing("SaleBox"));
    RunFor(4.0f);
    ASSERT_TRUE(box->canOpenBox);
    box->OnTouch(nullptr);
    RunFrames(2);
    EXPECT_TRUE(menus->IsWindowShowing("SaleBox"));
}

TEST_F(SaleBoxManagerTest, ABoxSentBeforeItsCountdownEndedStillGetsTheNextEnter) {
    Build();
    RunFor(1.5f);  // entered, countdown still running
    ASSERT_EQ(entered, 1);
    manager->ConfirmSaleBox();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(manager->usedTimes(), 1);
    EXPECT_FLOAT_EQ(manager->boxTimer->TimerDuration(), 500.0f);
    // The flag has to be down again after the send. The first box's enter has already been raised,
    // and the new countdown must be able to raise its own.
    EXPECT_FALSE(manager->hasSendArriveEvent);

    // Cuts the 500 s down to the last 3 s, which is where the enter is due, so two frames are
    // enough to see it.
    manager->SkipSaleBox();
    RunFrames(2);
    EXPECT_EQ(entered, 2);
}

TEST_F(SaleBoxManagerTest, SkipsLeaveThreeSecondsOrFinishTheCountdown) {
    Build();
    RunFor(4.0f);
    manager->ConfirmSaleBox();  // a 500 s countdown
    // Adding seconds moves the countdown forward: of 500 s, 250 s are left.
    manager->boxTimer->AddSeconds(250.0f);
    RunFrames(1);
    ASSERT_NEAR(Remaining(), 250.0f, 0.1f);
    const int before = entered;
    manager->SkipSaleBox();
    RunFrames(1);
    EXPECT_NEAR(Remaining(), 3.0f, 0.1f);
    // Landing on 3 s left raises the enter at once, so a skipped countdown still brings the
    // motorbike in.
    EXPECT_EQ(entered, before + 1);

    RunFor(1.0f);
    ASSERT_NEAR(Remaining(), 2.0f, 0.1f);
    manager->SkipSaleBox();  // 2 s left: 4 s more, so it simply finishes
    RunFrames(1);
    EXPECT_TRUE(manager->boxTimer->IsTimerCompleted());
}

TEST_F(SaleBoxManagerTest, TheGemSkipTakesGemsOnlyWhenItCanSkip) {
    Build(1);  // locked: no countdown yet
    CurrencyManager* wallet = CurrencyManager::Instance();
    // Adds the difference, which sets the wallet to exactly 30 gems whatever it held before.
    wallet->UpdateGems(30 - wallet->RealGems());
    // 30 gems would cover the price of 25, so only the missing countdown can be the reason that
    // none are taken.
    box->SkipSaleBoxWithGems();
    EXPECT_EQ(wallet->RealGems(), 30);

    manager->UnlockSaleBox();
    manager->ConfirmSaleBox();
    const float remaining = Remaining();
    wallet->UpdateGems(-6);  // 24 gems, the skip costs 25: feedback only
    box->SkipSaleBoxWithGems();
    RunFrames(1);
    EXPECT_EQ(wallet->RealGems(), 24);
    EXPECT_NEAR(Remaining(), remaining, 0.1f);

    // Now exactly 25 gems: having just the price is enough, and the wallet ends at 0.
    wallet->UpdateGems(1);
    box->SkipSaleBoxWithGems();
    RunFrames(1);
    EXPECT_EQ(wallet->RealGems(), 0);
    EXPECT_NEAR(Remaining(), 3.0f, 0.1f);
}

// While the next box counts down, its skip buttons over the box take taps.
TEST_F(SaleBoxManagerTest, TheSkipButtonsOverTheBoxTakeTaps) {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform()->SetPosition({5.0f, -2.0f, -10.0f});
    camera->AddComponent<engine::Camera>()->SetOrthographic(true);
    Build();
    engine::testing::EnsureEventSystem();
    manager->ConfirmSaleBox();
    RunFrames(2);
    // Asks about the whole hierarchy and not only the object itself, because a button under an
    // inactive parent could not be tapped.
    ASSERT_TRUE(box->timerObject->activeInHierarchy());
    for (const char* path : {"BoxCanvas/Timer/SkipByGems", "BoxCanvas/Timer/SkipByVideo"}) {
        // The buttons are found by their path below the box, so renaming or moving one of these
        // objects fails here with the path in the message.
        engine::Transform* button = box->transform()->Find(path);
        ASSERT_NE(button, nullptr) << path;
        EXPECT_TRUE(engine::testing::IsReachable(dynamic_cast<engine::ui::RectTransform*>(button))) << path;
    }
}

TEST_F(SaleBoxManagerTest, ARestartStartsAgainAtTheFourSecondBox) {
    Build();
    RunFor(4.0f);
    manager->ConfirmSaleBox();
    manager->ConfirmSaleBox();
    ASSERT_EQ(manager->usedTimes(), 2);
    QuitAndRestart();

    // Build attaches the counters to the new scene's manager, so the numbers from the run before
    // have to go first.
    entered = arrived = left = 0;
    Build();
    EXPECT_EQ(manager->usedTimes(), 0);
    EXPECT_FLOAT_EQ(manager->boxTimer->TimerDuration(), 4.0f);
    RunFor(4.0f);
    EXPECT_EQ(arrived, 1);
    manager->ConfirmSaleBox();
    // 300 + 200 × 1: the two boxes sent before the restart no longer lengthen the countdown, which
    // would otherwise be 900 s.
    EXPECT_FLOAT_EQ(manager->boxTimer->TimerDuration(), 500.0f);
}

TEST_F(SaleBoxManagerTest, KeyQSendsTheBoxOnlyWithTheQaToolsOn) {
    Build();
    RunFor(4.0f);
    engine::testing::PressKey(engine::input::KeyCode::Q);
    RunFrames(2);
    // The box has already arrived, so the switch is the only thing that keeps this key press from
    // sending it.
    EXPECT_EQ(manager->usedTimes(), 0);

    // The one switch of the QA tools, as the shipped settings name it.
    engine::Settings::Set("qa.enabled", true);
    // The manager was built before the switch was turned on, so the setting has to be read when
    // the key is handled and not just once at the start.
    engine::testing::PressKey(engine::input::KeyCode::Q);
    RunFrames(2);
    EXPECT_EQ(manager->usedTimes(), 1);
}

}  // namespace
