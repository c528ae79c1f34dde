#pragma once

#include <string>
#include <vector>

#include "engine/base/AnimationCurve.h"
#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "presentation/pools/ParticlePathPoint.h"

// A flying interface particle: from where it was spawned along a curved path to a named HUD
// object (or an offset), then back to its pool.
class ParticleUI : public engine::MonoBehaviour {
public:
    using Action = engine::Delegate<void()>;
    using OnParticleEvent = engine::Event<void(ParticleUI*, Action)>;

    std::string poolKeyName;
    std::string targetName;
    engine::Ref<engine::ui::Image> particleImage;
    engine::Vector2 movePathDelayRange{0.0f, 0.02f};
    float movePathAnimTime = 5.5f;
    bool movePathSpeedBase = true;
    engine::AnimationCurve movePathAnimCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Vector2 movePathPosVariation{-0.25f, 0.25f};
    std::vector<ParticlePathPoint> pointsConfig{{0.05f, 1.0f}, {0.5f, 0.7f}, {0.9f, 0.14f}};
    engine::tween::PathType movePathType = engine::tween::PathType::CatmullRom;
    float scaleAnimTime = 1.0f;
    bool scaleSpeedBased = false;
    engine::tween::Ease scaleEaseType = engine::tween::Ease::InSine;
    engine::Vector3 normalScale{1, 1, 1};
    engine::Vector3 endScale{0.5f, 0.5f, 0.5f};
    OnParticleEvent OnStart;
    OnParticleEvent OnFinish;
    Action startCallback;
    Action finishCallback;
    bool useRelativePosition = false;
    engine::Vector3 _relativePosition{};
    engine::Vector3 _targetPosition{};

    // Raised when a flight ends without arriving (deactivated or taken back mid-flight), so
    // whoever pays through the particle can settle at once; the particle then goes back to its
    // pool.
    engine::Event<void(ParticleUI*)> OnInterrupted;

    engine::Vector3 TargetPosition();
    void SetTargetPosition(engine::Vector3 value) { _relativePosition = value; }
    engine::Transform* TargetTransform();
    engine::ui::RectTransform* myRectTransform();

    void SetSprite(std::shared_ptr<engine::Sprite> sprite);
    void SetActions(Action startAction, Action finishAction);
    void InitParticle();
    void MoveToTarget();
    void Despawn();
    void DespawnByTime(float time);
    void AdjustPositionUI();

    // Between the start of its path and its arrival.
    bool IsFlying() const { return flying_; }
    // Whether InitParticle found somewhere to fly to.
    bool HasDestination();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine MoveInPath();
    engine::Routine DespawnAfter(float time);
    void KillTweens();
    // An interrupted flight still hands the particle back, or the pool would count it as out
    // for ever.
    void ReturnToPool();

    engine::Ref<engine::Transform> _targetTransform;
    engine::Ref<engine::ui::RectTransform> _myRectTransform;
    bool flying_ = false;
};
