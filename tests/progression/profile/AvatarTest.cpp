/*
 * Exercises where the farm avatar stands, when a new cell is drawn for it, and how its pose and
 * clothing pictures follow input and loading. A test starts the game scene and the farm, lets a
 * moment of game time pass, and reads the outcome back as a terrain cell, a pose or a sprite name.
 * The avatar's cell and the time of its next draw are stored values, so a test can plant a cell
 * before a start and carry both across a restart. After a restart the farm has to be started again
 * before the avatar is looked at.
 */
#include "progression/profile/AvatarController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/time/NTimeManager.h"
#include "engine/base/DateTime.h"
#include "engine/base/SystemClock.h"
#include "engine/testing/InputHelpers.h"
#include "progression/profile/AvatarObject.h"
#include "tests/fixtures/TestFarmGrid.h"
#include "tests/progression/profile/ProfileFixture.h"

namespace profile_test {
namespace {

using engine::Vector2Int;

// The profile's share of the game scene and an 8 × 8 farm, every cell free, with the avatar on it.
class AvatarTest : public ProfileTest, public farm_test::TestFarmGrid {
protected:
    // The avatar is hung under the farm before the farm is activated and initialized, and the
    // short run gives it frames in which to choose its cell before a test reads it.
    void StartFarm(bool tutorialFinished) {
        Build(tutorialFinished);
        engine::GameObject* farm = BuildSquareFarm(8);
        avatarObject = ProfileBuilders::BuildFarmAvatar(farm->transform());
        farm->SetActive(true);
        // Both base classes have a member called scene, so the farm's one must be named in full.
        farm_test::TestFarmGrid::scene->InitializeFarm();
        RunFor(0.2f);
        avatar = avatarObject->GetComponent<AvatarController>();
        drawing = avatarObject->GetComponent<AvatarObject>();
    }
    // The cell the avatar stands on.
    Vector2Int Cell() const {
        // Reads the cell from the object's real position, not from the saved value, so a cell that
        // was stored but never applied would show up.
        const auto cell = terrain->WorldToCell(avatarObject->transform()->position());
        return {cell.x, cell.y};
    }
    static engine::DateTime NextUpdate() { return AvatarController::NextUpdateVariable().Value(); }
    // Steps add up because each starts from the clock as it stands: Later(30) followed by
    // Later(31) lands 61 minutes after the first start.
    void Later(double minutes) {
        SaveAndRestart();
        SetDeviceClock(engine::SystemClock::Now().AddMinutes(minutes), engine::TimeSpan::Zero);
    }

