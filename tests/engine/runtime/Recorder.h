#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/ResetRegistry.h"
#include "engine/runtime/MonoBehaviour.h"

// A behaviour that writes "<object name>.<Hook>" to a shared log for each hook it gets (the
// per-frame hooks only the first time each), and can run a test action from any hook.
namespace runtime_test {

inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}
inline const engine::AutoReset kHookLogReset{"test.HookLog", [] { HookLog().clear(); }};

class Recorder : public engine::MonoBehaviour {
public:
    std::string wired;  // set by builders; shown at Awake to prove fields are wired before it
    std::function<void(Recorder&, const std::string& hook)> onHook;
    int updates = 0;

    void Note(const std::string& hook) {
        HookLog().push_back(name() + "." + hook);
        if (onHook) onHook(*this, hook);
    }

protected:
    void Awake() override { Note(wired.empty() ? "Awake" : "Awake[" + wired + "]"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (updates++ == 0) Note("Update");
    }
    void LateUpdate() override {
        if (!lateSeen_) Note("LateUpdate");
        lateSeen_ = true;
    }
    void FixedUpdate() override {
        if (!fixedSeen_) Note("FixedUpdate");
        fixedSeen_ = true;
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    bool lateSeen_ = false;
    bool fixedSeen_ = false;
};

inline void Mark(const std::string& text) { HookLog().push_back("-- " + text); }

}  // namespace runtime_test
