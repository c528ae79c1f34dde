#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchWorld.h"
#include "engine/render/DebugDraw.h"
#include "qa/debug/AdvancedDebug.h"

// A capsule of debug lines (384 segments: frame, circles, arcs by slerp) against handing the
// same 384 segments, worked out once beforehand, to the debug lines.
namespace {

using engine::Color;
using engine::DebugDraw;
using engine::Vector3;

void BM_CapsuleComputed(benchmark::State& state) {
    bench::World world;
    for (auto _ : state) {
        DebugDraw::ClearRecorded();
        QTR_Framework::AdvancedDebug::Capsule({0, 0, 0}, {0, 5, 1}, Color::red, 1.0f);
        benchmark::DoNotOptimize(DebugDraw::Recorded().data());
    }
}
BENCHMARK(BM_CapsuleComputed);

void BM_CapsulePrecomputed(benchmark::State& state) {
    bench::World world;
    DebugDraw::ClearRecorded();
    QTR_Framework::AdvancedDebug::Capsule({0, 0, 0}, {0, 5, 1}, Color::red, 1.0f);
    const std::vector<engine::DebugLine> segments = DebugDraw::Recorded();
    for (auto _ : state) {
        DebugDraw::ClearRecorded();
        for (const auto& s : segments) DebugDraw::DrawLine(s.start, s.end, s.color, s.duration, s.depthTest);
        benchmark::DoNotOptimize(DebugDraw::Recorded().data());
    }
}
BENCHMARK(BM_CapsulePrecomputed);

}  // namespace
