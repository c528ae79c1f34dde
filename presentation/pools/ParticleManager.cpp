/*
 * Launches bunches of pooled UI particles and counts the start and finish callbacks already made,
 * so that an early end can still make the rest. Bunch_ launches one particle every 0.1 s, whose
 * events come back through OnStartParticle and OnFinishParticle. An interruption, a disable, a
 * pause or a quit leads to Settle instead. bunches_ holds the bunches still owed callbacks and
 * flights_ ties a flying particle to its bunch; Forget removes a bunch from both.
 */
#include "presentation/pools/ParticleManager.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "presentation/pools/PoolManager.h"

namespace {

// A function-local static is built on first use, so it can be reached from other static
// initialisers in whatever order they run. It is empty until Awake, and again once the reset
// callback below has run.
engine::Ref<ParticleManager>& Shared() {
    static engine::Ref<ParticleManager> instance;
    return instance;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<ParticleManager>(), [] { Shared().reset(); }};

}  // namespace

ParticleManager* ParticleManager::instance() { return Shared().get(); }

// The manager that wakes last becomes the shared one.
void ParticleManager::Awake() { Shared() = this; }

void ParticleManager::SpawnBunchOfUIParticles(int amount, const std::string& particleKey,
                                              engine::Vector3 spawnPosition, Action OnStart, Action OnFinish,
                                              std::shared_ptr<engine::Sprite> particleSprite) {
    // Nothing is owed for an amount of 0 or less: neither callback runs.
    if (amount <= 0) return;
    // An unknown key is a programming error: fail here, before anything is spawned or owed.
    (void)PoolManager::Instance()->Pools[particleKey];
    // The capped number also becomes the bunch's count, so above MAX_PARTICLES the callbacks run
    // MAX_PARTICLES times, not `amount` times. A caller that splits a reward has to divide by the
    // capped number.
    const int n = std::min(amount, MAX_PARTICLES);
    spawnPosition.z = 0.0f;
    auto bunch = std::make_shared<Bunch>();
    bunch->count = n;
    bunch->onStart = OnStart;
    bunch->onFinish = std::move(OnFinish);
    // Listed before the routine starts, so that SettleAll can find the bunch from its first
    // moment.
    bunches_.push_back(bunch);
    if (!isActiveAndEnabled()) {
        // An inactive manager runs no routine: the payout would wait for a pause or quit.
        Settle(bunch);
        return;
    }
    StartRoutine(Bunch_(n, particleKey, spawnPosition, bunch, std::move(particleSprite)));
}

