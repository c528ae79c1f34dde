#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/base/ResetRegistry.h"
#include "engine/base/TimeSpan.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/SystemInfo.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Settings.h"
#include "qa/cheats/CheatsManager.h"
#include "tests/core/save/SaveStoreFixture.h"

namespace qa_test {

using DuvorOvudoreva::Cheats::CheatsManager;
using DuvorOvudoreva::Cheats::SnapShot;
using DuvorOvudoreva::Cheats::SnapShotDB;
using DuvorOvudoreva::Cheats::TypeSH;
using engine::PlayerPrefs;

inline constexpr const char* kGate = "ñturnipgate";

// The save store's fixture with the QA tools switched on: a cheats manager whose Init the test
// calls, a device clock the test moves, and "runs" that restart the engine on the same data.
class QaTest : public save_test::SaveStoreTest {
protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        ApplySettings();
        now_ = engine::DateTime(2026, 12, 18, 1, 9, 16, engine::DateTimeKind::Local);
        SetDeviceClock(now_, engine::TimeSpan::Zero);
    }

    virtual void ApplySettings() {
        engine::Settings::Set("qa.enabled", true);
        engine::Settings::Set("qa.codes.cheatsMenu", "ñTurnipGate");
        engine::Settings::Set("qa.codes.registerDevice", "ñLanternBook");
        engine::services::SystemInfo::SetDeviceUniqueIdentifier("device-1");
    }

    // A manager with the snapshot gate open ("CEMS" holds the cheats-menu key), initialised.
    CheatsManager* OpenedManager() {
        PlayerPrefs::SetString("CEMS", std::string(R"({")") + kGate + R"(":1})");
        return Manager();
    }
    CheatsManager* Manager() {
        auto* manager = engine::GameObject::Create("CheatsManager")->AddComponent<CheatsManager>();
        manager->Init();
        return manager;
    }

    void Advance(double seconds) {
        now_ = now_.AddSeconds(seconds);
        SetDeviceClock(now_, engine::TimeSpan::Zero);
    }

    // Ends this run (preferences written) and starts the next on the same player data.
    void NextRun() {
        PlayerPrefs::Save();
        engine::Engine::Reset();
        engine::ResetRegistry::ResetAll();
        engine::Engine::SetFrameTime(kFrameTime);
        engine::Debug::BeginCapture();
        ApplySettings();
        SetDeviceClock(now_, engine::TimeSpan::Zero);
    }

    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& s : CheatsManager::GetAllSnapShots()) names.push_back(s.name);
        return names;
    }
    static const SnapShot& At(size_t i) { return CheatsManager::GetAllSnapShots().at(i); }

    engine::DateTime now_;
};

}  // namespace qa_test
