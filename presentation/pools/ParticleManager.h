#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/RectTransform.h"
#include "presentation/pools/ParticleUI.h"

// Flies payouts to their HUD counters as pooled interface particles, one every 0.1 s, and
// places floating amount texts.
//
// A payout is never lost: callers credit one share per finish callback, so when a bunch cannot
// finish (nothing to fly to, a particle or the manager deactivated mid-flight, the application
// pausing or quitting) every finish callback not yet made is made at once, and later arrivals
// of that bunch call nothing.
class ParticleManager : public engine::MonoBehaviour {
public:
    using Action = engine::Delegate<void()>;

    static constexpr int MAX_PARTICLES = 6;

    static ParticleManager* instance();

    void SpawnBunchOfUIParticles(int amount, const std::string& particleKey, engine::Vector3 spawnPosition,
                                 Action OnStart = {}, Action OnFinish = {},
                                 std::shared_ptr<engine::Sprite> particleSprite = nullptr);
    engine::GameObject* GenerateUIParticle(const std::string& particleKey, engine::Vector3 position,
                                           float duration);
    engine::GameObject* GenerateParticle(const std::string& particleKey, engine::Vector3 position);

    void OnStartParticle(ParticleUI* particle, Action action);
    void OnFinishParticle(ParticleUI* particle, Action action);

    // Bunches whose payout is still being paced.
    int pendingBunches() const { return static_cast<int>(bunches_.size()); }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    struct Bunch {
        int count = 0;     // particles the bunch shows
        int started = 0;   // start callbacks made
        int finished = 0;  // finish callbacks made
        bool settled = false;
        Action onStart;
        Action onFinish;
    };

    engine::Routine Bunch_(int n, std::string particleKey, engine::Vector3 position,
                           std::shared_ptr<Bunch> bunch, std::shared_ptr<engine::Sprite> sprite);
    engine::ui::RectTransform* ParticleCanvas();
    void Settle(const std::shared_ptr<Bunch>& bunch);
    void SettleAll();
    void HandleInterrupted(ParticleUI* particle);
    void Forget(const std::shared_ptr<Bunch>& bunch);

    std::vector<std::shared_ptr<Bunch>> bunches_;
    // Which bunch each flying particle pays for.
    std::vector<std::pair<engine::Ref<ParticleUI>, std::shared_ptr<Bunch>>> flights_;
};