engine::Routine ParticleManager::Bunch_(int n, std::string particleKey, engine::Vector3 position,
                                        std::shared_ptr<Bunch> bunch,
                                        std::shared_ptr<engine::Sprite> sprite) {
    for (int i = 0; i < n; ++i) {
        // The bunch may have been settled during the wait; launching more would show particles
        // whose callbacks have already been made.
        if (bunch->settled) co_return;
        engine::GameObject* go = GenerateUIParticle(particleKey, position, 0.0f);
        ParticleUI* particle = go != nullptr ? go->GetComponent<ParticleUI>() : nullptr;
        if (particle == nullptr) {
            engine::Debug::LogError("Particle: " + particleKey + " has no ParticleUI component");
            Settle(bunch);
            co_return;
        }
        if (sprite) particle->SetSprite(sprite);
        // The callbacks stored in the particle hold the bunch weakly, so a particle resting in its
        // pool does not keep an old bunch alive. A late call finds it gone or settled and does
        // nothing.
        std::weak_ptr<Bunch> weak = bunch;
        // Counted, so that settling early still makes the start callbacks of particles that
        // never launched (a caller may credit on start).
        Action start([weak] {
            auto b = weak.lock();
            if (!b || b->settled) return;
            // Counted before the callback runs: if the callback itself leads to Settle, for
            // instance by disabling the manager, this start is not made a second time.
            ++b->started;
            if (b->onStart) b->onStart();
        });
        Action finish([weak] {
            auto b = weak.lock();
            if (!b || b->settled) return;
            ++b->finished;
            if (b->onFinish) b->onFinish();
        });
        particle->SetActions(start, finish);
        const auto onStart =
            engine::Delegate<void(ParticleUI*, Action)>::Bind<&ParticleManager::OnStartParticle>(this);
        const auto onFinish =
            engine::Delegate<void(ParticleUI*, Action)>::Bind<&ParticleManager::OnFinishParticle>(this);
        const auto onInterrupted =
            engine::Delegate<void(ParticleUI*)>::Bind<&ParticleManager::HandleInterrupted>(this);
        // Removing before adding leaves one subscription on a reused particle. OnInterrupted needs
        // it most, since HandleInterrupted does not unsubscribe.
        particle->OnStart -= onStart;
        particle->OnStart += onStart;
        particle->OnFinish -= onFinish;
        particle->OnFinish += onFinish;
        particle->OnInterrupted -= onInterrupted;
        particle->OnInterrupted += onInterrupted;
        // Recorded before InitParticle, so that an event raised during that call already finds its
        // bunch.
        flights_.emplace_back(particle, bunch);
        particle->InitParticle();
        if (!particle->IsFlying()) {
            // Nowhere to fly to: pay the rest now rather than never.
            Settle(bunch);
            co_return;
        }
        co_await engine::WaitForSeconds{0.1f};
    }
}

void ParticleManager::OnStartParticle(ParticleUI* particle, Action action) {
    // One start is reported per launch; Bunch_ subscribes again when the particle is reused.
    if (particle != nullptr)
        particle->OnStart -=
            engine::Delegate<void(ParticleUI*, Action)>::Bind<&ParticleManager::OnStartParticle>(this);
    if (action) action();
}

void ParticleManager::OnFinishParticle(ParticleUI* particle, Action action) {
    std::shared_ptr<Bunch> bunch;
    if (particle != nullptr) {
        particle->OnFinish -=
            engine::Delegate<void(ParticleUI*, Action)>::Bind<&ParticleManager::OnFinishParticle>(this);
        auto it = std::find_if(flights_.begin(), flights_.end(),
                               [particle](const auto& f) { return f.first.get() == particle; });
        if (it != flights_.end()) {
            // The local shared_ptr keeps the bunch alive after its flight is erased, so the weak
            // pointer inside `action` can still lock it.
            bunch = it->second;
            flights_.erase(it);
        }
    }
    if (action) action();
    // With a count of 3, the first two finishes leave the bunch listed and the third removes it.
    if (bunch && bunch->finished >= bunch->count) Forget(bunch);
}

void ParticleManager::HandleInterrupted(ParticleUI* particle) {
    auto it = std::find_if(flights_.begin(), flights_.end(),
                           [particle](const auto& f) { return f.first.get() == particle; });
    // No recorded flight means the particle has finished or its bunch was settled, so nothing is
    // owed.
    if (it == flights_.end()) return;
    std::shared_ptr<Bunch> bunch = it->second;
    flights_.erase(it);
    // One interruption settles the whole bunch, including particles still flying or not yet
    // launched.
    Settle(bunch);
}

// With count 5, started 3 and finished 1, this makes 2 starts and then 4 finishes. The counters go
// up before the callbacks, so a nested Settle carries on from there instead of repeating one.
void ParticleManager::Settle(const std::shared_ptr<Bunch>& bunch) {
    if (!bunch || bunch->settled) return;
    // Through the caller's own callbacks, so its share arithmetic (the last takes the rest)
    // holds: first every start still owed, then every finish.
    while (bunch->started < bunch->count) {
        ++bunch->started;
        if (bunch->onStart) bunch->onStart();
    }
    while (bunch->finished < bunch->count) {
        ++bunch->finished;
        if (bunch->onFinish) bunch->onFinish();
    }
    // From here on the particles' callbacks and Bunch_ see the flag and stop.
    bunch->settled = true;
    Forget(bunch);
}

