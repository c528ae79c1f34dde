/*
 * Moves a reusable image along a quadratic curve in its parent's space, using a routine that waits
 * on physics steps. Play shows the object and starts Flight, which runs the end call on arrival
 * and, a step later, raises AnimationEnd and then AnimationReset. Interrupt stops the routine from
 * outside and raises AnimationReset alone.
 */
#include "presentation/pools/CurvedAnimation.h"

#include <utility>

#include "engine/base/Random.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"

namespace Corvane::Particles {

void CurvedAnimation::Awake() { canvas = GetComponent<engine::ui::Canvas>(); }

engine::ui::Image* CurvedAnimation::mRenderer() {
    if (!_renderer) _renderer = GetComponent<engine::ui::Image>();
    return _renderer.get();
}

void CurvedAnimation::Play(engine::Vector3 StartPosition, engine::Vector3 TargetPosition,
                           std::shared_ptr<engine::Sprite> iSprite) {
    // A new Play replaces the running flight; two routines would otherwise both move the image.
    if (AnimatedNum.IsRunning()) StopRoutine(AnimatedNum);
    if (iSprite) {
        if (engine::ui::Image* image = mRenderer()) image->SetSprite(std::move(iSprite));
    }
    engine::Routine flight = Flight(StartPosition, TargetPosition);
    // The object has to be active before StartRoutine, because an inactive one runs no routine.
    gameObject()->SetActive(true);
    AnimatedNum = StartRoutine(std::move(flight));
}

void CurvedAnimation::PlayOnLayer(engine::Vector3 StartPosition, engine::Vector3 TargetPosition,
                                  std::shared_ptr<engine::Sprite> iSprite, bool customLayer,
                                  const std::string& customLayerName) {
    if (AnimatedNum.IsRunning()) StopRoutine(AnimatedNum);
    if (customLayer && canvas) canvas->SetSortingLayerName(customLayerName);
    Play(StartPosition, TargetPosition, std::move(iSprite));
}

engine::Routine CurvedAnimation::Flight(engine::Vector3 start, engine::Vector3 target) {
    const float forcedEnd = engine::Time::time() + kForcedEndSeconds;
    float t = 0.0f;

    // Placing the image at each world point and reading back localPosition converts both ends to
    // the parent's space. The start comes second, so the image is left there.
    engine::Transform* self = transform();
    self->SetPosition(target);
    const engine::Vector3 targetLocal = self->localPosition();
    self->SetPosition(start);
    const engine::Vector3 startLocal = self->localPosition();
    const float q = engine::Random::Range(-1000.0f, 1000.0f);
    // Only x is shifted, which makes the bend sideways. With start x 0, target x 200 and q = -400,
    // the control x is 400 and the image is at x = 0.5 * 400 + 0.25 * 200 = 250 when t is 0.5.
    const engine::Vector3 control{startLocal.x - q, startLocal.y, startLocal.z};

    while (t <= 1.0f) {
        const float u = 1.0f - t;
        const float x = u * u * startLocal.x + 2.0f * u * t * control.x + t * t * targetLocal.x;
        const float y = u * u * startLocal.y + 2.0f * u * t * control.y + t * t * targetLocal.y;
        self->SetLocalPosition(engine::Vector3{x, y, self->position().z});
        t += speed;
        // Running out of time leaves the loop but not the routine, so the end call and both events
        // still follow. It is also the only way out when speed is 0.
        if (engine::Time::time() > forcedEnd) break;
        co_await fixedWait;
    }

    if (endCall) {
        // Emptied before the call, so an end call that sets a new endCall does not have it wiped
        // afterwards.
        engine::Delegate<void()> call = std::exchange(endCall, nullptr);
        call();
    }

    co_await fixedWait;
    AnimationEnd.Invoke(this);
    AnimationReset.Invoke(this);
    AnimatedNum = {};
}

void CurvedAnimation::Interrupt() {
    if (!gameObject()->activeInHierarchy()) return;
    StopAllRoutines();
    gameObject()->SetActive(false);
    AnimationEnd.Clear();
    AnimationReset.Invoke(this);
}

}  // namespace Corvane::Particles
