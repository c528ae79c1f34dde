#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchWorld.h"
#include "engine/base/Random.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/Settings.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/ui/Image.h"
#include "scenes/PromoBuilders.h"
#include "services/promo/CrossPromotionState.h"
#include "services/promo/MakerServer.h"
#include "services/promo/NimboCrossActions.h"
#include "services/promo/NimboCrossPromo.h"

namespace {

using namespace Corvane::CrossPromotion;

// A picture of noise (so it does not compress to nothing), as PNG bytes.
std::string NoisePng(int width, int height) {
    engine::Texture2D texture(width, height);
    std::vector<engine::Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    uint32_t x = 12345;
    for (auto& p : pixels) {
        x = x * 1664525u + 1013904223u;
        p = engine::Color32(static_cast<uint8_t>(x >> 24), static_cast<uint8_t>(x >> 16),
                            static_cast<uint8_t>(x >> 8), 255);
    }
    texture.SetPixels32(pixels);
    return texture.EncodeToPNG();
}

struct Panel {
    NimboCrossList* row = nullptr;
    NimboCrossPromo* strip = nullptr;
    std::vector<NimboGame> games;
};

// The settings panel open, a loopback server holding 256 px icons and 512 x 256 banners.
Panel BuildPanel(const engine::testing::LoopbackServer& server) {
    engine::Settings::Set("net.allowLoopbackHttp", true);
    engine::Settings::Set(MakerServer::PictureHostsSetting, nlohmann::json::array({"127.0.0.1"}));
    auto* canvas = engine::GameObject::Create("Canvas");
    Panel panel;
    panel.row = PromoBuilders::BuildMoreGamesRow(canvas->transform());
    panel.strip = PromoBuilders::BuildStrip(canvas->transform());
    panel.strip->gameName = "Sunny Acre";
    for (int i = 0; i < 4; ++i) {
        NimboGame game;
        game.name = "Game " + std::to_string(i);
        game.storeIcon = server.baseUrl() + "/icon.png";
        game.crossPromo = server.baseUrl() + "/banner.png";
        panel.games.push_back(game);
    }
    engine::Engine::Step(1.0f / 60.0f);
    return panel;
}

double ThreadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

void WaitForTransfers() {
    while (engine::net::HttpClient::ActiveCount() > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

engine::testing::LoopbackServer& Server() {
    static engine::testing::LoopbackServer* server = [] {
        auto* s = new engine::testing::LoopbackServer();
        const std::string icon = NoisePng(256, 256);
        const std::string banner = NoisePng(512, 256);
        s->Get("/icon.png", [icon](const httplib::Request&, httplib::Response& res) {
            res.set_content(icon, "image/png");
        });
        s->Get("/banner.png", [banner](const httplib::Request&, httplib::Response& res) {
            res.set_content(banner, "image/png");
        });
        s->Start();
        return s;
    }();
    return *server;
}

int Downloading(const Panel& panel) {
    int count = panel.strip->downloadingCount();
    for (const auto& entry : panel.row->items) count += entry->storeIcon->downloadingCount();
    return count;
}

// Four icons and three banners arriving in one frame: the frames until all are decoded (on the
// decoder's thread), made sprites and shown. Frames are paced as the game's loop paces them (a
// sleep to the next frame at the target rate): frames run back to back would only be busy
// waiting for the decoder, and a thread spinning beside it is what the scheduler takes turns
// from, so its "worst frame" would be a time slice, not the game's. The CPU time is the main
// thread's. Counters: frames taken, and the heaviest of them (the main thread's CPU time, as a
// busy shared machine stretches a frame's wall time at random).
void BM_PromoPicturesArrive(benchmark::State& state) {
    bench::World world;
    Panel panel = BuildPanel(Server());
    const auto frameTime = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / engine::Application::targetFrameRate()));
    // A decode taking longer is given up, so every picture has ended by then.
    const auto limit = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(NimboCrossPicture::maxDecodeSeconds + 1.0));
    double worst = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        panel.row->HandleGames(panel.games);
        panel.strip->HandleGames(panel.games);
        WaitForTransfers();
        state.ResumeTiming();
        frames = 0;
        const auto arrived = std::chrono::steady_clock::now();
        auto next = arrived;
        while (Downloading(panel) > 0 && next - arrived < limit) {
            const double start = ThreadCpuMicroseconds();
            engine::Engine::Step(1.0f / 60.0f);
            worst = std::max(worst, ThreadCpuMicroseconds() - start);
            ++frames;
            next += frameTime;
            std::this_thread::sleep_until(next);
        }
    }
    state.counters["frames"] = frames;
    state.counters["worst_frame_cpu_us"] = worst;
    if (Downloading(panel) != 0) state.SkipWithError("the pictures did not arrive");
    engine::net::HttpClient::CancelAllAndWait();
}
BENCHMARK(BM_PromoPicturesArrive)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same panel, nothing arriving.
void BM_PromoIdleFrame(benchmark::State& state) {
    bench::World world;
    Panel panel = BuildPanel(Server());
    for (auto _ : state) engine::Engine::Step(1.0f / 60.0f);
}
BENCHMARK(BM_PromoIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
