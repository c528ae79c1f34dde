#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchWorld.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

constexpr size_t kValueSize = 1024 * 1024;

// Baseline: the atomic write alone (temporary file, flush to disk, rename, flush the folder) of
// the same number of bytes.
void BM_AtomicWrite1MB(benchmark::State& state) {
    bench::World world;
    std::string text(kValueSize, 'x');
    const auto file = world.dataDir() / "raw.json";
    for (auto _ : state) {
        text[0] = text[0] == 'x' ? 'y' : 'x';
        engine::Files::WriteAllTextAtomic(file, text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kValueSize));
}
BENCHMARK(BM_AtomicWrite1MB)->Unit(benchmark::kMillisecond);

// What the player waits for at pause or quit when the save store holds a large value.
void BM_PlayerPrefsSave1MB(benchmark::State& state) {
    bench::World world;
    // Shaped like the save store's table: JSON text, so every quote is escaped on the way out.
    std::string value;
    while (value.size() < kValueSize)
        value +=
            R"({"value":"{\"count\":12,\"ids\":[\"a\",\"b\"]}","IdVariable":"0f8fad5b-d9cb-469f-a165-70867728950e"},)";
    value.resize(kValueSize);
    engine::PlayerPrefs::SetInt("coins", 100);
    for (auto _ : state) {
        state.PauseTiming();
        value[0] = value[0] == 'x' ? 'y' : 'x';
        engine::PlayerPrefs::SetString("CollectionN", value);  // something changed, so it writes
        state.ResumeTiming();
        if (!engine::PlayerPrefs::Save()) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kValueSize));
}
BENCHMARK(BM_PlayerPrefsSave1MB)->Unit(benchmark::kMillisecond);

}  // namespace
