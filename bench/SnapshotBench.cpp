#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchWorld.h"
#include "core/save/SaveController.h"
#include "core/save/SaveManager.h"
#include "engine/base/Guid.h"
#include "engine/base/JsonUtility.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "qa/cheats/CheatsManager.h"

namespace {

using DuvorOvudoreva::SaveManager;
using DuvorOvudoreva::Cheats::CheatsManager;
using DuvorOvudoreva::Cheats::SnapShotDB;
using DuvorOvudoreva::Cheats::TypeSH;
using TD = PersistentTypeData::TypeData;

struct SnapRecord {
    int32_t count = 0;
    std::vector<std::string> ids;
};
ENGINE_RECORD(SnapRecord, count, ids)

// A save of 1,000 variables, one of them a 256 KB record, and an open snapshot store.
class SnapshotSave {
    bench::World world_{
        bench::World::Assets::Own};  // the first member: made before the rest, undone after them

public:
    SnapshotSave() {
        SaveController asset;
        asset.Collections.Collections.emplace_back("Bench");
        const TD types[] = {TD::Int, TD::Float, TD::String, TD::Null};
        for (int i = 0; i < 1000; ++i)
            asset.Variables.emplace_back(engine::Guid::NewGuid().ToString(), "v" + std::to_string(i), "Bench",
                                         VarOwner::System, types[i % 4], i % 4 == 3 ? "" : "0");
        world_.WriteAsset("SaveManager/CollectionsNew.json", engine::JsonUtility::ToJson(asset));
        SaveManager::Initialize();
        SnapRecord big;
        // Each entry adds its text, two quotes and a comma to the record's JSON.
        for (size_t bytes = 0; bytes < 256 * 1024;) {
            big.ids.push_back("item " + std::to_string(big.ids.size()));
            bytes += big.ids.back().size() + 3;
        }
        for (int i = 0; i < 1000; ++i) {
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
                    v.SetValue(i == 3 ? big : SnapRecord{i, {"a", "b"}});
                    break;
            }
        }
        SaveManager::Serialize();
        text_ = engine::PlayerPrefs::GetString("CollectionN");
        engine::Files::CreateDirectory(SnapShotDB::SnapshotsDir());
        CheatsManager::SHDB = std::make_unique<SnapShotDB>();
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// A snapshot: the backup, its file, the record and the store written (the cap at 100 in force).
void BM_SnapshotOfALargeSave(benchmark::State& state) {
    SnapshotSave save;
    for (auto _ : state) benchmark::DoNotOptimize(CheatsManager::MakeSnapshot(TypeSH::demand));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * save.text().size()));
}
BENCHMARK(BM_SnapshotOfALargeSave)->Unit(benchmark::kMillisecond);

// Baseline: the same save text written atomically to one file.
void BM_SnapshotBaselineWriteText(benchmark::State& state) {
    SnapshotSave save;
    const auto path = SnapShotDB::SnapshotsDir() / "baseline.txt";
    for (auto _ : state) engine::Files::WriteAllTextAtomic(path, save.text());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * save.text().size()));
}
BENCHMARK(BM_SnapshotBaselineWriteText)->Unit(benchmark::kMillisecond);

}  // namespace
