#pragma once

#include <cstdint>

#include "engine/runtime/Transform.h"

// The floating amount over what was just bought in the store screens: a text particle of the
// pool "UIBuySeedParticleKey", taken at the interface camera's screen origin, put on `target`,
// rising and fading over 1 s. Nothing (and a warning) when the scene has no such pool.
void SpawnBuyAmountParticle(engine::Transform* target, int32_t amount);
