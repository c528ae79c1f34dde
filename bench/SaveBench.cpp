/*
 * Measures how fast SaveManager writes and reads its whole table, next to nlohmann's dump and
 * parse of the same text. Each benchmark builds its own SaveTable, whose constructor writes the
 * definitions, initializes the manager, fills in the values and saves once. The text found under
 * "CollectionN" after that save is the document for both baselines and the byte count behind every
 * throughput figure.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/BenchWorld.h"
#include "core/save/SaveController.h"
#include "core/save/SaveManager.h"
#include "engine/base/Guid.h"
#include "engine/base/JsonUtility.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

using DuvorOvudoreva::SaveManager;
using TD = PersistentTypeData::TypeData;

struct BenchRecord {
    int32_t count = 0;
    std::vector<std::string> ids;
};
ENGINE_RECORD(BenchRecord, count, ids)

constexpr int kVariables = 1000;
constexpr size_t kBigRecordBytes = 256 * 1024;

// A player data folder and an asset folder of their own, holding 1,000 definitions: ints,
// floats, texts and small records, and one record of 256 KB, all written once.
class SaveTable {
    bench::World world_{
        bench::World::Assets::Own};  // the first member: made before the rest, undone after them

public:
    SaveTable() {
        SaveController asset;
        asset.Collections.Collections.emplace_back("Bench");
        const TD types[] = {TD::Int, TD::Float, TD::String, TD::Null};
        for (int i = 0; i < kVariables; ++i) {
            asset.Variables.emplace_back(engine::Guid::NewGuid().ToString(), "v" + std::to_string(i), "Bench",
                                         VarOwner::System, types[i % 4], i % 4 == 3 ? "" : "0");
        }
        // The definitions have to be on disk before Initialize, as the loop below indexes the
        // manager's Variables by the same i.
        world_.WriteAsset("SaveManager/CollectionsNew.json", engine::JsonUtility::ToJson(asset));

        SaveManager::Initialize();
        BenchRecord big;
        // The size is taken from the JSON, where an inner quote costs two characters: item "0" has
        // 8 characters but takes 12 there with its outer quotes. The loop ends at the first size
        // at or above the limit.
        while (engine::JsonUtility::ToJson(big).size() < kBigRecordBytes)
            big.ids.push_back("item \"" + std::to_string(big.ids.size()) + "\"");
        for (int i = 0; i < kVariables; ++i) {
            // A reference, so SetValue changes the manager's own entry. The cases must follow the
            // order of `types` above: 5 % 4 is 1, a Float, which gets 5 / 7.
            VariableBase& v = SaveManager::SaveScritableFile()->Variables[static_cast<size_t>(i)];
            switch (i % 4) {
                case 0:
                    v.SetValue<int32_t>(i * 37);
                    break;
                case 1:
                    v.SetValue(static_cast<float>(i) / 7.0f);
                    break;
                case 2:
                    v.SetValue(std::string("name of ") + std::to_string(i));
                    break;
                default:
                    // Only index 3 gets the large record; 7, 11 and so on up to 999 get the small
                    // one.
                    v.SetValue(i == 3 ? big : BenchRecord{i, {"a", "b"}});
                    break;
            }
        }
        SaveManager::Serialize();
        // Read after Serialize, so it holds the filled values and not the initial ones.
        text_ = engine::PlayerPrefs::GetString("CollectionN");
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// The store writing its table to "CollectionN".
void BM_SaveSerialize(benchmark::State& state) {
    SaveTable table;
    for (auto _ : state) SaveManager::Serialize();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * table.text().size()));
}
BENCHMARK(BM_SaveSerialize)->Unit(benchmark::kMicrosecond);

// Baseline: the JSON library dumping the same document.
void BM_NlohmannDump(benchmark::State& state) {
    SaveTable table;
    // Parsed once outside the loop, so only the dump is timed.
    const nlohmann::json document = nlohmann::json::parse(table.text());
    for (auto _ : state) benchmark::DoNotOptimize(document.dump());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * table.text().size()));
}
BENCHMARK(BM_NlohmannDump)->Unit(benchmark::kMicrosecond);

// The store reading "CollectionN" back into its table.
void BM_SaveDeserialize(benchmark::State& state) {
    SaveTable table;
    for (auto _ : state) SaveManager::Deserialize();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * table.text().size()));
}
BENCHMARK(BM_SaveDeserialize)->Unit(benchmark::kMicrosecond);

// Baseline: the JSON library parsing the same text.
void BM_NlohmannParse(benchmark::State& state) {
    SaveTable table;
    // The parsed document is a temporary, so freeing it is timed along with the parse.
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(table.text()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * table.text().size()));
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMicrosecond);

}  // namespace
