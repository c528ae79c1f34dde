#pragma once

#include <string>
#include <string_view>

#include "engine/base/Event.h"

// The application as the phone sees it: pause, focus and quit, the player data folder, the
// platform and the app's identity. Pause, focus and quit reach every behaviour's hooks first
// (OnApplicationPause, OnApplicationFocus, OnApplicationQuit) and then the events below, so a
// listener that saves (PlayerPrefs) sees what the hooks wrote.
namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer };
enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

class Application {
public:
    static inline Event<void(bool)> pauseChanged;  // true when going to the background
    static inline Event<void(bool)> focusChanged;
    static inline Event<void()> quitting;

    // Ends the run loop after the current frame; the quit hooks and `quitting` run once.
    static void Quit();
    static bool isQuitting();
    static bool isPaused();
    static bool isFocused();
    static bool isPlaying() { return true; }
    static bool isEditor() { return false; }

    // The player data folder ($SUNNYACRE_DATA_DIR, else $XDG_DATA_HOME/sunnyacre, else
    // ~/.local/share/sunnyacre), created on first use.
    static std::string persistentDataPath();

    // The setting "platform" (Android when absent), unless a test or the front end sets it.
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    // "Android", "IPhonePlayer", ...; unknown names answer Android.
    static RuntimePlatform PlatformFromName(std::string_view name);
    static std::string_view PlatformName(RuntimePlatform platform);

    static std::string version();
    // Tests: as if another version of the app were installed (until the statics reset).
    static void SetVersion(std::string version);
    // The app's store id and the name the player knows it by: the settings
    // "application.identifier" and "application.productName" (empty when absent).
    static std::string identifier();
    static std::string productName();

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);  // 0 or less: as fast as possible

    // Test and front-end hooks: deliver what the phone would.
    static void SimulatePause(bool paused);
    static void SimulateFocus(bool focused);
    // Runs the quit hooks and `quitting` now (once per run) and asks the run loop to stop.
    static void SimulateQuit();

    static void Reset();

private:
    friend class Engine;
    static bool quitRequested();
    static void RunQuit();
};

}  // namespace engine
