#pragma once

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "progression/tutorial/SenderEvent.h"

// Fires its configured event sender once per run, however often the main scene loads.
class LoadMainSceneTracking : public engine::MonoBehaviour {
public:
    engine::Ref<SenderEvent> eventSender;
    static bool& initialized();

protected:
    void Start() override;
};
