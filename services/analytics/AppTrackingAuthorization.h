#pragma once

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Routine.h"

// The tracking-permission prompt of another platform: nothing to ask on this one.
class AppTrackingAuthorization : public engine::MonoBehaviour {
protected:
    void Start() override;

private:
    engine::Routine WaitAFrame();
};
