/*
 * Reports only real changes of the enabled flag, and stores it first so OnEnabledChanged reads the
 * new value.
 */
#include "engine/runtime/Behaviour.h"

#include "engine/runtime/GameObject.h"

namespace engine {

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    OnEnabledChanged();
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() != nullptr && gameObject()->activeInHierarchy();
}

}  // namespace engine
