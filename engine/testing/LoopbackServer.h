#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/storage/Settings.h"

// A real HTTP server on 127.0.0.1 and a free port, for tests of code that talks to endpoints:
//
//     engine::testing::LoopbackServer server;
//     server.Get("/export", [](const httplib::Request&, httplib::Response& res) {
//         res.set_content("key,en", "text/csv");
//     });
//     server.Start();
//     server.PointSetting("localisation.spreadsheetHost");   // the code under test reads its host there
//
// Header-only and for tests only, so the engine library never depends on the server library.
// The server stops when the object goes away.
namespace engine::testing {

class LoopbackServer {
public:
    using Handler = httplib::Server::Handler;

    LoopbackServer() = default;
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    ~LoopbackServer() { Stop(); }

    // Routes are added before Start; the pattern is the library's (a regular expression).
    void Get(const std::string& pattern, Handler handler) { server_.Get(pattern, std::move(handler)); }
    httplib::Server& server() { return server_; }

    // Binds to a free loopback port and serves on a thread of its own; answers the port.
    int Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Serving starts on the thread; wait until it accepts.
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return port_;
    }

    void Stop() {
        if (!thread_.joinable()) return;
        server_.stop();
        thread_.join();
    }

    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Points a host setting at this server for the rest of the test.
    void PointSetting(std::string_view settingsPath) const { engine::Settings::Set(settingsPath, baseUrl()); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
};

}  // namespace engine::testing
