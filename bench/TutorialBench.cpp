#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "bench/BenchWorld.h"
#include "core/save/SaveController.h"
#include "core/save/SaveManager.h"
#include "engine/base/Debug.h"
#include "engine/base/JsonUtility.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "progression/tutorial/AndCondition.h"
#include "progression/tutorial/FindableCondition.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "progression/tutorial/TrueCondition.h"
#include "progression/tutorial/TutorialStep_Condition.h"

// The tutorial graph as the game scene holds it: 200 steps in chains of 10, each step due as
// soon as the one before it is done and completed by its watcher as soon as it is due, a named
// node over the last step of every chain, and a named "TutorialFinished" over all of those. What a player
// feels is the cascade when one step completes, and the facade query that many systems ask.
namespace {

using TesseraFramework::Tutorial::AndCondition;
using TesseraFramework::Tutorial::TrueCondition;
using TesseraFramework::Tutorial::TutorialStep_Condition;

constexpr int kChains = 20;
constexpr int kChainLength = 10;

std::string FlagKey(int chain, int step) {
    return "TutorialBench:Step" + std::to_string(chain) + "_" + std::to_string(step);
}

// Asset and player data folders of their own, with one saved bool per step.
class BenchFolders {
    bench::World world_{
        bench::World::Assets::Own};  // the first member: made before the rest, undone after them

public:
    BenchFolders() {
        SaveController asset;
        asset.Collections.Collections.emplace_back("TutorialBench");
        for (int c = 0; c < kChains; ++c) {
            for (int s = 0; s < kChainLength; ++s) {
                asset.Variables.emplace_back(
                    engine::Guid::NewGuid().ToString(), "Step" + std::to_string(c) + "_" + std::to_string(s),
                    "TutorialBench", VarOwner::Tutorial, PersistentTypeData::TypeData::Bool, "False");
            }
        }
        world_.WriteAsset("SaveManager/CollectionsNew.json", engine::JsonUtility::ToJson(asset));
        // Each completion logs a line; the terminal is not what a player waits for.
        engine::Debug::SetEcho(false);
    }
};

struct Graph {
    std::vector<std::vector<TutorialStep_Condition*>> chains;
    bool armed = false;  // the watchers complete due steps only while armed

    Graph() {
        std::vector<engine::Ref<TesseraFramework::Tutorial::Conditional>> lasts;
        for (int c = 0; c < kChains; ++c) {
            std::vector<TutorialStep_Condition*> chain;
            for (int s = 0; s < kChainLength; ++s) {
                auto* go = engine::GameObject::Create("Step");
                auto* step = go->AddComponent<TutorialStep_Condition>();
                step->stepID = FlagKey(c, s);
                step->tutorialCondition = go->AddComponent<TrueCondition>();
                if (s > 0) step->requiredTutorialStep = chain.back();
                step->OnConditionUpdate += [this, step] {
                    if (!armed) return;
                    step->Initialize();
                    if (step->LastResult()) step->CompleteAction();
                };
                chain.push_back(step);
            }
            lasts.emplace_back(chain.back());
            auto* end = engine::GameObject::Create("ChainDone");
            end->SetActive(false);
            auto* endNamed = end->AddComponent<FindableCondition>();
            endNamed->Id = "Chain" + std::to_string(c) + ".Done";
            endNamed->condition = chain.back();
            end->SetActive(true);
            chains.push_back(std::move(chain));
        }
        auto* go = engine::GameObject::Create("TutorialFinished");
        go->SetActive(false);
        auto* all = go->AddComponent<AndCondition>();
        all->conditions = lasts;
        auto* named = go->AddComponent<FindableCondition>();
        named->Id = "TutorialFinished";
        named->condition = all;
        go->SetActive(true);
        engine::Engine::Step(1.0f / 60);  // every node starts
    }

    // Back to the chain's start: no flag set, the head due, the rest waiting.
    void Rewind(int c) {
        armed = false;
        for (int s = 0; s < kChainLength; ++s)
            DuvorOvudoreva::SaveManager::SetPersistentVariable(FlagKey(c, s), false);
        for (auto* step : chains[c]) step->HandleWatchedEvent();
        armed = true;
    }
};

// Baseline: the ten saved writes that completing ten steps needs in any case.
void BM_TutorialSaveTenFlags(benchmark::State& state) {
    BenchFolders folders;
    Graph graph;
    std::vector<std::string> keys;
    for (int s = 0; s < kChainLength; ++s) keys.push_back(FlagKey(0, s));
    bool value = true;
    for (auto _ : state) {
        for (const auto& key : keys) DuvorOvudoreva::SaveManager::SetPersistentVariable(key, value);
        value = !value;
    }
    state.SetItemsProcessed(state.iterations() * kChainLength);
}
BENCHMARK(BM_TutorialSaveTenFlags);

// Completing the head of a chain: the other nine steps become due and complete inside the
// same call.
void BM_TutorialCompleteChainOf10(benchmark::State& state) {
    BenchFolders folders;
    Graph graph;
    int c = 0;
    for (auto _ : state) {
        state.PauseTiming();
        graph.Rewind(c);
        state.ResumeTiming();
        graph.chains[c].front()->CompleteAction();
        c = (c + 1) % kChains;
    }
    if (!DuvorOvudoreva::SaveManager::GetPersistentVariable<bool>(FlagKey(0, kChainLength - 1), false))
        state.SkipWithError("the chain did not complete");
    state.SetItemsProcessed(state.iterations() * kChainLength);
}
BENCHMARK(BM_TutorialCompleteChainOf10);

// Baseline: one look-up by text in a map of as many entries as the registry holds.
void BM_TutorialMapLookupBaseline(benchmark::State& state) {
    bench::World world;
    std::map<std::string, bool, std::less<>> table{{"TutorialFinished", false}};
    for (int c = 0; c < kChains; ++c) table.emplace("Chain" + std::to_string(c) + ".Done", true);
    for (auto _ : state) benchmark::DoNotOptimize(table.find(std::string_view("TutorialFinished"))->second);
}
BENCHMARK(BM_TutorialMapLookupBaseline);

void BM_TutorialIsTutorialFinished(benchmark::State& state) {
    BenchFolders folders;
    Graph graph;
    for (auto _ : state) benchmark::DoNotOptimize(SunnyAcreTutorial::IsTutorialFinished());
}
BENCHMARK(BM_TutorialIsTutorialFinished);

}  // namespace
