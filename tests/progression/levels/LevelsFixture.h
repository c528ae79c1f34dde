#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/save/PersistentVariable.h"
#include "core/save/SaveManager.h"
#include "engine/base/JsonUtility.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/testing/AssetFolder.h"
#include "engine/testing/EngineTest.h"
#include "progression/levels/FarmLevelData.h"
#include "progression/levels/FarmLevelManager.h"

namespace levels_test {

// Each test runs on a copy of the shipped assets in a folder of its own, so it can replace the
// level table and add item definitions of its own without touching the shipped ones.
class LevelsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const std::filesystem::path shipped = engine::Files::AssetRoot();
        const std::filesystem::path dir = std::filesystem::path(dataDir()) / "assets";
        std::filesystem::create_directories(dir);
        std::filesystem::copy(shipped, dir, std::filesystem::copy_options::recursive);
        assets_.Use(dir);
    }

    void TearDown() override {
        assets_.Restore();
        EngineTest::TearDown();
        engine::Files::ResetForTests();
        engine::Resources::ResetForTests();
    }

    void WriteAsset(const std::string& path, const std::string& text) {
        assets_.Write(path + ".json", text);
        engine::Resources::ResetForTests();
    }

    // Rows of levels 1, 2, ... ending at the given totals, unlocking nothing.
    static std::vector<FarmLevelObject> Rows(const std::vector<int32_t>& ends) {
        std::vector<FarmLevelObject> rows;
        for (size_t i = 0; i < ends.size(); ++i) {
            FarmLevelObject row;
            row.level = static_cast<int32_t>(i + 1);
            row.levelName = "Level " + std::to_string(i + 1);
            row.requiredNextLevelPoints = ends[i];
            rows.push_back(std::move(row));
        }
        return rows;
    }

    void WriteTable(const std::vector<FarmLevelObject>& rows) {
        FarmLevelData table;
        table._myID = "FarmLevelData";
        table.farmLevels = rows;
        WriteAsset(FarmLevelData::AssetName, engine::JsonUtility::ToJson(table, true));
    }

    // The stored level record as text, exactly as the save store holds it.
    static std::string StoredRecord() {
        PersistentVariable<FarmLevel> handle{FarmLevelManager::kFarmLevelId, FarmLevelManager::kCollection,
                                             FarmLevelManager::kVariable};
        return handle.ToString();
    }

    static void StoreRecord(const FarmLevel& record) {
        DuvorOvudoreva::SaveManager::SetPersistentVariable(FarmLevelManager::kCollection,
                                                           FarmLevelManager::kVariable, record);
    }

    // Writes the table and the preferences to disk, then starts again on them.
    void SaveAndRestart() {
        DuvorOvudoreva::SaveManager::Serialize();
        engine::PlayerPrefs::Save();
        SimulateRestart();
        engine::Files::ResetForTests();
        engine::Resources::ResetForTests();
    }

private:
    engine::testing::AssetFolder assets_;
};

}  // namespace levels_test
