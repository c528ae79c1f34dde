/*
 * Plays the base feedback, then, if active, spawns from the poolKey pool at targetPosition, or at
 * position when that is unset.
 */
#include "presentation/pools/PoolSpawnFeedback.h"

#include "presentation/pools/PoolManager.h"

void PoolSpawnFeedback::Play(engine::Vector3 position, float intensity) {
    engine::anim::Feedback::Play(position, intensity);
    if (!active) return;
    const engine::Vector3 at = targetPosition ? targetPosition->position() : position;
    PoolManager::Instance()->Pools[poolKey].Spawn(at, engine::Quaternion::identity);
}
