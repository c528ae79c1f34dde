#pragma once

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"

class SenderEvent;

// Counts the game's sessions in "TotalSessions" and reports the very first one; once per run.
class SessionTracking : public engine::MonoBehaviour {
public:
    static bool& initialized();

protected:
    void Start() override;

private:
    engine::Routine Track();
};

// Fires its configured event sender once per run, however often the main scene loads.
class LoadMainSceneTracking : public engine::MonoBehaviour {
public:
    engine::Ref<SenderEvent> eventSender;
    static bool& initialized();

protected:
    void Start() override;
};
