#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/save/SaveManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/stores/MainStoreBuyButtons.h"
#include "economy/stores/SeedStoreManager.h"
#include "engine/base/Rect.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/FrameRecorder.h"
#include "engine/testing/PlayerView.h"
#include "engine/ui/Selectable.h"
#include "farm/camera/MoveCameraController.h"
#include "farm/objects/DecorationObject.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "presentation/windows/MenuController.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "scenes/FarmObjectBuilders.h"
#include "scenes/TutorialBuilders.h"
#include "scenes/TutorialGuideBuilders.h"
#include "tests/fixtures/FarmPlay.h"
#include "tests/fixtures/GameLaunch.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;
using engine::testing::PlayerView;

// What the tutorial's guidance draws in the last frame, read from the frame as a player sees it:
// the dim veil's pieces and the clear hole they leave, and the hand.
struct Guidance {
    std::vector<Rect> veil;
    std::optional<Rect> hole;
    std::optional<Vector2> hand;  // the middle of the hand's picture
};

Rect QuadBox(const engine::DrawCommand& c) {
    Rect box = Rect::MinMaxRect(c.quad[0].x, c.quad[0].y, c.quad[0].x, c.quad[0].y);
    for (const Vector2& p : c.quad)
        box = Rect::MinMaxRect(std::min(box.xMin(), p.x), std::min(box.yMin(), p.y),
                               std::max(box.xMax(), p.x), std::max(box.yMax(), p.y));
    return box;
}

Guidance Drawn() {
    Guidance seen;
    engine::testing::FrameRecorder* frame = engine::testing::FrameRecorder::installed();
    if (frame == nullptr) return seen;
    for (const auto& pass : frame->passes()) {
        if (pass.pass.name != TutorialGuideBuilders::kCanvasName) continue;
        for (const engine::DrawCommand& c : pass.commands) {
            if (c.color.a * 255.0f < 0.5f) continue;
            const Rect box = QuadBox(c);
            if (box.width < 1 || box.height < 1) continue;
            // The veil is plain dark; the hand is a picture.
            if (c.sprite == nullptr && c.color.r < 0.1f && c.color.g < 0.1f && c.color.b < 0.1f)
                seen.veil.push_back(box);
            else
                seen.hand = box.center();
        }
    }
    if (seen.veil.empty()) return seen;
    // The hole: the part of the screen no piece covers, on the grid of the pieces' edges.
    std::set<float> xs{0.0f, static_cast<float>(frame->screenWidth())};
    std::set<float> ys{0.0f, static_cast<float>(frame->screenHeight())};
    for (const Rect& r : seen.veil) {
        xs.insert({r.xMin(), r.xMax()});
        ys.insert({r.yMin(), r.yMax()});
    }
    const std::vector<float> x(xs.begin(), xs.end()), y(ys.begin(), ys.end());
    std::optional<Rect> hole;
    for (size_t i = 0; i + 1 < x.size(); ++i)
        for (size_t j = 0; j + 1 < y.size(); ++j) {
            // Edges a rounding apart make slivers with nothing inside.
            if (x[i + 1] - x[i] < 0.5f || y[j + 1] - y[j] < 0.5f) continue;
            const Vector2 mid((x[i] + x[i + 1]) / 2, (y[j] + y[j + 1]) / 2);
            if (std::any_of(seen.veil.begin(), seen.veil.end(),
                            [&](const Rect& r) { return r.Contains(mid); }))
                continue;
            const Rect cell = Rect::MinMaxRect(x[i], y[j], x[i + 1], y[j + 1]);
            hole = hole ? Rect::MinMaxRect(
                              std::min(hole->xMin(), cell.xMin()), std::min(hole->yMin(), cell.yMin()),
                              std::max(hole->xMax(), cell.xMax()), std::max(hole->yMax(), cell.yMax()))
                        : cell;
        }
    seen.hole = hole;
    return seen;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.xMin() >= outer.xMin() - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
           inner.yMin() >= outer.yMin() - 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
}

// The game launched on a save part-way through the first session, as a player who quit on the
// step comes back to it: every step before it done.
class TutorialGuidanceSceneTest : public engine::testing::EngineTest {
protected:
    void StartAt(const std::string& step) {
        ASSERT_TRUE(game_test::LaunchGame());
        for (const std::string& id : TutorialBuilders::StepIds()) {
            if (id == "Tutorial:" + step) break;
            DuvorOvudoreva::SaveManager::SetPersistentVariable(id, true);
        }
        SunnyAcreTutorial::SetFirstTimeCustomization(true);
        engine::Application::SimulateQuit();
        Step();
        SimulateRestart();
        ASSERT_TRUE(game_test::LaunchGame());
        view_.emplace();
        RunFor(1.5f);  // the actions' first checks, the veil's fade
    }
    static bool StepDone(const std::string& step) {
        return DuvorOvudoreva::SaveManager::GetPersistentVariable<bool>("Tutorial:" + step, false);
    }

