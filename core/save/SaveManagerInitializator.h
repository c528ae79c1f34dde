#pragma once

#include "engine/runtime/MonoBehaviour.h"

// Placed first in a scene so the save store is ready before the scene's other components read
// it; it removes its own object once the scene starts.
class SaveManagerInitializator : public engine::MonoBehaviour {
protected:
    void Awake() override;
    void Start() override;
};
