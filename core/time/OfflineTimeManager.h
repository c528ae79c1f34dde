#pragma once

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

// A stand-alone measure of the time spent outside the game, kept in the preference
// "Current_Date" (the device time in its packed 64-bit form, as decimal text). Written when the
// game goes to the background; read once when the component starts.
class OfflineTimeManager : public engine::MonoBehaviour {
public:
    static constexpr const char* kCurrentDateKey = "Current_Date";

    static OfflineTimeManager* instance();

    // Seconds from the stored date to the device's now, 0 when the clock went back. A first run
    // (no stored date) counts no time outside; a stored text that is not a packed date is
    // logged and counts none either.
    float GetSecondsOffline();
    void SaveDate();
    void OnQuitGameEvent() { SaveDate(); }
    bool HasPassedEnoughTime(float timeToCheck) const;

    double totalOffline = 0;

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
};
