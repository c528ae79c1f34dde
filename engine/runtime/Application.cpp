/*
 * Keeps the application's state in one State object and passes pause, focus and quit on to the
 * game. Each notification stores its new state, then calls the hook on the live behaviours, then
 * raises the matching event. Quitting has two steps: Quit only records the request, and RunQuit,
 * called by Engine at the end of a frame or directly through SimulateQuit, delivers the hooks and
 * the event once. Platform and version can be overridden until Reset puts the defaults back.
 */
#include "engine/runtime/Application.h"

#include <optional>

#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Guard.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/World.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"

namespace engine {
namespace {

struct State {
    bool quitRequested = false;
    bool quitDone = false;
    bool paused = false;
    bool focused = true;
    std::optional<RuntimePlatform> platform;  // set by SetPlatform, else read from the settings
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    int targetFrameRate = 60;
    std::optional<std::string> version;  // tests: an update of the app
};

// A function-local static is built on first use, so it is ready even when another static
// initialiser asks for it.
State& S() {
    static State s;
    return s;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::Application>(),
                               [] { Application::Reset(); }};

// Hooks may destroy objects, so each behaviour is held weakly while the others run.
template <typename Call>
void ForEachBehaviour(Call call) {
    // The list is filled before the first hook runs, so hooks may create or destroy behaviours
    // without disturbing the loop. One destroyed by an earlier hook gives a null ref and is
    // skipped; one created meanwhile is not called.
    std::vector<Ref<MonoBehaviour>> all;
    for (MonoBehaviour* mb : World::LiveBehaviours()) all.emplace_back(mb);
    for (auto& ref : all) {
        if (MonoBehaviour* mb = ref.get()) Guard([&] { call(mb); });
    }
}

}  // namespace

// Runs no hooks itself, so isQuitting stays false until RunQuit.
void Application::Quit() { S().quitRequested = true; }
bool Application::isQuitting() { return S().quitDone; }
bool Application::isPaused() { return S().paused; }
bool Application::isFocused() { return S().focused; }

std::string Application::persistentDataPath() { return Files::PersistentDataPath(); }

RuntimePlatform Application::platform() {
    // The setting is read once and kept: a later change to it shows only after Reset, while
    // SetPlatform takes effect at once.
    if (!S().platform) S().platform = PlatformFromName(Settings::GetString("platform", "Android"));
    return *S().platform;
}
void Application::SetPlatform(RuntimePlatform platform) { S().platform = platform; }

std::string Application::identifier() { return Settings::GetString("application.identifier", ""); }
std::string Application::productName() { return Settings::GetString("application.productName", ""); }

// Searches by comparing with PlatformName, so the spellings live in one place. The match is exact,
// including case: "android" is an unknown name that falls back to Android, and so would
// "linuxplayer".
RuntimePlatform Application::PlatformFromName(std::string_view name) {
    for (auto p : {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer, RuntimePlatform::LinuxPlayer,
                   RuntimePlatform::WindowsPlayer, RuntimePlatform::OSXPlayer}) {
        if (PlatformName(p) == name) return p;
    }
    return RuntimePlatform::Android;
}

std::string_view Application::PlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
    }
    return "Android";
}

std::string Application::version() { return S().version ? *S().version : std::string(SUNNYACRE_VERSION); }
void Application::SetVersion(std::string version) { S().version = std::move(version); }

NetworkReachability Application::internetReachability() { return S().reachability; }
void Application::SetInternetReachability(NetworkReachability reachability) {
    S().reachability = reachability;
}

int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { S().targetFrameRate = framesPerSecond; }

void Application::SimulatePause(bool paused) {
    // Stored first, so a hook or listener that asks isPaused gets the new value. The old value is
    // not compared, so two calls with the same value notify twice.
    S().paused = paused;
    ForEachBehaviour([paused](MonoBehaviour* mb) { mb->OnApplicationPause(paused); });
    pauseChanged.InvokeSafely(paused);
}

void Application::SimulateFocus(bool focused) {
    S().focused = focused;
    ForEachBehaviour([focused](MonoBehaviour* mb) { mb->OnApplicationFocus(focused); });
    focusChanged.InvokeSafely(focused);
}

void Application::SimulateQuit() { RunQuit(); }

bool Application::quitRequested() { return S().quitRequested; }

// Sets the request as well, so after SimulateQuit the next Engine::Step sees it and stops the run
// loop.
void Application::RunQuit() {
    S().quitRequested = true;
    if (S().quitDone) return;
    // Set before the hooks run, so a hook that calls SimulateQuit returns early above instead of
    // starting the hooks again.
    S().quitDone = true;
    ForEachBehaviour([](MonoBehaviour* mb) { mb->OnApplicationQuit(); });
    quitting.InvokeSafely();
}

// Also drops the event listeners, so none from an earlier run is called in the next.
void Application::Reset() {
    S() = State{};
    pauseChanged.Clear();
    focusChanged.Clear();
    quitting.Clear();
}

}  // namespace engine
