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
// state with a footstep event, and every frame one is sent idle or back by its triggers. Against
// the floor of the same states, clocks and footstep calls written as a plain loop.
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

// The floor: the same three states, triggers, clocks and footsteps written out by hand for this
// one controller, each customer's state in a flat array and each footstep a direct call of its
// handler, with none of the engine's look-ups, hooks or guards.
void BM_Animators200_PlainLoop(benchmark::State& state) {
    bench::World world;
    enum class S : uint8_t { Walking, Idle, Turn };
    struct Plain {
        S state = S::Walking;
        float time = 0.0f;
        bool idle = false;
        bool walk = false;
        Footsteps* feet = nullptr;
    };
    constexpr float kWalk = 0.8f;
    constexpr float kTurn = 0.25f;
    constexpr float kMarks[] = {0.2f, 0.6f};
    std::vector<Plain> plain(kAnimators);
    std::vector<Footsteps*> feet;
    for (int i = 0; i < kAnimators; ++i) {
        feet.push_back(GameObject::Create("Customer")->AddComponent<Footsteps>());
        plain[i].feet = feet.back();
        plain[i].time = static_cast<float>(i % 40) * kDt;
    }
    // The marks passed in (from, to] of a looping state whose clock counts its loops.
    auto steps = [&](Plain& p, float from, float to) {
        for (float k = std::floor(from / kWalk); k <= std::floor(to / kWalk); k += 1.0f)
            for (float mark : kMarks)
                if (const float at = mark + k * kWalk; at > from && at <= to) p.feet->OnStep(1);
    };
    int frame = 0;
    for (auto _ : state) {
        Plain& poked = plain[static_cast<size_t>(frame % kAnimators)];
        ((frame / kAnimators) % 2 == 0 ? poked.idle : poked.walk) = true;
        for (Plain& p : plain) {
            float dt = kDt;
            if (p.state == S::Walking && p.idle) {
                p.idle = false;
                p.state = S::Idle;
                p.time = 0.0f;
            } else if (p.state == S::Idle && p.walk) {
                p.walk = false;
                p.state = S::Turn;
                p.time = 0.0f;
            }
            if (p.state == S::Turn && p.time + dt >= kTurn) {
                dt -= kTurn - p.time;
                p.state = S::Walking;
                p.time = 0.0f;
            }
            const float before = p.time;
            p.time += dt;
            if (p.state == S::Walking) steps(p, before, p.time);
        }
        ++frame;
        benchmark::ClobberMemory();
    }
    int total = 0;
    for (auto* f : feet) total += f->steps;
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * kAnimators);
    state.counters["events/frame"] =
        static_cast<double>(total) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_Animators200_PlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
