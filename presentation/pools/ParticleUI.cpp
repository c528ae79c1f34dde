/*
 * Flies a pooled particle to its target and hands it back to its pool. InitParticle starts the
 * flight and then raises OnStart; MoveInPath builds a path from pointsConfig, waits a random
 * moment and leaves the movement to tweens, whose completion calls Despawn. Despawn raises
 * OnFinish, while a deactivation in mid-flight raises OnInterrupted instead, and flying_ tells the
 * two apart. The start and finish callbacks are not called here, only passed to the event
 * handlers. SetActions and the spawn position must come before InitParticle.
 */
#include "presentation/pools/ParticleUI.h"

#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/runtime/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "presentation/pools/PoolManager.h"

engine::Transform* ParticleUI::TargetTransform() {
    if (!_targetTransform && !targetName.empty()) {
        if (engine::GameObject* found = engine::GameObject::Find(targetName))
            _targetTransform = found->transform();
    }
    return _targetTransform.get();
}

engine::Vector3 ParticleUI::TargetPosition() {
    if (useRelativePosition) return _targetPosition;
    engine::Transform* target = TargetTransform();
    return target != nullptr ? target->position() : transform()->position();
}

engine::ui::RectTransform* ParticleUI::myRectTransform() {
    if (!_myRectTransform) _myRectTransform = GetComponent<engine::ui::RectTransform>();
    return _myRectTransform.get();
}

bool ParticleUI::HasDestination() { return useRelativePosition || TargetTransform() != nullptr; }

void ParticleUI::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (particleImage) particleImage->SetSprite(std::move(sprite));
}

void ParticleUI::SetActions(Action startAction, Action finishAction) {
    startCallback = std::move(startAction);
    finishCallback = std::move(finishAction);
}

void ParticleUI::InitParticle() {
    if (!targetName.empty() || useRelativePosition) MoveToTarget();
    // Raised even when there is nowhere to fly, and after MoveToTarget, so a handler can already
    // rely on IsFlying and HasDestination.
    if (OnStart.HasHandlers()) OnStart.Invoke(this, startCallback);
}

void ParticleUI::MoveToTarget() {
    transform()->SetLocalScale(normalScale);
    // The offset counts from where the particle stands now: at (10, 5) with offset (0, 50) it
    // flies to (10, 55).
    if (useRelativePosition) _targetPosition = transform()->position() + _relativePosition;
    // A named target that is not in the scene leaves nothing to fly to.
    if (!HasDestination()) return;
    // Set before the routine starts, so a deactivation during its opening delay already counts as
    // an interruption.
    flying_ = true;
    StartRoutine(MoveInPath());
}

void ParticleUI::KillTweens() { engine::tween::TweenManager::Kill(transform(), false); }

engine::Routine ParticleUI::MoveInPath() {
    KillTweens();
    const engine::Vector3 current = transform()->position();
    const engine::Vector3 target = TargetPosition();
    const engine::Vector3 S{current.x, current.y, 0.0f};
    const engine::Vector3 E{target.x, target.y, 0.0f};
    const engine::Vector3 d = target - current;
    const float r = engine::Random::Range(movePathPosVariation.x, movePathPosVariation.y);

    std::vector<engine::Vector3> waypoints(pointsConfig.size() + 1);
    // Turning (d.x, d.y) by a quarter gives (-d.y, d.x), the sideways direction. From (0, 0) to
    // (100, 0) with r = 0.2, the point {0.5, 0.7} lies at x = 50 and y = 100 * 0.2 * 0.7 = 14.
    for (size_t k = 0; k < pointsConfig.size(); ++k) {
        engine::Vector3 P = S + (E - S) * engine::Mathf::Clamp01(pointsConfig[k].positionRelativePath);
        // Sideways, on the same side for every point of one flight.
        P.x -= d.y * r * pointsConfig[k].variationRelativePath;
        P.y += d.x * r * pointsConfig[k].variationRelativePath;
        waypoints[k] = P;
    }
    co_await engine::WaitForSeconds{engine::Random::Range(movePathDelayRange.x, movePathDelayRange.y)};

    transform()->SetPosition(S);
    waypoints.back() = E;
    auto adjust = Action::Bind(this, [this] { AdjustPositionUI(); });
    auto path = engine::tween::DOPath(transform(), std::move(waypoints), movePathAnimTime, movePathType, 12)
                    .SetSpeedBased(movePathSpeedBase)
                    .SetEase(movePathAnimCurve)
                    .OnStart(adjust)
                    .OnUpdate(adjust)
                    .OnComplete(Action::Bind<&ParticleUI::Despawn>(this));
    (void)path;
    if (normalScale != endScale) {
        engine::tween::DOScale(transform(), endScale, scaleAnimTime)
            .SetEase(scaleEaseType)
            .SetSpeedBased(scaleSpeedBased);
    }
}

void ParticleUI::AdjustPositionUI() {
    if (auto* rect = myRectTransform()) {
        engine::Vector3 p = rect->anchoredPosition3D();
        p.z = 0.0f;
        rect->SetAnchoredPosition3D(p);
    }
}

void ParticleUI::Despawn() {
    // An arrival, not an interruption: the pool's deactivation below must not count as one.
    flying_ = false;
    // Stopped before the scale is reset, or a scale tween still running could overwrite it.
    KillTweens();
    transform()->SetLocalScale(normalScale);
    ReturnToPool();
    if (OnFinish.HasHandlers()) OnFinish.Invoke(this, finishCallback);
}

void ParticleUI::DespawnByTime(float time) { StartRoutine(DespawnAfter(time)); }

engine::Routine ParticleUI::DespawnAfter(float time) {
    co_await engine::WaitForSeconds{time};
    Despawn();
}

// An interrupted flight skips the scale reset in Despawn, so the reset happens here on the next
// activation.
void ParticleUI::OnEnable() { transform()->SetLocalScale(normalScale); }

void ParticleUI::OnDisable() {
    KillTweens();
    if (flying_) {
        // Cleared first, so a nested OnDisable caused by a handler cannot raise OnInterrupted
        // twice.
        flying_ = false;
        OnInterrupted.Invoke(this);
        ReturnToPool();
    }
}

void ParticleUI::ReturnToPool() {
    // Found, never created: this also runs after the quit notification (when the pools' instance
    // answers null) and while the scene is torn down. A particle already free (taken back by its
    // pool) is left as it is.
    auto* pools = engine::FindObjectOfType<PoolManager>(true);
    // Contains is asked first because the table throws for an unregistered name.
    if (pools == nullptr || !pools->Pools.Contains(poolKeyName)) return;
    pools->Pools[poolKeyName].Despawn(gameObject());
}
