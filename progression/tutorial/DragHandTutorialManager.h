#pragma once

#include <vector>

#include "engine/base/Vector3.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Tween.h"

// The hand's drag gesture: a path tween along way points, kept for reuse.
struct HandPathAnimation {
    engine::Ref<engine::Transform> hand;
    std::vector<engine::Vector3> waypoints;  // local positions, starting where the hand starts
    float duration = 1.5f;
    engine::tween::Ease ease = engine::tween::Ease::InOutSine;
};

// Shows a drag gesture with an animated hand: the path plays from its start whenever the
// object is enabled and pauses when it is disabled; with restartOnComplete it plays again
// restartDelay seconds after each run.
class DragHandTutorialManager : public engine::MonoBehaviour {
public:
    HandPathAnimation target;
    bool restartOnComplete = false;
    float restartDelay = 1.0f;

    // Bound to the end of the path.
    void OnComplete();
    bool IsPlaying() const { return tween_.IsPlaying(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void EnsureTween();
    engine::Routine RestartAfterDelay(float seconds);
    engine::tween::Tween tween_;
};
