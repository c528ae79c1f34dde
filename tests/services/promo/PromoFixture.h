#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/render/BackgroundPngDecoder.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/SystemInfo.h"
#include "engine/storage/Settings.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/LoopbackServer.h"
#include "services/promo/HttpRequestCore.h"
#include "services/promo/MakerServer.h"

namespace promo_test {

// A fresh engine, a loopback server standing in for the maker's server (its routes added by
// the test before StartServer), and the request component in the scene.
class PromoTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Settings::Set("net.allowLoopbackHttp", true);
        engine::services::SystemInfo::SetDeviceUniqueIdentifier("device-1");
        http_ = engine::GameObject::Create("Http")->AddComponent<Corvane::Http::HttpRequestCore>();
    }
    void TearDown() override {
        release_ = true;
        engine::net::HttpClient::CancelAllAndWait();
        EngineTest::TearDown();
    }

    void StartServer() {
        server_.Start();
        engine::Settings::Set(MakerServer::HostSetting, "127.0.0.1:" + std::to_string(server_.port()));
        engine::Settings::Set(MakerServer::ClaimPortSetting, server_.port());
        engine::Settings::Set(MakerServer::PictureHostsSetting, nlohmann::json::array({"127.0.0.1"}));
    }
    std::string Url(const std::string& path) const { return server_.baseUrl() + path; }

    // Frames in real time until `done` holds (transfers run on worker threads).
    bool FramesUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Frames until no transfer runs and no picture is being decoded, for a few frames in a row
    // (a finished download hands its picture to the decoder on a later frame).
    bool Settle(double seconds = 10) {
        int quiet = 0;
        return FramesUntil(
            [&] {
                const bool idle = engine::net::HttpClient::ActiveCount() == 0 &&
                                  engine::BackgroundPngDecoder::PendingCount() == 0;
                quiet = idle ? quiet + 1 : 0;
                return quiet > 3;
            },
            seconds);
    }

    // A handler that stalls until the test ends.
    httplib::Server::Handler Stall() {
        return [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 500 && !release_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        };
    }

    engine::testing::LoopbackServer server_;
    std::atomic<bool> release_{false};
    Corvane::Http::HttpRequestCore* http_ = nullptr;
};

}  // namespace promo_test
