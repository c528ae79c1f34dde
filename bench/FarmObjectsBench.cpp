#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>
#include <vector>

#include "bench/BenchWorld.h"
#include "core/catalogue/AssetReferencesManager.h"
#include "core/time/MyTimer.h"
#include "core/time/NTimeManager.h"
#include "core/time/TimersManager.h"
#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "farm/objects/FlowerObject.h"
#include "farm/objects/TreeObject.h"
#include "presentation/pools/PoolManager.h"
#include "progression/tutorial/FindableCondition.h"
#include "progression/tutorial/TrueCondition.h"
#include "scenes/FarmObjectBuilders.h"

// Frame cost of a grown farm's plants: 500 crops polling their saved ripe moments every 0.5 s
// and 200 trees whose countdowns step every frame and set their stage from the percentage,
// against a plain loop doing the same date comparisons and countdown arithmetic.
namespace {

constexpr int kCrops = 500;
constexpr int kTrees = 200;
constexpr float kFrame = 1.0f / 60;
constexpr float kFarSeconds = 1e6f;

using TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_State;
using Drop = TesseraFramework::Tilemap2D::Tilemap2D_Gameobject::DropObjectState;

template <class T>
void Plant(const char* id, int count) {
    auto data =
        std::dynamic_pointer_cast<FarmObjectData>(AssetReferencesManager::Instance()->GetAssetReference(id));
    TemplatePool& pool = PoolManager::Instance()->Pools[data->MyPoolKey()];
    for (int i = 0; i < count; ++i) {
        auto record = std::make_shared<Tilemap2D_GO_SaveData>(data);
        record->OriginCoord({i % 100, i / 100, 0});
        T* object = pool.Spawn()->GetComponent<T>();
        object->Initialize(record, Tilemap2D_GO_State::Positioning);
        object->Place(record->OriginCoord(), nullptr, Drop::BySaveData);
    }
}

void BuildFarm() {
    engine::GameObject::Create("Timers")->AddComponent<SunnyAcre::TimerManager::TimersManager>();
    auto* gate = engine::GameObject::Create("CanGrowFirstCrop");
    gate->SetActive(false);
    auto* always = gate->AddComponent<TesseraFramework::Tutorial::TrueCondition>();
    auto* named = gate->AddComponent<FindableCondition>();
    named->Id = "CanGrowFirstCrop";
    named->condition = always;
    gate->SetActive(true);
    FarmObjectBuilders::CreatePools();
    Plant<FlowerObject>("carrot", kCrops);
    Plant<TreeObject>("apple_tree", kTrees);
    // Every plant stays growing however long the run takes (a carrot ripens in half a minute of
    // the device clock, a tree in three of game time), as in the plain loop below: a ripening
    // would measure saves and picture loads instead of the polls and countdowns.
    const engine::DateTime farFuture = NTimeManager::CurrentTime().AddSeconds(kFarSeconds);
    for (FlowerObject* crop : engine::FindObjectsOfType<FlowerObject>()) crop->NextHarvestTime(farFuture);
    for (TreeObject* tree : engine::FindObjectsOfType<TreeObject>())
        if (MyTimer* timer = tree->MyTreeTimer()) timer->StartTimer(kFarSeconds, kFarSeconds, false);
    // Pictures load and the objects start.
    for (int i = 0; i < 5; ++i) engine::Engine::Step(kFrame);
}

void BM_FarmPlantsFrame_500CropsAnd200Trees(benchmark::State& state) {
    bench::World world;
    BuildFarm();
    for (auto _ : state) engine::Engine::Step(kFrame);
}
BENCHMARK(BM_FarmPlantsFrame_500CropsAnd200Trees)->Unit(benchmark::kMicrosecond);

// The same farm with every poll cleared and every countdown paused: what the frame costs for
// the objects alone (their feedback players, renderers and sorting), so the difference to the
// figure above is the growing itself.
void BM_FarmPlantsFrame_SameFarmNotGrowing(benchmark::State& state) {
    bench::World world;
    BuildFarm();
    using SunnyAcre::TimerManager::TimersManager;
    for (FlowerObject* crop : engine::FindObjectsOfType<FlowerObject>())
        TimersManager::ClearTimer(TimersManager::Action::Bind<&HarvestableObject::TimerUpdate>(crop));
    for (TreeObject* tree : engine::FindObjectsOfType<TreeObject>())
        if (MyTimer* timer = tree->MyTreeTimer()) timer->PauseTimer();
    for (auto _ : state) engine::Engine::Step(kFrame);
}
BENCHMARK(BM_FarmPlantsFrame_SameFarmNotGrowing)->Unit(benchmark::kMicrosecond);

// The baseline: one frame's worth of the same work in flat arrays: each crop's poll clock, a
// date comparison when it is due, and each tree's countdown with its stage from the percentage.
void BM_FarmPlantsFrame_PlainLoopBaseline(benchmark::State& state) {
    bench::World world;
    const engine::DateTime now = NTimeManager::CurrentTime();
    std::vector<engine::DateTime> ripe(kCrops, now.AddSeconds(kFarSeconds));
    std::vector<float> pollClock(kCrops, 0.0f);
    std::vector<int> cropStage(kCrops, 2);
    std::vector<float> elapsed(kTrees, 0.0f);
    std::vector<int> treeStage(kTrees, 1);
    const float total = kFarSeconds;
    for (auto _ : state) {
        const engine::DateTime current = NTimeManager::CurrentTime();
        for (int i = 0; i < kCrops; ++i) {
            pollClock[i] += kFrame;
            if (pollClock[i] < 0.5f) continue;
            pollClock[i] -= 0.5f;
            cropStage[i] = ripe[i] <= current ? 3 : 2;
        }
        for (int i = 0; i < kTrees; ++i) {
            elapsed[i] += kFrame;
            const float p = elapsed[i] / total;
            treeStage[i] = p < 0.5f ? 1 : p < 1.0f ? 2 : 3;
        }
        benchmark::DoNotOptimize(cropStage.data());
        benchmark::DoNotOptimize(treeStage.data());
    }
}
BENCHMARK(BM_FarmPlantsFrame_PlainLoopBaseline)->Unit(benchmark::kMicrosecond);

// What any countdown of the farm's must do at each step, in flat memory: its clock and
// percentage, one update event raised through the engine's event with the tree's stage rule as
// its one handler, and the completion test. Beside the figures above it shows how much of a
// growing farm's frame the event each step costs by itself.
struct BareCountdown;
struct BareStageRule {
    int stage = 1;
    void OnUpdate(BareCountdown* countdown);
};
struct BareCountdown {
    engine::Event<void(BareCountdown*)> OnUpdate;
    double clock = 0;
    float total = kFarSeconds;
    float percentage = 0;
    bool completed = false;
};
void BareStageRule::OnUpdate(BareCountdown* countdown) {
    const float p = countdown->percentage;
    stage = p < 0.5f ? 1 : p < 1.0f ? 2 : 3;
}

void BM_FarmPlantsFrame_TreesEventFloor(benchmark::State& state) {
    std::vector<std::unique_ptr<BareCountdown>> countdowns;
    std::vector<std::unique_ptr<BareStageRule>> rules;
    for (int i = 0; i < kTrees; ++i) {
        countdowns.push_back(std::make_unique<BareCountdown>());
        rules.push_back(std::make_unique<BareStageRule>());
        countdowns.back()->OnUpdate +=
            engine::Delegate<void(BareCountdown*)>::Bind<&BareStageRule::OnUpdate>(rules.back().get());
    }
    for (auto _ : state) {
        for (const auto& countdown : countdowns) {
            BareCountdown& c = *countdown;
            if (c.completed) continue;
            c.clock += kFrame;
            c.percentage = std::min(std::max(static_cast<float>(c.clock) / c.total, 0.0f), 1.0f);
            c.OnUpdate.Invoke(&c);
            if (c.percentage >= 1.0f) c.completed = true;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FarmPlantsFrame_TreesEventFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
