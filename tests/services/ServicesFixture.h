/*
 * Gives service tests a fresh engine whose save definitions, device id and game clock are known.
 * SetUp starts the engine, points asset loading at a folder inside the test's data directory,
 * writes the save definitions there and then adds the clock. TearDown undoes this in reverse. The
 * remaining helpers add assets or read back the analytics events a service logged, so a test acts
 * on a service and then inspects the log.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/save/SaveController.h"
#include "core/save/SaveManager.h"
#include "core/time/NTimeManager.h"
#include "engine/base/JsonUtility.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/SystemInfo.h"
#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"
#include "engine/testing/AssetFolder.h"
#include "engine/testing/EngineTest.h"

namespace services_test {

using TD = PersistentTypeData::TypeData;
// Keys of the variables defined in SetUp. Tests must use these constants to reach a variable,
// because the definitions are written with the same keys. Being inline, they can be included by
// several test sources without duplicate definitions.
inline const char* const kFinishedTuto = "91e28a3b-9a88-47c6-8d8c-975327751534";
inline const char* const kLevel = "c3f1a7d2-5b84-4e6a-9f20-7d1e8b4a6c35";
inline const char* const kGems = "d4a2b8e3-6c95-4f7b-a031-8e2f9c5b7d46";
inline const char* const kSentFlag = "e5b3c9f4-7da6-4a8c-b142-9f30ad6c8e57";

// A fresh engine with its own asset folder: the save definitions the services read (the level,
// the tutorial-finished flag, a currency and an event flag) and whatever a test adds.
class ServicesTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Needs the engine to be set up first, since the folder lies under its data directory.
        assets_.Use(std::filesystem::path(dataDir()) / "assets");
        SaveController asset;
        asset.Variables = {
            {kFinishedTuto, "TutorialFinished", "Tutorial", VarOwner::Tutorial, TD::Bool, "False"},
            {kLevel, "Level", "System", VarOwner::System, TD::Int, "0"},
            {kGems, "Gems", "Currency", VarOwner::System, TD::Int, "0"},
            {kSentFlag, "Tutorial_Step_Sent", "Tutorial", VarOwner::Tutorial, TD::Bool, "False"},
        };
        // Covers each collection name used by the variables above. A variable added with a new
        // collection needs its name here too.
        for (const char* name : {"Tutorial", "System", "Currency"})
            asset.Collections.Collections.emplace_back(name);
        WriteAsset("SaveManager/CollectionsNew", engine::JsonUtility::ToJson(asset, true));
        engine::services::SystemInfo::SetDeviceUniqueIdentifier("12345678");
        // The game clock's frame step carries the store's delayed writes and timers.
        engine::GameObject::Create("TimeManager")->AddComponent<NTimeManager>();
    }

    void TearDown() override {
        // Asset loading is restored while the engine still exists, before the base class takes it
        // down.
        assets_.Restore();
        EngineTest::TearDown();
        engine::Files::ResetForTests();
    }

    void WriteAsset(const std::string& path, const std::string& text) {
        assets_.Write(path + ".json", text);
        // Drops resources already loaded, so the next load reads the text just written. A test may
        // therefore replace an asset midway, but should load it again afterwards.
        engine::Resources::ResetForTests();
    }

    static std::vector<engine::services::AnalyticsRecord> Backend() {
        return engine::services::AnalyticsLog::Records("backend");
    }
    static std::vector<std::string> BackendNames() {
        return engine::services::AnalyticsLog::EventNames("backend");
    }
    static std::vector<std::string> EngineNames() {
        return engine::services::AnalyticsLog::EventNames("engine");
    }
    // The parameter names of one logged backend event, in order.
    static std::vector<std::string> ParameterNames(const engine::services::AnalyticsRecord& record) {
        std::vector<std::string> out;
        for (const auto& p : record.data) out.push_back(p["name"].get<std::string>());
        return out;
    }
    // Returns the value of the first parameter with this name, or a JSON null if there is none. A
    // missing parameter and one logged as null look the same here; use ParameterNames to tell them
    // apart.
    static nlohmann::ordered_json Param(const engine::services::AnalyticsRecord& record,
                                        const std::string& name) {
        for (const auto& p : record.data)
            if (p["name"] == name) return p["value"];
        return nullptr;
    }

private:
    engine::testing::AssetFolder assets_;
};

}  // namespace services_test
