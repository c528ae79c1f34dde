#pragma once

#include "engine/runtime/MonoBehaviour.h"

namespace Corvane::CentrilizedManager {

// A service the hub hands out (popup stack, audio, ads, analytics, purchases, daily rewards, QA
// tools). Init prepares it once the scene is up. Both the hub and the optional registry call
// Init, so every tool manager must treat a second call as a no-op: FirstInit gives it the flag.
class NimboToolManager : public engine::MonoBehaviour {
public:
    virtual void Init() = 0;

    bool IsInitialised() const { return initialised_; }

protected:
    NimboToolManager() = default;

    // True the first time only; an Init override returns at once when it answers false.
    bool FirstInit() {
        if (initialised_) return false;
        initialised_ = true;
        return true;
    }

private:
    bool initialised_ = false;
};

}  // namespace Corvane::CentrilizedManager