    // What the player taps in the hole: the control drawn at its middle.
    GameObject* ControlInTheHole(const Rect& hole) const {
        std::optional<engine::testing::Drawn> top = view_->TopAt(hole.center());
        engine::Transform* t = top && top->gameObject() != nullptr ? top->gameObject()->transform() : nullptr;
        while (t != nullptr && t->gameObject()->GetComponent<engine::ui::Selectable>() == nullptr)
            t = t->parent();
        return t != nullptr ? t->gameObject() : nullptr;
    }

    // The hand's way, as a player watching it sees it: where it shows first and where it comes
    // to rest (it waits at the end before it plays again).
    struct Way {
        Vector2 start, end;
        std::vector<Vector2> seen;
    };
    std::optional<Way> WatchTheHand() {
        std::vector<Vector2> seen;
        for (int frame = 0; frame < 240; ++frame) {
            Step();
            if (std::optional<Vector2> at = Drawn().hand) seen.push_back(*at);
        }
        if (seen.size() < 2) return std::nullopt;
        // The longest stay in one place is the pause at the end of the drag.
        size_t best = 0, run = 0, bestRun = 0;
        for (size_t i = 1; i < seen.size(); ++i) {
            run = (seen[i] - seen[i - 1]).magnitude() < 0.5f ? run + 1 : 0;
            if (run > bestRun) {
                bestRun = run;
                best = i;
            }
        }
        const Vector2 end = seen[best];
        // It starts where it is farthest from its end.
        Vector2 start = seen.front();
        for (const Vector2& p : seen)
            if ((p - end).magnitude() > (start - end).magnitude()) start = p;
        return Way{start, end, seen};
    }

    std::optional<PlayerView> view_;
};

// The seed step asks for three controls in turn; each time the veil leaves only the one due
// clear, a tap there reaches it, and the veil goes once the seed is bought.
TEST_F(TutorialGuidanceSceneTest, TheVeilFramesEachControlOfADueStepInTurnAndGoesWhenTheStepIsDone) {
    StartAt("Tutorial_BuySeed");
    const std::string firstSeed = SeedStoreManager::instance()->storeData->firstSeed.get()->ID();
    struct Stage {
        const char* what;
        std::function<bool(GameObject*)> isIt;
    };
    const Stage stages[] = {
        {"the heads-up store button", [](GameObject* go) { return go->name() == "StoreButton"; }},
        {"the first seed's offer",
         [&](GameObject* go) {
             auto* offer = go->GetComponent<MainStoreCropBuyButton>();
             return offer != nullptr && offer->cropData && offer->CropID() == firstSeed;
         }},
        {"the buy button of its dialog", [](GameObject* go) { return go->name() == "Buy"; }},
    };
    const int32_t owned =
        InventoryDataController::Instance()->MyInventoryData().GetSeedCropsAmount(firstSeed);
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.what);
        const Guidance seen = Drawn();
        ASSERT_TRUE(seen.hole.has_value()) << "the veil is drawn with a hole";
        float covered = seen.hole->width * seen.hole->height;
        for (const Rect& r : seen.veil) covered += r.width * r.height;
        EXPECT_NEAR(covered, view_->screenWidth() * view_->screenHeight(), 1.0f)
            << "the veil dims all the rest of the screen";
        GameObject* control = ControlInTheHole(*seen.hole);
        ASSERT_NE(control, nullptr) << "a control shows in the hole";
        EXPECT_TRUE(stage.isIt(control)) << PlayerView::PathOf(control);
        const std::optional<Rect> drawn = view_->PictureRect(control);
        ASSERT_TRUE(drawn.has_value());
        EXPECT_TRUE(Inside(*drawn, *seen.hole)) << "the control shows whole";
        EXPECT_LT(seen.hole->width * seen.hole->height, 2.0f * drawn->width * drawn->height)
            << "the hole is round the control, not much more";
        ASSERT_TRUE(view_->TapDrawn(control));
        RunFor(1.5f);
    }
    EXPECT_TRUE(StepDone("Tutorial_BuySeed"));
    EXPECT_EQ(InventoryDataController::Instance()->MyInventoryData().GetSeedCropsAmount(firstSeed),
              owned + 1);
    EXPECT_TRUE(Drawn().veil.empty()) << "the veil goes with the step";
}

