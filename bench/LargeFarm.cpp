/*
 * Drives the game from a fresh start to a saved, oversized farm. LaunchGame restarts the engine
 * and steps it until the loading line is logged, GrowLargeFarm then writes straight into the live
 * farm and inventory data, and QuitAndFlush ends the session. Growing works on the controllers'
 * current data, so it belongs between the launch and the quit.
 */
#include "bench/LargeFarm.h"

#include <chrono>
#include <memory>

#include "bench/BenchWorld.h"
#include "economy/inventory/InventoryDataController.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "farm/tilemap/FarmDataController.h"
#include "scenes/GameScenes.h"

namespace bench {

void FreshEngine() {
    World::Restart();
    engine::Debug::SetEcho(false);
}

Launch LaunchGame() {
    using Clock = std::chrono::steady_clock;
    FreshEngine();
    bool loaded = false;
    engine::Debug::AddListener([&loaded](const engine::LogLine& line) {
        if (line.text == "All managers finished loading") loaded = true;
    });
    // The clock starts after the restart, so the reset is left out of the reported seconds.
    const auto start = Clock::now();
    GameScenes::Register({.answerConsentFromSettings = true});
    engine::SceneManager::LoadScene(GameScenes::StudioSplashIndex);
    Launch result;
    // Gives up after 7,200 frames, two minutes of game time, so a launch that never logs the line
    // returns instead of hanging.
    while (!loaded && result.frames < 60 * 120) {
        engine::Engine::Step();
        ++result.frames;
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.gameTime = engine::Time::unscaledTime();
    return result;
}

void GrowLargeFarm(int side) {
    FarmDataEntity& farm = FarmDataController::Instance()->MyFarmData();
    for (int x = 0; x < side; ++x) {
        for (int y = 0; y < side; ++y) {
            farm.Plots_SaveData.push_back(
                std::make_shared<PlotSaveData>(engine::Vector3Int(x + 10, y + 10, 0)));
            auto crop = std::make_shared<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData>();
            crop->DataId("carrot");
            crop->OriginCoord(engine::Vector3Int(x + 10, y + 10, 0));
            farm.Harvestables_SaveData.push_back(crop);
        }
    }
    FarmDataController::Instance()->Sync();
    InventoryDataEntity& inventory = InventoryDataController::Instance()->MyInventoryData();
    inventory.AddProducts("carrot", 500);
    inventory.AddProducts("wheat", 500);
    InventoryDataController::Instance()->Sync();
}

void QuitAndFlush() {
    engine::Application::SimulateQuit();
    engine::Engine::Step();
}

}  // namespace bench
