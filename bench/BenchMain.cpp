// The benchmarks' main: the game's modules are registered once, as the game's own main does,
// before any benchmark and so before the first reset of the statics.
#include <benchmark/benchmark.h>

#include "core/startup/GameModules.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GameModules::Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