// A drag step: the hand shows the carry from the piece to its cell, and a player carrying the
// piece along it does the step, which takes the hand away.
TEST_F(TutorialGuidanceSceneTest, TheHandShowsTheCarryFromThePieceToItsCellAndFollowingItDoesTheStep) {
    const struct {
        const char* step;
        // The cell the hand must end on (the farm's own answer), found once the step shows.
        std::function<engine::Vector3Int()> to;
    } cases[] = {
        {"OpenSeed_Inventory",
         [] {
             engine::Vector3Int plot;
             EXPECT_TRUE(game_test::FreePlot(plot));
             return plot;
         }},
        {"MoveFurniture(1).Tutorial",
         [] {
             const engine::Vector2Int c = SunnyAcreTutorial::firstFurniTutorialPosition;
             return engine::Vector3Int{c.x, c.y, 0};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        StartAt(c.step);
        const engine::Vector3Int to = c.to();
        // Before the hand, the veil points at what opens the carry (the inventory and its page, or
        // the piece to pick up); the player taps what shows in its hole.
        for (int i = 0; i < 4 && !Drawn().hand; ++i) {
            const Guidance seen = Drawn();
            ASSERT_TRUE(seen.hole.has_value()) << "the veil shows what to tap first";
            if (GameObject* control = ControlInTheHole(*seen.hole)) {
                ASSERT_TRUE(view_->TapDrawn(control));
            } else {
                std::optional<engine::testing::Drawn> top = view_->TopAt(seen.hole->center());
                ASSERT_TRUE(top && top->gameObject() != nullptr);
                ASSERT_TRUE(view_->TapWorldObject(top->gameObject()));
            }
            RunFor(1.0f);
        }
        EXPECT_TRUE(Drawn().veil.empty()) << "the veil keeps off the farm while the hand shows the carry";
        const std::optional<Way> way = WatchTheHand();
        ASSERT_TRUE(way.has_value()) << "the hand shows";
        const Vector2 cell = game_test::ScreenOfCell(to);
        EXPECT_LT((way->end - cell).magnitude(), 2.0f) << "it ends on the cell";
        EXPECT_GT((way->start - cell).magnitude(), 40.0f) << "it starts on the piece, away from the cell";
        // On its way it comes ever nearer the cell.
        size_t nearer = 0, steps = 0;
        for (size_t i = 1; i < way->seen.size(); ++i) {
            const float before = (way->seen[i - 1] - cell).magnitude(),
                        now = (way->seen[i] - cell).magnitude();
            if (std::abs(now - before) < 0.5f || now - before > 40.0f)
                continue;  // waiting, or starting again
            ++steps;
            nearer += now < before;
        }
        EXPECT_GT(steps, 10u);
        EXPECT_EQ(nearer, steps) << "it moves towards the cell";

        game_test::Carry(way->start, way->end);
        EXPECT_TRUE(RunUntil([&] { return StepDone(c.step); }, 3.0f))
            << "the carry along the hand does the step";
        RunFor(0.5f);
        EXPECT_FALSE(Drawn().hand.has_value()) << "the hand goes with the step";
        game_test::BackOutOfEveryWindow();
        SimulateRestart();
    }
}

// The new area reaches past the side of the starting view; when its step comes, the camera moves
// just far enough to show all of it.
TEST_F(TutorialGuidanceSceneTest, AFocusBringsTheNewAreaIntoViewWhenItsStepComes) {
    const std::vector<engine::Vector2Int> area = FarmObjectBuilders::AreaCells("Area_2");
    ASSERT_FALSE(area.empty());
    auto inView = [&](bool all) {
        const engine::Camera* camera = engine::Camera::main();
        int shown = 0;
        for (engine::Vector2Int cell : area) {
            const Vector2 at = game_test::ScreenOfCell({cell.x, cell.y, 0});
            shown += at.x >= 0 && at.x <= camera->pixelWidth() && at.y >= 0 && at.y <= camera->pixelHeight();
        }
        return all ? shown == static_cast<int>(area.size()) : shown > 0;
    };
    StartAt("Tutorial_LevelUp");
    EXPECT_FALSE(inView(true)) << "the starting view shows only a part of the new area";
    const engine::Vector3 before = engine::Camera::main()->transform()->position();
    SimulateRestart();
    StartAt("Tutorial_AreaDialog");
    RunUntil([] { return !MoveCameraController::instance()->IsCameraMoving(); }, 5.0f);
    EXPECT_TRUE(inView(true));
    const engine::Vector3 after = engine::Camera::main()->transform()->position();
    EXPECT_NE(after.x, before.x);
    EXPECT_LT(std::abs(after.x - before.x), 4.0f) << "a move just far enough, not a jump across the farm";
}

}  // namespace
