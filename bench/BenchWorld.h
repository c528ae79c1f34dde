#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/testing/AssetFolder.h"
#include "engine/testing/TempDataFolder.h"

// The world every benchmark that touches the engine or the game runs in, made at the top of the
// benchmark function and undone when it returns, so that each benchmark starts as it would in
// a process of its own, whatever ran before it in the same run:
//  - a player data folder of its own (SUNNYACRE_DATA_DIR), empty, removed afterwards;
//  - the shipped assets, or with Assets::Own an empty asset folder of its own beside the data
//    folder (SUNNYACRE_ASSET_DIR) that the benchmark writes its data files into;
//  - a fresh engine (no objects, no scenes, Time at zero, the default frame time) and every
//    registered static reset, after the folders are in place, so nothing read from another
//    benchmark's folders is kept.
// On the way out the engine and the statics are reset again while the folders still exist (so
// nothing is written anywhere else), and both variables are put back as the process had them.
namespace bench {

class World {
public:
    enum class Assets { Shipped, Own };

    explicit World(Assets assets = Assets::Shipped) : data_("data") {
        if (!data_.ok()) throw std::runtime_error("bench::World: could not make a temporary folder");
        std::filesystem::create_directories(data_.path());
        if (assets == Assets::Own) {
            assets_.emplace();
            assets_->Use(data_.root() / "assets");
        }
        Restart();
    }

    ~World() {
        engine::Engine::Reset();
        engine::ResetRegistry::ResetAll();
        if (assets_) assets_->Restore();
        // data_'s destructor puts SUNNYACRE_DATA_DIR back and removes the folders.
    }

    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // As if the game were started again on the same folders: a fresh engine and every static
    // reset (preferences, settings and assets are read again from disk).
    static void Restart() {
        engine::Engine::Reset();
        engine::ResetRegistry::ResetAll();
    }

    // Empties the player data folder (a new install); call Restart() after it.
    void ClearPlayerData() const {
        std::error_code ignored;
        std::filesystem::remove_all(data_.path(), ignored);
        std::filesystem::create_directories(data_.path());
    }

    // The player data folder.
    const std::filesystem::path& dataDir() const { return data_.path(); }

    // Writes <own asset folder>/<relativePath>, making folders as needed (Assets::Own only).
    void WriteAsset(const std::string& relativePath, std::string_view bytes) const {
        if (!assets_) throw std::logic_error("bench::World::WriteAsset needs Assets::Own");
        assets_->Write(relativePath, bytes);
    }

private:
    engine::testing::TempDataFolder data_;
    std::optional<engine::testing::AssetFolder> assets_;
};

}  // namespace bench
