#pragma once

#include <string>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Routine.h"

// Returns its pooled object after a time, counted again at each hand-out. Deactivation ends the
// wait, so an object taken back early is not taken back twice.
class TimedDespawn : public engine::MonoBehaviour {
public:
    std::string poolKey;
    float TimeBeforeDespawn = 1.0f;

protected:
    void OnEnable() override;

private:
    engine::Routine DespawnLater(float seconds);
};
