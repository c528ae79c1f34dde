#pragma once

#include "engine/runtime/Component.h"

// A component that can be switched on and off.
namespace engine {

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

protected:
    Behaviour() = default;
    // Called after the flag changed; MonoBehaviour runs OnEnable/OnDisable from here.
    virtual void OnEnabledChanged() {}

private:
    bool enabled_ = true;
};

}  // namespace engine
