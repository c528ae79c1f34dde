#pragma once

#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

// The pool every tween lives in, and the operations over all of them. The engine updates the
// pool once per frame in its Tweens stage (after LateUpdate); tests and benchmarks may call
// Update themselves. Targets are compared by address: pass the object the tween was made on
// (the transform for moves and scales, the canvas group or image for fades).
namespace engine::tween {

class TweenManager {
public:
    // One frame: tweens on game time advance by deltaTime, SetUpdate(true) ones by
    // unscaledDeltaTime. Tweens made during the update start at the next one.
    static void Update(float deltaTime, float unscaledDeltaTime);

    // Kill answers how many tweens it killed; complete = true completes each first.
    static int KillAll(bool complete = false);
    // By target: tweens made on it or given it by SetTarget, and sequences that tween it.
    static int Kill(const void* target, bool complete = false);
    static int KillById(const TweenId& id, bool complete = false);
    static int CompleteAll();
    static int Complete(const void* target);
    static int CompleteById(const TweenId& id);
    static int PauseAll();
    static int Pause(const void* target);
    static int PauseById(const TweenId& id);
    static int PlayAll();
    static int Play(const void* target);
    static int PlayById(const TweenId& id);
    static int Restart(const void* target);
    static int RestartById(const TweenId& id);

    // Active tweens outside sequences, in the order they were made.
    static std::vector<Tween> TweensById(const TweenId& id, bool playingOnly = false);
    static std::vector<Tween> TweensByTarget(const void* target, bool playingOnly = false);
    static std::vector<Tween> PlayingTweens();
    static bool IsTweening(const void* target, bool alsoCheckIfIsPlaying = false);
    static int TotalActiveTweens();  // outside sequences
    static int TotalPlayingTweens();

    // Options new tweens take (a sequence's own ease is always Linear).
    static inline Ease defaultEase = Ease::OutQuad;
    static inline bool defaultAutoKill = true;
    static inline LoopType defaultLoopType = LoopType::Restart;

    // Room for this many tweens without growing during play.
    static void SetCapacity(int tweens);

    // Everything gone without callbacks; defaults back. Registered with the test reset.
    static void Reset();
};

}  // namespace engine::tween
