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

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/testing/LoopbackServer.h"
#include "services/promo/HttpRequestCore.h"

namespace qa_test {

// A loopback server standing in for the QA server (routes added before StartServer) and the
// request component in the scene. Bodies of the posts it received are kept per path.
class QaServerTest : public QaTest {
protected:
    void SetUp() override {
        QaTest::SetUp();
        http_ = engine::GameObject::Create("Http")->AddComponent<Corvane::Http::HttpRequestCore>();
    }
    void TearDown() override {
        engine::net::HttpClient::CancelAllAndWait();
        QaTest::TearDown();
    }
    void ApplySettings() override {
        QaTest::ApplySettings();
        engine::Settings::Set("net.allowLoopbackHttp", true);
        if (port_ != 0) engine::Settings::Set("qa.serverHost", "127.0.0.1:" + std::to_string(port_));
    }

    // Answers `reply` (set by the test at any time) to posts on the path, keeping their bodies.
    void Route(const std::string& path) {
        server_.server().Post(path, [this, path](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            bodies_[path].push_back(req.body);
            res.set_content(replies_[path], "application/json");
        });
    }
    void Reply(const std::string& path, const std::string& text) {
        std::lock_guard lock(mutex_);
        replies_[path] = text;
    }
    std::vector<std::string> Bodies(const std::string& path) {
        std::lock_guard lock(mutex_);
        return bodies_[path];
    }
    void StartServer() {
        port_ = server_.Start();
        ApplySettings();
    }
    // The port of a server that is not there (a refused connection).
    void PointAtNothing() {
        engine::testing::LoopbackServer probe;
        const int port = probe.Start();
        probe.Stop();
        engine::Settings::Set("qa.serverHost", "127.0.0.1:" + std::to_string(port));
    }

    bool Settle(double seconds = 10) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (engine::net::HttpClient::ActiveCount() != 0 || (http_ && http_->pendingCount() != 0)) {
            if (std::chrono::steady_clock::now() > until) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        RunFrames(3);
        return true;
    }

    engine::testing::LoopbackServer server_;
    Corvane::Http::HttpRequestCore* http_ = nullptr;
    int port_ = 0;
    std::mutex mutex_;
    std::map<std::string, std::vector<std::string>> bodies_;
    std::map<std::string, std::string> replies_;
};

}  // namespace qa_test
