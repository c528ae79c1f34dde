#pragma once

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Routine.h"

// Counts the game's sessions in "TotalSessions" and reports the very first one; once per run.
class SessionTracking : public engine::MonoBehaviour {
public:
    static bool& initialized();

protected:
    void Start() override;

private:
    engine::Routine Track();
};
