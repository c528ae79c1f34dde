// Taps on a full farm: Physics2D::OverlapPoint over 5,000 placed objects' touch outlines,
// against a plain scan of the same shapes in the same run, and the cost of the first query
// after something moved (the index re-files only what moved), against a query with nothing moved.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/BenchWorld.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using namespace engine::physics;

constexpr int kColliders = 5000;

// A 71 x 71 isometric farm of one-cell diamonds (1 x 0.6 units), each object at its own depth.
struct Farm {
    bench::World world;  // the first member: made before the rest, undone after them
    std::vector<Collider2D*> colliders;
    std::vector<Vector2> taps;
    GameObject* camera = nullptr;

    Farm() {
        for (int i = 0; i < kColliders; ++i) {
            const int x = i % 71, y = i / 71;
            GameObject* go = GameObject::Create("object");
            go->transform()->SetPosition({(x - y) * 0.5f, (x + y) * 0.3f, (x + y) * 0.3f});
            auto* poly = go->AddComponent<PolygonCollider2D>();
            poly->SetPoints({{-0.5f, 0}, {0, 0.3f}, {0.5f, 0}, {0, -0.3f}});
            colliders.push_back(poly);
        }
        camera = GameObject::Create("camera");
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> across(-35.0f, 35.0f), up(0.0f, 42.0f);
        for (int i = 0; i < 1024; ++i) taps.emplace_back(across(rng), up(rng));
        Physics2D::SyncTransforms();
    }
};

void BM_OverlapPoint5000(benchmark::State& state) {
    Farm farm;
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        Collider2D* c = Physics2D::OverlapPoint(farm.taps[i++ & 1023]);
        hits += c != nullptr;
        benchmark::DoNotOptimize(c);
    }
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapPoint5000);

// Baseline: the same shapes, already in world space, tested one by one.
void BM_ScanAllShapes5000(benchmark::State& state) {
    Farm farm;
    std::vector<WorldShape> shapes;
    for (Collider2D* c : farm.colliders) shapes.push_back(c->ComputeWorldShape());
    size_t i = 0;
    for (auto _ : state) {
        const Vector2 p = farm.taps[i++ & 1023];
        const WorldShape* best = nullptr;
        for (const WorldShape& s : shapes)
            if (PhysicsWorld::ShapeContains(s, p) && (best == nullptr || s.z < best->z)) best = &s;
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_ScanAllShapes5000);

// The first tap after one placed object moved (dragged a step) and the camera panned: what a
// frame of dragging adds to the next query.
void BM_OverlapPointAfterAMove5000(benchmark::State& state) {
    Farm farm;
    size_t i = 0;
    float x = 0.0f;
    for (auto _ : state) {
        farm.camera->transform()->SetPosition({x += 0.01f, 0.0f, -10.0f});
        // A different object every other tap, moved a step and then back.
        engine::Transform* moved = farm.colliders[(i / 2 * 7919) % kColliders]->transform();
        const Vector3 at = moved->position();
        moved->SetPosition({at.x + ((i & 1) != 0 ? -0.37f : 0.37f), at.y, at.z});
        benchmark::DoNotOptimize(Physics2D::OverlapPoint(farm.taps[i++ & 1023]));
    }
}
BENCHMARK(BM_OverlapPointAfterAMove5000);

}  // namespace
