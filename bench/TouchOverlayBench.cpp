/*
 * Runs the same ten-finger drag with the overlay shown and hidden, so the gap between the two
 * figures is what showing it adds to a frame.
 */
#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Settings.h"
#include "qa/debug/PointerInput.h"
#include "scenes/QaBuilders.h"

// A frame with the testers' overlay tracking ten fingers (markers, crosses, labels, the rate
// line) against the same frame with the overlay hidden.
namespace {

using DuvorOvudoreva::Cheats::PointerInput;
using engine::input::Input;

// The touches begin in both cases, so the hidden run carries ten live fingers too. They are not
// lifted here, and Frames goes on moving the same ids.
void Prepare(bool shown) {
    engine::Settings::Set("qa.enabled", true);
    QaBuilders::BuildTouchOverlay();
    engine::Engine::Step(1.0f / 60);
    for (int id = 0; id < 10; ++id) Input::FeedTouchBegin(id, {100.0f + 50.0f * id, 300.0f});
    if (shown) PointerInput::SetActive(true, true);
    engine::Engine::Step(1.0f / 60);
}

void Frames(benchmark::State& state, bool shown) {
    bench::World world;
    Prepare(shown);
    float x = 0;
    for (auto _ : state) {
        x += 1.0f;
        for (int id = 0; id < 10; ++id) Input::FeedTouchMove(id, {100.0f + 50.0f * id + x, 300.0f + x});
        engine::Engine::Step(1.0f / 60);
        // Keeps the drag bounded: after the frame at offset 501 the next one is at 1, a single
        // jump back every 501 frames.
        if (x > 500) x = 0;
    }
}

void BM_OverlayTenFingers(benchmark::State& state) { Frames(state, true); }
void BM_OverlayHidden(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_OverlayTenFingers);
BENCHMARK(BM_OverlayHidden);

}  // namespace
