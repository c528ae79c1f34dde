#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchWorld.h"
#include "engine/base/Color.h"
#include "engine/render/BackgroundPngEncoder.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/services/ScreenCapture.h"

// A phone-sized screenshot to share (1080 × 2340): what the frame pays (reading the screen into
// a texture and handing it over) and the PNG encode on the worker, each against only copying the
// pixels out of the screen buffer.
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 2340;

// A farm-like picture: flat patches with some noise, so the encoder has real work.
void PaintScreen() {
    engine::Screen::SetResolution(kWidth, kHeight);
    auto& pixels = engine::services::ScreenCapture::screen();
    uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const uint8_t noise = static_cast<uint8_t>(seed >> 29);
            pixels[static_cast<size_t>(y) * kWidth + x] = engine::Color32(
                static_cast<uint8_t>(80 + (x / 90) * 10 + noise),
                static_cast<uint8_t>(140 + (y / 120) * 4 + noise), static_cast<uint8_t>(60 + noise), 255);
        }
}

// What the frame pays for a screenshot: reading the screen into a texture and handing it to the
// background encoder. The encode of the previous picture is waited for outside the timing.
void BM_ScreenshotFrame(benchmark::State& state) {
    bench::World world;
    PaintScreen();
    for (auto _ : state) {
        auto texture = engine::services::ScreenCapture::ReadPixels({0, 0, kWidth, kHeight});
        auto job = engine::BackgroundPngEncoder::Encode(std::move(texture));
        state.PauseTiming();
        job->Wait();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScreenshotFrame)->Unit(benchmark::kMillisecond);

// Wall milliseconds per iteration of a run, as a counter (scripts/bench reads `@wall_ms`).
class WallClock {
public:
    void Report(benchmark::State& state) const {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
        state.counters["wall_ms"] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_ = Clock::now();
};

// The encode alone, as the worker runs it. Its bands are compressed on helper threads too, so
// the CPU time is the whole process's (every thread's work), and the wall time is how long the
// picture takes.
void BM_ScreenshotEncode(benchmark::State& state) {
    bench::World world;
    PaintScreen();
    const auto texture = engine::services::ScreenCapture::ReadPixels({0, 0, kWidth, kHeight});
    size_t bytes = 0;
    const WallClock wall;
    for (auto _ : state) {
        std::string png = texture->EncodeToPNG();
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    wall.Report(state);
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ScreenshotEncode)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_CopyScreenPixels(benchmark::State& state) {
    bench::World world;
    PaintScreen();
    const auto& screen = engine::services::ScreenCapture::screen();
    const WallClock wall;
    for (auto _ : state) {
        std::vector<engine::Color32> copy(screen);
        benchmark::DoNotOptimize(copy.data());
    }
    wall.Report(state);
}
BENCHMARK(BM_CopyScreenPixels)->Unit(benchmark::kMillisecond);

}  // namespace
