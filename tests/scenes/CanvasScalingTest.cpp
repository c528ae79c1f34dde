#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "scenes/Theme.h"
#include "tests/fixtures/GameLaunch.h"

namespace {

using engine::ui::Canvas;
using engine::ui::RenderMode;

// The canvases laid over the screen: root canvases that are not placed in the world.
std::vector<Canvas*> ScreenCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* canvas : Canvas::ActiveCanvases())
        if (canvas->isRootCanvas() && canvas->renderMode() != RenderMode::WorldSpace) out.push_back(canvas);
    return out;
}

// What is wrong with a screen canvas on a window of `width` x `height`: its factor must show the
// whole reference area and fill the window along one side (the reference width or height is
// exactly the window's), so nothing is cut off and nothing is drawn smaller than needed.
std::string Misfit(const Canvas& canvas, int width, int height) {
    const engine::Vector2 ref = theme::kReferenceResolution;
    const float fit = std::min(static_cast<float>(width) / ref.x, static_cast<float>(height) / ref.y);
    const engine::Vector2 size = canvas.rectTransform()->rect().size();
    if (std::abs(canvas.scaleFactor() - fit) > 1e-3f * fit)
        return canvas.gameObject()->name() + " is scaled " + std::to_string(canvas.scaleFactor()) + ", not " +
               std::to_string(fit);
    if (size.x + 0.5f < ref.x || size.y + 0.5f < ref.y)
        return canvas.gameObject()->name() + " shows " + std::to_string(size.x) + " x " +
               std::to_string(size.y) + " units, less than the reference";
    return {};
}

class CanvasScalingTest : public engine::testing::EngineTest {};

TEST_F(CanvasScalingTest, EveryScreenCanvasFitsTheReferenceResolutionToTheWindow) {
    // The default window: every canvas of every screen on the way into the game is at half scale.
    engine::Screen::SetResolution(540, 960);
    std::set<std::string> seen;
    std::set<std::string> misfits;
    GameScenes::Register({.answerConsentFromSettings = true});
    engine::SceneManager::LoadScene(GameScenes::StudioSplashIndex);
    ASSERT_TRUE(RunUntil(
        [&] {
            Canvas::ForceUpdateCanvases();
            for (Canvas* canvas : ScreenCanvases()) {
                seen.insert(canvas->gameObject()->name());
                if (std::string why = Misfit(*canvas, 540, 960); !why.empty()) misfits.insert(why);
            }
            return game_test::GameLoaded();
        },
        40.0f));
    for (const std::string& why : misfits) ADD_FAILURE() << why;
    for (const char* name : {"SplashCanvas", "ConsentCanvas", "TitleCanvas", "LoadingCanvas",
                             "InterfaceCanvas", "PopupsCanvas", "ParticleCanvas"})
        EXPECT_TRUE(seen.contains(name)) << name << " was never seen";

    // Other windows: a taller phone, a wider tablet, a desktop window on its side.
    struct Case {
        int width, height;
        float scale;
    } cases[] = {
        {720, 1280, 2.0f / 3.0f}, {540, 1200, 0.5f}, {1536, 2048, 2048.0f / 1920.0f}, {1280, 720, 0.375f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        engine::Screen::SetResolution(c.width, c.height);
        RunFrames(2);  // the scalers' controllers follow the window's shape
        Canvas::ForceUpdateCanvases();
        const std::vector<Canvas*> canvases = ScreenCanvases();
        ASSERT_GE(canvases.size(), 5u);
        for (Canvas* canvas : canvases) {
            EXPECT_EQ(Misfit(*canvas, c.width, c.height), "");
            EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-3f) << canvas->gameObject()->name();
        }
    }
}

}  // namespace
