/*
 * Times placement and free-cell queries over one fixed square grid, with a stripped-down placement
 * pass for scale. MakeFarm builds its map from engine objects, so the benchmarks that call it make
 * a bench::World first. The flat-array baseline fills its own contents from the same plot formula,
 * so both placement passes meet the same pattern. Each benchmark reports its last pass's count as
 * a counter, not a sum over passes.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchWorld.h"
#include "engine/runtime/GameObject.h"
#include "farm/tilemap/Tilemap2D.h"

// The farm's cell model at 100 × 100 cells: the placement test of a 2 × 2 object at every cell
// (what a drag asks each frame, here for the whole map at once), and the free cells on which
// characters may stand. The baseline tests the same 2 × 2 footprints against a flat array of
// contents, without rules, areas or look-ups.
namespace {

using namespace TesseraFramework::Tilemap2D;
using engine::Vector2Int;

constexpr int kSide = 100;

// The holder stays inactive until the rules and all 10,000 cells are in, so activation finds a
// filled map.
Tilemap2D* MakeFarm() {
    auto* holder = engine::GameObject::Create("Tilemap");
    holder->SetActive(false);
    auto* map = holder->AddComponent<Tilemap2D>();
    map->myTilemapRules = std::make_shared<Tilemap2DRules>();
    Tilemap2DContentRule furniture;
    furniture.content = Tile2DContent::Forniture;
    furniture.collisionMask = Tile2DContent::CantPlaceCharacter;
    map->myTilemapRules->rules = {furniture};
    auto area =
        std::make_shared<TilemapAreaState>(TilemapAreaState{"Area", TilemapUnlockableState::Unlocked});
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            auto tile = std::make_shared<Tile2D>(Vector2Int(x, y), Tile2DContent::Empty);
            // One area object is shared by all the tiles, so a change to its state reaches the
            // whole map.
            tile->TilemapUnlockableBlock = area;
            // Every seventh cell is a plot, so some tests fail part-way.
            if ((x * 31 + y * 17) % 7 == 0) tile->Content = Tile2DContent::Plot;
            map->baseTilemap.push_back(tile);
        }
    }
    holder->SetActive(true);
    return map;
}

void BM_Tilemap100_PlacementTest2x2EveryCell(benchmark::State& state) {
    bench::World world;
    Tilemap2D* map = MakeFarm();
    int fits = 0;
    for (auto _ : state) {
        fits = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // At x or y = 99 the footprint reaches column or row 100, for which MakeFarm adds
                // no tile.
                const Vector2Int cells[] = {{x, y}, {x, y + 1}, {x + 1, y}, {x + 1, y + 1}};
                fits += map->CanPlaceContent(cells, Tile2DContent::Forniture) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(fits);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    state.counters["fits"] = fits;
}
BENCHMARK(BM_Tilemap100_PlacementTest2x2EveryCell)->Unit(benchmark::kMicrosecond);

void BM_Tilemap100_PlacementFlatArrayBaseline(benchmark::State& state) {
    bench::World world;
    std::vector<int32_t> contents(static_cast<size_t>(kSide) * kSide);
    // 31 and 17 both leave 3 when divided by 7, so a cell is a plot exactly when x + y is a
    // multiple of 7, as at (0, 0) or (6, 1). Keep this formula the same as MakeFarm's, or the two
    // passes stop being comparable.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            contents[static_cast<size_t>(y * kSide + x)] = (x * 31 + y * 17) % 7 == 0 ? 1 : 0;
    auto at = [&](int x, int y) -> int32_t {
        // Without the x test, (100, 0) would read index 100, which is cell (0, 1).
        if (x < 0 || y < 0 || x >= kSide || y >= kSide) return -1;
        return contents[static_cast<size_t>(y * kSide + x)];
    };
    int fits = 0;
    for (auto _ : state) {
        fits = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                bool ok = true;
                // Stops at the first blocked cell: origin (0, 0) fails at once, (5, 0) only on its
                // fourth cell, (6, 1).
                for (auto [dx, dy] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}}) {
                    const int32_t c = at(x + dx, y + dy);
                    // Only -1, 0 or 1 arrives here; 1 & 35 is 1, so a plot blocks.
                    if (c < 0 || (c & 35) != 0) {
                        ok = false;
                        break;
                    }
                }
                fits += ok ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(fits);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    state.counters["fits"] = fits;
}
BENCHMARK(BM_Tilemap100_PlacementFlatArrayBaseline)->Unit(benchmark::kMicrosecond);

void BM_Tilemap100_CharacterSpacesAvailable(benchmark::State& state) {
    bench::World world;
    Tilemap2D* map = MakeFarm();
    size_t free = 0;
    for (auto _ : state) {
        free = map->CharacterSpacesAvailable().size();
        benchmark::DoNotOptimize(free);
    }
    state.counters["free"] = static_cast<double>(free);
}
BENCHMARK(BM_Tilemap100_CharacterSpacesAvailable)->Unit(benchmark::kMicrosecond);

}  // namespace
