#pragma once

#include <cstdint>

#include "engine/runtime/MonoBehaviour.h"

// The base of scene objects gated by a farm level: a subclass says what changes when the gate
// opens or closes.
class UnlockableByFarmLevel : public engine::MonoBehaviour {
public:
    int32_t UnlockLevel() const { return _unlockLevel; }
    void UnlockLevel(int32_t value) { _unlockLevel = value; }
    bool IsUnlocked() const { return _isUnlocked; }
    void IsUnlocked(bool value) { _isUnlocked = value; }

    void Initialize() { OnUnlockStatusChange(); }

protected:
    virtual void OnUnlockStatusChange() = 0;

    int32_t _unlockLevel = 0;
    bool _isUnlocked = false;
};
