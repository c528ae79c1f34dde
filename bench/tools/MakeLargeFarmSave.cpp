#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "bench/LargeFarm.h"
#include "core/startup/GameModules.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Engine.h"
#include "farm/tilemap/FarmDataController.h"

// Writes the benchmarks' large saved farm (3,600 plots with a crop on each) into the player data
// folder named by SUNNYACRE_DATA_DIR, for runs of the real program on it:
//
//     SUNNYACRE_DATA_DIR=some/folder sunnyacre_large_farm_save
int main() {
    const char* folder = std::getenv("SUNNYACRE_DATA_DIR");
    if (folder == nullptr || *folder == '\0') {
        std::fprintf(stderr, "sunnyacre_large_farm_save: set SUNNYACRE_DATA_DIR to the folder to write\n");
        return 2;
    }
    GameModules::Register();
    try {
        const bench::Launch launch = bench::LaunchGame();
        if (launch.frames >= 60 * 120) {
            std::fprintf(stderr, "sunnyacre_large_farm_save: the game did not finish loading\n");
            return 1;
        }
        bench::GrowLargeFarm();
        bench::QuitAndFlush();
        const std::size_t plots = FarmDataController::Instance()->MyFarmData().Plots_SaveData.size();
        engine::Engine::Reset();
        engine::ResetRegistry::ResetAll();
        std::printf("sunnyacre_large_farm_save: %zu plots saved in %s\n", plots, folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sunnyacre_large_farm_save: %s\n", e.what());
        return 1;
    }
    return 0;
}
