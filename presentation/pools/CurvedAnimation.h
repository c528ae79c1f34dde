#pragma once

#include <memory>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/base/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

// One reusable currency image of the particle controller: it flies from a start to a target
// along a quadratic curve with a random sideways bend, one placement per physics step, and
// gives up after 3 s of game time whatever the step.
namespace Corvane::Particles {

class CurvedAnimation : public engine::MonoBehaviour {
public:
    using CurrencyDelegate = engine::Delegate<void(CurvedAnimation*)>;

    // Every image waits on the same physics-step object.
    static inline const engine::WaitForFixedUpdate fixedWait{};
    // A flight never takes longer than this, in seconds of game time.
    static constexpr float kForcedEndSeconds = 3.0f;

    // Raised a physics step after the flight's end: the controller takes the image back.
    engine::Event<void(CurvedAnimation*)> AnimationEnd;
    // Raised after AnimationEnd, and when the flight is interrupted.
    engine::Event<void(CurvedAnimation*)> AnimationReset;
    // Run once when the current flight ends, then cleared.
    engine::Delegate<void()> endCall;
    // Curve parameter added per physics step.
    float speed = 0.04f;
    engine::RoutineHandle AnimatedNum;
    // The image's own canvas (for custom sorting layers), found when the component wakes.
    engine::Ref<engine::ui::Canvas> canvas;

    // The image, looked up the first time it is needed.
    engine::ui::Image* mRenderer();

    // A null sprite keeps the image's current one.
    void Play(engine::Vector3 StartPosition, engine::Vector3 TargetPosition,
              std::shared_ptr<engine::Sprite> iSprite);
    void PlayOnLayer(engine::Vector3 StartPosition, engine::Vector3 TargetPosition,
                     std::shared_ptr<engine::Sprite> iSprite, bool customLayer,
                     const std::string& customLayerName);
    // Stops a flying image where it is and hides it, without its end call; the image then
    // belongs to nobody: the controller no longer gets it back.
    void Interrupt();

protected:
    void Awake() override;

private:
    engine::Routine Flight(engine::Vector3 start, engine::Vector3 target);

    engine::Ref<engine::ui::Image> _renderer;
};

}  // namespace Corvane::Particles
