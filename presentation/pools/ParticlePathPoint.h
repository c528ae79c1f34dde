#pragma once

// One intermediate point of a particle's flight: how far along the straight line it sits (0..1)
// and how far it may move sideways.
struct ParticlePathPoint {
    float positionRelativePath = 0.0f;
    float variationRelativePath = 0.0f;
};