    engine::GameObject* avatarObject = nullptr;
    AvatarController* avatar = nullptr;
    AvatarObject* drawing = nullptr;
};

TEST_F(AvatarTest, DuringTheTutorialTheAvatarStandsOnTheFallbackCellAndChoosesAgainAnHourLater) {
    StartFarm(false);
    EXPECT_EQ(Cell(), (Vector2Int{7, 3}));
    const engine::DateTime due = NextUpdate();
    // The hour is counted from the moment of choosing and a little time has passed since, so the
    // remainder is just under 60 minutes; the lower bound leaves six seconds for that.
    EXPECT_LE((due - NTimeManager::CurrentTime()).TotalMinutes(), 60.0);
    EXPECT_GT((due - NTimeManager::CurrentTime()).TotalMinutes(), 59.9);
    // Edit mode during the tutorial leaves the avatar where it is.
    farm_test::TestFarmGrid::scene->OnEnterEditMode.Invoke();
    EXPECT_EQ(Cell(), (Vector2Int{7, 3}));
}

TEST_F(AvatarTest, AfterTheTutorialACellIsDrawnAtMostOnceAnHourAcrossRestarts) {
    // The farm's cells run from 0 to 7 on both axes, so no draw can give (-5, -5), and seeing it
    // later proves that the saved cell was kept.
    AvatarController::AvatarVariable().SetValue(AvatarSaveData{{-5, -5}});
    StartFarm(true);
    const Vector2Int first = Cell();
    EXPECT_NE(first, (Vector2Int{-5, -5})) << "the first start is due";
    EXPECT_TRUE(first.x >= 0 && first.x < 8 && first.y >= 0 && first.y < 8);
    const engine::DateTime due = NextUpdate();

    // Put back an out-of-farm cell to tell a kept cell from a drawn one.
    AvatarController::AvatarVariable().SetValue(AvatarSaveData{{-5, -5}});
    Later(30);
    StartFarm(true);
    EXPECT_EQ(Cell(), (Vector2Int{-5, -5})) << "30 minutes later the saved cell is kept";
    // Keeping the cell must not push the deadline back, or frequent restarts would put off the
    // next draw forever.
    EXPECT_EQ(NextUpdate(), due);

    Later(31);
    StartFarm(true);
    const Vector2Int drawn = Cell();
    EXPECT_TRUE(drawn.x >= 0 && drawn.x < 8 && drawn.y >= 0 && drawn.y < 8)
        << "61 minutes later a free cell is drawn";
    // The first deadline is about minute 60 and this draw happens at about minute 61, so the new
    // one is near minute 121, past the 120 compared with here.
    EXPECT_GT(NextUpdate(), due.AddMinutes(60));
}

TEST_F(AvatarTest, WithoutAFreeCellTheFallbackIsUsed) {
    Build(true);
    engine::GameObject* farm = BuildSquareFarm(8);
    // The area has to be locked after the grid is built and before the farm is initialized, which
    // is why the steps of StartFarm are spelled out here.
    area->state = TilemapUnlockableState::Locked;
    avatarObject = ProfileBuilders::BuildFarmAvatar(farm->transform());
    farm->SetActive(true);
    farm_test::TestFarmGrid::scene->InitializeFarm();
    RunFor(0.2f);
    EXPECT_EQ(Cell(), (Vector2Int{7, 3}));
}

TEST_F(AvatarTest, EditModeHidesTheAvatarAfterTheTutorialAndLeavingItBringsItBack) {
    StartFarm(true);
    const Vector2Int cell = Cell();
    farm_test::TestFarmGrid::scene->OnEnterEditMode.Invoke();
    EXPECT_EQ(Cell(), AvatarController::kHiddenCell);
    farm_test::TestFarmGrid::scene->OnExitEditMode.Invoke();
    EXPECT_EQ(Cell(), cell);
}

TEST_F(AvatarTest, RandomPosesNeverSitButTheArrowKeysReachIt) {
    StartFarm(true);
    // Many draws make a rare pose show itself: even a chance of 1 in 50 would go unseen in 300
    // draws only about twice in a thousand runs.
    for (int i = 0; i < 300; ++i) {
        drawing->ChangePose();
        ASSERT_NE(drawing->currentPose, Poses::Sit);
    }
    drawing->SelectPose(0);
    engine::testing::PressKey(engine::input::KeyCode::LeftArrow);
    RunFrames(2);
    EXPECT_EQ(drawing->currentPose, Poses::Sit) << "left from the first pose wraps to the last";
    EXPECT_EQ(drawing->avatarAnimator->GetCurrentAnimatorStateInfo(0).name, "Sit");
    engine::testing::PressKey(engine::input::KeyCode::RightArrow);
    RunFrames(2);
    EXPECT_EQ(drawing->currentPose, Poses::Idle);
}

TEST_F(AvatarTest, ClothingFramesKeepTheirIndexWhateverOrderTheyArriveIn) {
    StartFarm(true);
    engine::Addressables::HoldLoads(true);
    drawing->SelectPose(1);
    Manager()->ChangePlayerPart(PlayerPartsType::Clothing, "Overalls");
    const std::vector<std::string> keys = engine::Addressables::PendingKeys();
    ASSERT_EQ(keys.size(), 4u);
    // Completes the frames last to first. Were they stored in order of arrival, frame 0 would show
    // Overalls_1_3 and the name check below would fail.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) engine::Addressables::Complete(*it);
    for (int frame = 0; frame < 4; ++frame) {
        drawing->OnAnimationSpriteChange(frame);
        EXPECT_EQ(drawing->clothingSprite->sprite()->name, "Overalls_1_" + std::to_string(frame));
    }
    drawing->OnAnimationSpriteChange(9);
    EXPECT_EQ(drawing->clothingSprite->sprite()->name, "Overalls_1_3")
        << "a frame past the loaded ones changes nothing";

    // Frames still loading for a clothing that is replaced are dropped and given back.
    Manager()->ChangePlayerPart(PlayerPartsType::Clothing, "SummerDress");
    Manager()->ChangePlayerPart(PlayerPartsType::Clothing, "Sweater");
    for (const std::string& key : engine::Addressables::PendingKeys()) engine::Addressables::Complete(key);
    EXPECT_EQ(engine::Addressables::LiveCount("Profile/Clothes/SummerDress_1_0"), 0);
    EXPECT_EQ(engine::Addressables::LiveCount("Profile/Clothes/Overalls_1_0"), 0)
        << "the replaced frames are released";
    EXPECT_EQ(engine::Addressables::LiveCount("Profile/Clothes/Sweater_1_2"), 1);
    // No frame change is asked for after the switch, so the new clothing has to show its first
    // frame by itself.
    EXPECT_EQ(drawing->clothingSprite->sprite()->name, "Sweater_1_0");
}

}  // namespace
}  // namespace profile_test
