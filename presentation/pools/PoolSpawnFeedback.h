#pragma once

#include <string>

#include "engine/anim/Feedback.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Transform.h"

// A feedback step that spawns a pooled object at a transform's place.
class PoolSpawnFeedback : public engine::anim::Feedback {
public:
    std::string poolKey;
    engine::Ref<engine::Transform> targetPosition;

    void Play(engine::Vector3 position, float intensity) override;
};
