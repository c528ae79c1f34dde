#pragma once

#include "engine/base/Vector3.h"
#include "engine/runtime/MonoBehaviour.h"

// Spins its object about the y axis at 100 degrees per second of game time.
class Rotate : public engine::MonoBehaviour {
public:
    engine::Vector3 angle{0.0f, 0.0f, 0.0f};

protected:
    void Start() override;
    void Update() override;
};
