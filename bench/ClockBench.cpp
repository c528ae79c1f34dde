#include <benchmark/benchmark.h>
#include <string>

#include "bench/BenchWorld.h"
#include "core/save/SaveFormats.h"
#include "core/time/NTimeManager.h"
#include "engine/base/Culture.h"
#include "engine/base/DateTime.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

// Game rules poll the clock many times a frame; this is the frame's share of 1,000 reads.
constexpr int kCallsPerFrame = 1000;

void ReportPerCall(benchmark::State& state) {
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCallsPerFrame,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Baseline: the device clock alone.
void BM_DeviceNow1000(benchmark::State& state) {
    bench::World world;
    for (auto _ : state)
        for (int i = 0; i < kCallsPerFrame; ++i) benchmark::DoNotOptimize(engine::DateTime::Now());
    ReportPerCall(state);
}
BENCHMARK(BM_DeviceNow1000)->Unit(benchmark::kMicrosecond);

// The usual case: no snapshot key, so one preference look-up and the device clock.
void BM_CurrentTime1000_NoSnapshot(benchmark::State& state) {
    bench::World world;
    for (auto _ : state)
        for (int i = 0; i < kCallsPerFrame; ++i) benchmark::DoNotOptimize(NTimeManager::CurrentTime());
    ReportPerCall(state);
}
BENCHMARK(BM_CurrentTime1000_NoSnapshot)->Unit(benchmark::kMicrosecond);

// A restored QA snapshot with an offset: both keys read and parsed on every call.
void BM_CurrentTime1000_Snapshot(benchmark::State& state) {
    bench::World world;
    const auto now = engine::DateTime::Now();
    engine::PlayerPrefs::SetString("SnapShotDateTime",
                                   SaveFormats::FormatDate(engine::DateTime(2021, 3, 1, 10, 0, 0)));
    engine::PlayerPrefs::SetString("SnapShotRealTime", SaveFormats::FormatDate(now));
    NTimeManager::OverwriteCurrentTime(engine::TimeSpan(1, 20, 0, 0));
    for (auto _ : state)
        for (int i = 0; i < kCallsPerFrame; ++i) benchmark::DoNotOptimize(NTimeManager::CurrentTime());
    ReportPerCall(state);
}
BENCHMARK(BM_CurrentTime1000_Snapshot)->Unit(benchmark::kMicrosecond);

}  // namespace

// Reading back a saved moment: the round-trip text through the lenient parse, beside the exact
// parse of the same text with its one pattern (the baseline).
constexpr std::string_view kRoundTrip = "2026-06-15T12:34:56.1234567Z";

void BM_DateTimeTryParseRoundTrip(benchmark::State& state) {
    bench::World world;
    engine::DateTime parsed;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            engine::DateTime::TryParse(kRoundTrip, parsed, engine::DateTimeStyles::RoundtripKind));
    }
}
BENCHMARK(BM_DateTimeTryParseRoundTrip)->Unit(benchmark::kNanosecond);

void BM_DateTimeTryParseExactRoundTrip(benchmark::State& state) {
    bench::World world;
    engine::DateTime parsed;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::DateTime::TryParseExact(
            kRoundTrip, "O", engine::Culture::Invariant(), engine::DateTimeStyles::RoundtripKind, parsed));
    }
}
BENCHMARK(BM_DateTimeTryParseExactRoundTrip)->Unit(benchmark::kNanosecond);
