#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "core/save/SaveManager.h"
#include "core/time/NTimeManager.h"
#include "core/time/TimersManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/stores/BalanceManager.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/testing/AssetFolder.h"
#include "engine/testing/EngineTest.h"
#include "progression/levels/FarmLevel.h"
#include "progression/levels/FarmLevelManager.h"

namespace selling_test {

// Each test runs on a copy of the shipped assets, with a balance asset whose starting inventory
// holds no products and a gem skip of 25, and carrots that sell for 7 (wheat sells for 10).
class SellingTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const std::filesystem::path shipped = engine::Files::AssetRoot();
        dir_ = std::filesystem::path(dataDir()) / "assets";
        std::filesystem::create_directories(dir_);
        std::filesystem::copy(shipped, dir_, std::filesystem::copy_options::recursive);
        assets_.Use(dir_);
        EditAsset("GameData", [](nlohmann::ordered_json& d) {
            d["DefaultInventoryProductsData"] = nlohmann::ordered_json::array();
            d["defaultGemsToSkipSalebox"] = 25;
        });
        EditAsset("Items/Crops/Carrot", [](nlohmann::ordered_json& d) {
            d["buyPrice"] = 7;
            d["earningModifier"] = 0.0;
        });
    }

    void TearDown() override {
        assets_.Restore();
        EngineTest::TearDown();
        engine::Files::ResetForTests();
        engine::Resources::ResetForTests();
    }

    template <class Edit>
    void EditAsset(const std::string& path, Edit edit) {
        const auto file = dir_ / (path + ".json");
        auto text = engine::Files::ReadAllText(file);
        ASSERT_TRUE(text.has_value()) << path;
        auto document = nlohmann::ordered_json::parse(*text);
        edit(document);
        assets_.Write(path + ".json", document.dump(4));
        engine::Resources::ResetForTests();
    }

    void WriteAsset(const std::string& path, const std::string& text) {
        assets_.Write(path + ".json", text);
        engine::Resources::ResetForTests();
    }

    // The saved farm level, read by the level managers when they start.
    static void SetFarmLevel(int32_t level) {
        FarmLevel record;
        record.currentLevel = level;
        DuvorOvudoreva::SaveManager::SetPersistentVariable(FarmLevelManager::kCollection,
                                                           FarmLevelManager::kVariable, record);
    }

    // The game clock's frame step, which carries the store's delayed writes; the repeating
    // callbacks' stepper; and the shipped rarity weights the draws read.
    static void BuildClock() {
        engine::GameObject* go = engine::GameObject::Create("TimeManager");
        go->AddComponent<NTimeManager>();
        go->AddComponent<SunnyAcre::TimerManager::TimersManager>();
        go->AddComponent<BalanceManager>()->RarityProbabilities =
            engine::Resources::Load<RarityProbabilities>("Balance/RarityProbabilities");
    }

    static void AddProducts(const std::string& id, int32_t units) {
        InventoryDataController* inventory = InventoryDataController::Instance();
        inventory->MyInventoryData().AddProducts(id, units);
        inventory->Sync();
    }
    static int32_t Products(const std::string& id) {
        return InventoryDataController::Instance()->MyInventoryData().GetProductAmount(id);
    }

    // The game is closed (the store writes what it holds, as on a phone) and started again.
    void QuitAndRestart() {
        engine::Application::SimulateQuit();
        SimulateRestart();
        engine::Files::ResetForTests();
        engine::Resources::ResetForTests();
    }

    std::filesystem::path dir_;
    engine::testing::AssetFolder assets_;
};

}  // namespace selling_test
