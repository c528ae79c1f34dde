#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchWorld.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"

// Frame cost of 200 animators (the farm's customers, avatars and stands): each walks a looping
// state with a footstep event, and every few frames one is sent idle and back by its triggers.
// Against the floor of the same clocks kept in a flat array.
namespace {

using namespace engine;
using namespace engine::anim;

constexpr int kAnimators = 200;
constexpr float kDt = 1.0f / 60;

class Footsteps : public MonoBehaviour {
public:
    void OnStep(int32_t foot) { steps += foot; }
    int steps = 0;
};

std::shared_ptr<AnimatorController> CustomerController() {
    auto c = std::make_shared<AnimatorController>("Customer");
    c->AddParameter("walk", AnimatorControllerParameterType::Trigger);
    c->AddParameter("idle", AnimatorControllerParameterType::Trigger);
    c->AddParameter("speed", AnimatorControllerParameterType::Float);
    c->AddState("Walking", 0.8f, true);
    c->AddState("Idle", 1.5f, true);
    c->AddState("Turn", 0.25f, false);
    AnimationEvent e;
    e.functionName = "OnStep";
    e.time = 0.2f;
    e.intParameter = 1;
    c->AddEvent("Walking", e);
    e.time = 0.6f;
    c->AddEvent("Walking", e);
    c->AddTransition("Walking", "Idle").conditions.push_back({"idle", AnimatorConditionMode::If, 0});
    c->AddTransition("Idle", "Turn").conditions.push_back({"walk", AnimatorConditionMode::If, 0});
    auto& t = c->AddTransition("Turn", "Walking");
    t.hasExitTime = true;
    t.conditions.push_back({"speed", AnimatorConditionMode::Greater, 0.5f});
    return c;
}

void BM_Animators200_Frame(benchmark::State& state) {
    bench::World world;
    AnimationEvents::Register("OnStep", &Footsteps::OnStep);
    auto controller = CustomerController();
    std::vector<Animator*> animators;
    std::vector<Footsteps*> feet;
    for (int i = 0; i < kAnimators; ++i) {
        GameObject* go = GameObject::Create("Customer");
        feet.push_back(go->AddComponent<Footsteps>());
        Animator* a = go->AddComponent<Animator>();
        a->SetController(controller);
        a->SetFloat("speed", 1.0f);
        animators.push_back(a);
        a->Advance(static_cast<float>(i % 40) * kDt);  // out of step with each other
    }
    int frame = 0;
    for (auto _ : state) {
        Animator* a = animators[static_cast<size_t>(frame % kAnimators)];
        a->SetTrigger((frame / kAnimators) % 2 == 0 ? "idle" : "walk");
        for (Animator* each : animators) each->Advance(kDt);
        ++frame;
    }
    int steps = 0;
    for (auto* f : feet) steps += f->steps;
    benchmark::DoNotOptimize(steps);
    state.SetItemsProcessed(state.iterations() * kAnimators);
    state.counters["events/frame"] =
        static_cast<double>(steps) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_Animators200_Frame)->Unit(benchmark::kMicrosecond);

// The floor: each animator's clock and footstep marks in a flat array, no parameters,
// transitions, hooks or look-ups.
void BM_Animators200_PlainLoop(benchmark::State& state) {
    bench::World world;
    struct Plain {
        float time;
        float length;
        int steps;
    };
    std::vector<Plain> plain;
    for (int i = 0; i < kAnimators; ++i) plain.push_back({static_cast<float>(i % 40) * kDt, 0.8f, 0});
    for (auto _ : state) {
        for (Plain& p : plain) {
            const float before = p.time;
            p.time = std::fmod(p.time + kDt, p.length);
            for (float mark : {0.2f, 0.6f})
                if ((before < mark && p.time >= mark) ||
                    (p.time < before && (mark > before || mark <= p.time)))
                    ++p.steps;
        }
        benchmark::ClobberMemory();
    }
    int steps = 0;
    for (const auto& p : plain) steps += p.steps;
    benchmark::DoNotOptimize(steps);
    state.SetItemsProcessed(state.iterations() * kAnimators);
}
BENCHMARK(BM_Animators200_PlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
