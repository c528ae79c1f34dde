// Saving and loading a farm-sized record list: JsonUtility's record macro against the same
// document built and read by hand with nlohmann::ordered_json, in the same run.
#include "engine/base/JsonUtility.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchWorld.h"

namespace benchrecords {

// The enumerator's position is the number that gets stored: WriteByHand casts it to int32_t, so
// Tree is saved as 2. Reordering or inserting values changes what existing text means.
enum class Kind : int32_t { Crop, Flower, Tree, Decoration, Stand };

// The hand-written pair uses these member names as its JSON keys. A field added or renamed here
// has to change in the ENGINE_RECORD list, WriteByHand and ReadByHand together, or the two
// benchmarks stop doing the same work.
struct Placed {
    std::string _objectTag;
    bool _boolState = false;
    engine::Vector3Int _originCoord;
    Kind kind = Kind::Crop;
    std::string _dataId;
    std::string _sceneId;
    engine::Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<int32_t> stages;
    float growth = 0.0f;
    std::string plantedAt;
};
ENGINE_RECORD(Placed, _objectTag, _boolState, _originCoord, kind, _dataId, _sceneId, tint, stages, growth,
              plantedAt)

struct Farm {
    std::vector<Placed> placed;
    // Stored separately from the list; ReadByHand copies it without comparing it to placed.size().
    int32_t count = 0;
};
ENGINE_RECORD(Farm, placed, count)

}  // namespace benchrecords

namespace {

using benchrecords::Farm;
using benchrecords::Kind;
using benchrecords::Placed;
using Json = nlohmann::ordered_json;

constexpr int kRecords = 1000;

// Every value derives from the index alone, so both benchmarks time an identical farm.
Farm MakeFarm() {
    Farm farm;
    farm.count = kRecords;
    for (int i = 0; i < kRecords; ++i) {
        Placed p;
        // One record in ten carries a tag; the other 900 hold an empty string, which is still
        // written.
        p._objectTag = i % 10 == 0 ? "Furniture_1" : "";
        p._boolState = i % 2 == 0;
        // Fills rows of 40 cells: record 85 lands on x 5, y 2, and the last, 999, on x 39, y 24.
        p._originCoord = {i % 40, i / 40, 0};
        p.kind = static_cast<Kind>(i % 5);
        p._dataId = "Item_" + std::to_string(i % 37);
        p._sceneId = "k3Xz9Q" + std::to_string(i);
        p.tint = {0.25f, 0.5f, 0.75f, 1.0f};
        p.stages = {i, i + 1, i + 2};
        p.growth = static_cast<float>(i) * 0.1f;
        p.plantedAt = "2024-03-05 14:07:09.1234567";
        farm.placed.push_back(std::move(p));
    }
    return farm;
}

Json ColorByHand(const engine::Color& c) {
    Json j;
    j["r"] = c.r;
    j["g"] = c.g;
    j["b"] = c.b;
    j["a"] = c.a;
    return j;
}

std::string WriteByHand(const Farm& farm) {
    Json root;
    Json list = Json::array();
    for (const Placed& p : farm.placed) {
        Json j;
        j["_objectTag"] = p._objectTag;
        j["_boolState"] = p._boolState;
        // A braced list whose elements are all pairs starting with a string becomes a JSON object,
        // not an array of arrays.
        j["_originCoord"] = {{"x", p._originCoord.x}, {"y", p._originCoord.y}, {"z", p._originCoord.z}};
        j["kind"] = static_cast<int32_t>(p.kind);
        j["_dataId"] = p._dataId;
        j["_sceneId"] = p._sceneId;
        j["tint"] = ColorByHand(p.tint);
        j["stages"] = p.stages;
        // The library stores floats as doubles, so the 0.1f of record 1 is printed as
        // 0.10000000149011612. These long decimals are part of the measured text cost.
        j["growth"] = p.growth;
        j["plantedAt"] = p.plantedAt;
        list.push_back(std::move(j));
    }
    root["placed"] = std::move(list);
    root["count"] = farm.count;
    // Without an indent argument the text is compact, on a single line.
    return root.dump();
}

// Strict reading: malformed text makes parse throw, and a missing key makes at() throw, so no
// field silently keeps its default.
Farm ReadByHand(const std::string& text) {
    const Json root = Json::parse(text);
    Farm farm;
    for (const Json& j : root.at("placed")) {
        Placed p;
        p._objectTag = j.at("_objectTag").get<std::string>();
        p._boolState = j.at("_boolState").get<bool>();
        const Json& cell = j.at("_originCoord");
        p._originCoord = {cell.at("x").get<int32_t>(), cell.at("y").get<int32_t>(),
                          cell.at("z").get<int32_t>()};
        // The number is cast with no range check; MakeFarm only produces 0 to 4.
        p.kind = static_cast<Kind>(j.at("kind").get<int32_t>());
        p._dataId = j.at("_dataId").get<std::string>();
        p._sceneId = j.at("_sceneId").get<std::string>();
        const Json& tint = j.at("tint");
        p.tint = {tint.at("r").get<float>(), tint.at("g").get<float>(), tint.at("b").get<float>(),
                  tint.at("a").get<float>()};
        p.stages = j.at("stages").get<std::vector<int32_t>>();
        // Narrowing the parsed double gives back the same float that was written.
        p.growth = j.at("growth").get<float>();
        p.plantedAt = j.at("plantedAt").get<std::string>();
        farm.placed.push_back(std::move(p));
    }
    farm.count = root.at("count").get<int32_t>();
    return farm;
}

void BM_JsonUtilityRoundTrip(benchmark::State& state) {
    bench::World world;
    const Farm farm = MakeFarm();
    // The farm is built before the loop, so each pass times one write and one read.
    for (auto _ : state) {
        const std::string text = engine::JsonUtility::ToJson(farm);
        Farm back = engine::JsonUtility::FromJson<Farm>(text);
        // Keeps the optimiser from discarding the parsed farm as unused.
        benchmark::DoNotOptimize(back);
    }
    // The reported rate counts a record once for its whole round trip, not once per direction.
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_JsonUtilityRoundTrip)->Unit(benchmark::kMillisecond);

void BM_HandWrittenNlohmannRoundTrip(benchmark::State& state) {
    // Not used by the hand-written code; it gives this benchmark the same setup as the other.
    bench::World world;
    const Farm farm = MakeFarm();
    for (auto _ : state) {
        const std::string text = WriteByHand(farm);
        Farm back = ReadByHand(text);
        benchmark::DoNotOptimize(back);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_HandWrittenNlohmannRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
