#include <benchmark/benchmark.h>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchWorld.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/localisation/Localization.h"
#include "presentation/localisation/LocalizeNimboRichLabel.h"

namespace {

using Lexicana::Localization;

// The shipped localisation in English, in a benchmark's world.
void SelectEnglish() { Localization::Instance()->SelectLanguage("en"); }

// 10,000 look-ups of a text with one argument form, as a window full of counters refreshes.
void BM_LookupWithSubstitution(benchmark::State& state) {
    bench::World world;
    SelectEnglish();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) benchmark::DoNotOptimize(Localization::Get("LEVEL_REACHED", {i}));
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_LookupWithSubstitution)->Unit(benchmark::kMillisecond);

// Baseline: the same 10,000 texts built by hand from a hash map, no localisation at all.
void BM_LookupBaseline(benchmark::State& state) {
    bench::World world;
    const std::unordered_map<std::string, std::string> texts{{"LEVEL_REACHED", "Level "}};
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            benchmark::DoNotOptimize(texts.at("LEVEL_REACHED") + std::to_string(i) + " reached!");
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_LookupBaseline)->Unit(benchmark::kMillisecond);

std::vector<engine::ui::Text*> Labels(int count, bool localised) {
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::ui::Canvas>();
    std::vector<engine::ui::Text*> labels;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Label", root->transform());
        engine::ui::RectTransform::Ensure(go);
        labels.push_back(go->AddComponent<engine::ui::Text>());
        if (localised) {
            go->SetActive(false);
            go->AddComponent<Lexicana::LocalizeNimboRichLabel>()->SetKey(i % 2 ? "LOADING" : "LEVEL_REACHED");
            go->SetActive(true);
        }
    }
    return labels;
}

// A language change with 500 live labels: texts, fonts and the save of the choice.
void BM_LanguageChange500Labels(benchmark::State& state) {
    bench::World world;
    SelectEnglish();
    Labels(500, true);
    bool spanish = false;
    for (auto _ : state) {
        spanish = !spanish;
        Localization::Instance()->SelectLanguage(spanish ? "es" : "en");
    }
}
BENCHMARK(BM_LanguageChange500Labels)->Unit(benchmark::kMillisecond);

// Baseline: setting the same 500 labels' texts directly.
void BM_LanguageChangeBaseline(benchmark::State& state) {
    bench::World world;
    SelectEnglish();
    auto labels = Labels(500, false);
    bool spanish = false;
    for (auto _ : state) {
        spanish = !spanish;
        for (auto* label : labels) label->SetText(spanish ? "Cargando..." : "Loading...");
    }
}
BENCHMARK(BM_LanguageChangeBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
