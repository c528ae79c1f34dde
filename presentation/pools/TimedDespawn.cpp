/*
 * Starts a countdown each time the object is enabled and, when it ends, returns the object to the
 * pool under poolKey.
 */
#include "presentation/pools/TimedDespawn.h"

#include "presentation/pools/PoolManager.h"

void TimedDespawn::OnEnable() { StartRoutine(DespawnLater(TimeBeforeDespawn)); }

engine::Routine TimedDespawn::DespawnLater(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    PoolManager::Instance()->Pools[poolKey].Despawn(gameObject());
}
