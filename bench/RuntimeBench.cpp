#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchWorld.h"
#include "engine/base/Event.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"

// Frame cost of the runtime: Update dispatch against the floor of a plain virtual call per
// object, routines parked on timed waits, and an event with many handlers.
namespace {

constexpr int kCount = 10000;

class Ticker : public engine::MonoBehaviour {
public:
    int ticks = 0;
    // The same work as Update, callable from a plain loop.
    virtual void Tick() { benchmark::DoNotOptimize(++ticks); }

protected:
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

void MakeTickers() {
    for (int i = 0; i < kCount; ++i) engine::GameObject::Create("T")->AddComponent<Ticker>();
    engine::Engine::Step(1.0f / 60);  // Start, and the unused hooks drop out of the dispatch
}

// A whole frame of 10,000 behaviours with an Update.
void BM_UpdateDispatch_Engine(benchmark::State& state) {
    bench::World world;
    MakeTickers();
    for (auto _ : state) engine::Engine::Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_UpdateDispatch_Engine);

// The baseline the target is set against: one plain virtual call on each of the same
// behaviours, so the memory they live in is the same and only the dispatch differs.
void BM_UpdateDispatch_PlainVirtual(benchmark::State& state) {
    bench::World world;
    MakeTickers();
    auto tickers = engine::FindObjectsOfType<Ticker>();
    // Through a member pointer the compiler cannot see, so the call stays a real virtual call
    // (a direct t->Tick() here is devirtualised and inlined, which the engine's cannot be).
    void (Ticker::*tick)() = &Ticker::Tick;
    benchmark::DoNotOptimize(tick);
    for (auto _ : state) {
        for (Ticker* t : tickers) (t->*tick)();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_UpdateDispatch_PlainVirtual);

// For scale: the same calls on small objects allocated back to back.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainTicker : PlainBase {
    int ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

void BM_UpdateDispatch_PlainVirtualCompact(benchmark::State& state) {
    bench::World world;
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kCount; ++i) objects.push_back(std::make_unique<PlainTicker>());
    void (PlainBase::*update)() = &PlainBase::Update;
    benchmark::DoNotOptimize(update);
    for (auto _ : state) {
        for (auto& o : objects) (o.get()->*update)();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_UpdateDispatch_PlainVirtualCompact);

class Waiter : public engine::MonoBehaviour {
public:
    engine::Routine Loop() {
        while (true) co_await engine::WaitForSeconds{0.25f};
    }
};

void BM_RoutinesWaitingForSeconds(benchmark::State& state) {
    bench::World world;
    auto* host = engine::GameObject::Create("Waiters")->AddComponent<Waiter>();
    for (int i = 0; i < kCount; ++i) host->StartRoutine(host->Loop());
    for (auto _ : state) engine::Engine::Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_RoutinesWaitingForSeconds);

struct Handler {
    int hits = 0;
    void On(int v) { hits += v; }
};

void BM_EventInvoke100Handlers(benchmark::State& state) {
    bench::World world;
    std::vector<Handler> handlers(100);
    engine::Event<void(int)> ev;
    for (auto& h : handlers) ev += engine::Delegate<void(int)>::Bind<&Handler::On>(&h);
    for (auto _ : state) ev.Invoke(1);
    benchmark::DoNotOptimize(handlers.front().hits);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_EventInvoke100Handlers);

}  // namespace
