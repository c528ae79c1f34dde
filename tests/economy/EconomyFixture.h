#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/save/SaveManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "engine/runtime/Application.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/AssetFolder.h"
#include "engine/testing/EngineTest.h"

// Every test runs on an asset folder of its own: the shipped save definitions, a small catalogue
// (tomato, carrot: vegetables; apple: fruit; pepper: spice; a bench), a balance asset whose
// starting inventory is 3 tomato seeds, a bench and the units tomato, tomato, carrot, and the
// barn's balance (capacity 50 + 25 per level, price 100 × 1.5^(level − 1), 3 levels).
namespace economy_test {

class EconomyTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto shipped = engine::Files::ReadAllText(std::filesystem::path(engine::Files::AssetRoot()) /
                                                        "SaveManager" / "CollectionsNew.json");
        ASSERT_TRUE(shipped.has_value());
        assets_.Use(std::filesystem::path(dataDir()) / "assets");
        assets_.Write("SaveManager/CollectionsNew.json", *shipped);
        assets_.Write("Items/Tomato.json", Product("tomato", "Tomato", 0));
        assets_.Write("Items/Carrot.json", Product("carrot", "Carrot", 0));
        assets_.Write("Items/Apple.json", Product("apple", "Apple", 1));
        assets_.Write("Items/Pepper.json", Product("pepper", "Pepper", 3));
        assets_.Write("Items/Bench.json", R"({"_myId": "bench", "farmObjectName": "Bench"})");
        assets_.Write("AssetReferencesData.json", R"({
            "_AllCrops": ["Items/Tomato", "Items/Carrot", "Items/Apple", "Items/Pepper"],
            "_AllFurnis": ["Items/Bench"]
        })");
        assets_.Write("GameData.json", R"({
            "defaultCoins": 300,
            "defaultGems": 10,
            "DefaultPlotsData": [{"_originCoord": {"x": 1, "y": 2, "z": 0}}],
            "DefaultStandsData": [{"_dataId": "stand-small"}],
            "DefaultBlocksData": [{"_blockId": "north", "_timerId": "", "_isUnlocked": true, "_isClaimed": true}],
            "DefaultInventoryCropSeedsData": [{"_dataId": "tomato", "_quantity": 3}],
            "DefaultInventoryFarmDecorationsData": [{"_dataId": "bench", "_quantity": 1}],
            "DefaultInventoryProductsData": ["Items/Tomato", "Items/Tomato", "Items/Carrot"]
        })");
        assets_.Write("Storage/StorageData.json", R"({
            "_myId": "barn", "capacityBase": 50, "baseCost": 100, "rateGrowth": 1.5, "capacityGrowth": 0.5, "maxLevel": 3
        })");
    }

    void TearDown() override {
        assets_.Restore();
        EngineTest::TearDown();
    }

    static std::string Product(const std::string& id, const std::string& name, int category) {
        return R"({"_myId": ")" + id + R"(", "farmObjectName": ")" + name + R"(", "productType": )" +
               std::to_string(category) + "}";
    }

    // The inventory record as the save store holds it now.
    static std::string StoredInventory() {
        return DuvorOvudoreva::SaveManager::GetPersistentVariableBase(InventoryDataController::kVariableId)
            ->Value();
    }

    // The game is closed (the store writes what it holds, as on a phone) and started again.
    void QuitAndRestart() {
        engine::Application::SimulateQuit();
        SimulateRestart();
    }

    engine::testing::AssetFolder assets_;
};

}  // namespace economy_test