void ParticleManager::SettleAll() {
    // Iterates over a copy, because Settle calls Forget, which erases from bunches_ and would
    // invalidate the loop.
    auto pending = bunches_;
    for (auto& bunch : pending) Settle(bunch);
}

// The argument must not refer to an element of bunches_ or flights_, since the erasing would
// change it midway; callers pass a pointer of their own.
void ParticleManager::Forget(const std::shared_ptr<Bunch>& bunch) {
    bunches_.erase(std::remove(bunches_.begin(), bunches_.end(), bunch), bunches_.end());
    flights_.erase(
        std::remove_if(flights_.begin(), flights_.end(), [&](const auto& f) { return f.second == bunch; }),
        flights_.end());
}

void ParticleManager::OnDisable() { SettleAll(); }

void ParticleManager::OnApplicationPause(bool paused) {
    if (paused) SettleAll();
}

void ParticleManager::OnApplicationQuit() { SettleAll(); }

// An object named "ParticleCanvas" with a rectangle is preferred. Otherwise the manager's own
// object serves, gaining a Canvas on first need; later calls find that component and skip its
// setup.
engine::ui::RectTransform* ParticleManager::ParticleCanvas() {
    if (engine::GameObject* named = engine::GameObject::Find("ParticleCanvas")) {
        if (auto* rect = named->GetComponent<engine::ui::RectTransform>()) return rect;
    }
    auto* canvas = GetComponent<engine::ui::Canvas>();
    if (canvas == nullptr) {
        canvas = gameObject()->AddComponent<engine::ui::Canvas>();
        canvas->SetRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(engine::Camera::main());
        canvas->SetSortingLayerName("UI");
    }
    auto* rect = GetComponent<engine::ui::RectTransform>();
    if (rect == nullptr) rect = gameObject()->AddComponent<engine::ui::RectTransform>();
    return rect;
}

engine::GameObject* ParticleManager::GenerateUIParticle(const std::string& particleKey,
                                                        engine::Vector3 position, float duration) {
    engine::ui::RectTransform* canvas = ParticleCanvas();
    const engine::Vector3 flat{position.x, position.y, 0.0f};
    engine::GameObject* go =
        PoolManager::Instance()->Pools[particleKey].Spawn(flat, engine::Quaternion::identity);
    if (go == nullptr) return nullptr;
    // Without a main camera this default puts the particle at the centre of the canvas.
    engine::Vector3 v{0.5f, 0.5f, 0.0f};
    if (engine::Camera* camera = engine::Camera::main()) v = camera->WorldToViewportPoint(flat);
    const engine::Rect r = canvas->rect();
    const float W = r.width;
    const float H = r.height;
    go->transform()->SetParent(canvas, false);
    if (auto* rect = go->GetComponent<engine::ui::RectTransform>()) {
        // Viewport coordinates run from 0 to 1 across the view and are turned into offsets from
        // the centre: with W = 1000, v.x = 0.75 gives 750 - 500 = 250, and 0.5 gives 0.
        rect->SetAnchoredPosition({v.x * W - W / 2.0f, v.y * H - H / 2.0f});
    }
    go->SetActive(true);
    // Bunch_ passes 0, which sets no timed despawn.
    if (duration > 0.0f) {
        if (auto* particle = go->GetComponent<ParticleUI>()) {
            particle->DespawnByTime(duration);
        } else {
            engine::Debug::LogError("Particle: " + particleKey + " has no ParticleUI component");
        }
    }
    return go;
}

// Spawns at the world position as given, z included, without moving the object under the canvas or
// tracking it in a bunch.
engine::GameObject* ParticleManager::GenerateParticle(const std::string& particleKey,
                                                      engine::Vector3 position) {
    return PoolManager::Instance()->Pools[particleKey].Spawn(position, engine::Quaternion::identity);
}
