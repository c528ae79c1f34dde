#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/startup/GameInfo.h"
#include "core/startup/GameModules.h"
#include "engine/base/Debug.h"
#include "engine/desktop/DesktopFrontEnd.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "scenes/GameScenes.h"
#include "services/analytics/DisableAnalyticsOnStartup.h"

namespace {

// Set from the signal handler, read by the first stage of the next frame: only there may the
// quit run (it saves, tells every behaviour and ends the loop).
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void RequestStop(int) { stopRequested = 1; }

void Usage() {
    std::fprintf(stderr,
                 "usage: sunnyacre [--frames N | --seconds S] [--window WxH] [--headless] [--mute]\n"
                 "                 [--screenshot FILE (with --frames or --seconds)]\n"
                 "  (no length: run until quit or Ctrl-C)\n");
}

constexpr const char* kHowToGetAWindow =
    "sunnyacre: no display here, running headless. For a window run it from a desktop session\n"
    "  (DISPLAY or WAYLAND_DISPLAY set), or over 'ssh -X'; --screenshot FILE works without one\n";

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// What the command line asks for.
struct RunOptions {
    // Headless runs (smoke tests) give a length; without one the game runs until it quits.
    int frames = -1;
    double seconds = -1;
    bool headless = false;
    engine::desktop::DesktopOptions window;
    std::string screenshot;
};

// The options, or the exit status when the command line is not understood (already explained).
std::optional<int> ParseArguments(int argc, char** argv, RunOptions& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--mute") {
            options.window.mute = true;
        } else if (arg == "--window" && i + 1 < argc) {
            if (!engine::desktop::DesktopFrontEnd::ParseWindowSize(argv[++i], options.window.width,
                                                                   options.window.height)) {
                std::fprintf(stderr, "sunnyacre: --window needs WIDTHxHEIGHT (64 to 8192 each), not '%s'\n",
                             argv[i]);
                return 2;
            }
        } else if (arg == "--screenshot" && i + 1 < argc) {
            options.screenshot = argv[++i];
        } else if ((arg == "--frames" || arg == "--seconds") && i + 1 < argc) {
            std::string_view value = argv[++i];
            bool ok = arg == "--frames" ? ParseNumber(value, options.frames) && options.frames >= 0
                                        : ParseNumber(value, options.seconds) &&
                                              std::isfinite(options.seconds) && options.seconds >= 0;
            if (!ok) {
                std::fprintf(stderr, "sunnyacre: %s needs a number of zero or more, not '%.*s'\n",
                             argv[i - 1], static_cast<int>(value.size()), value.data());
                return 2;
            }
        } else {
            Usage();
            return 2;
        }
    }
    if (!options.screenshot.empty() && options.frames < 0 && options.seconds < 0) {
        std::fprintf(stderr, "sunnyacre: --screenshot needs --frames N or --seconds S to say when\n");
        return 2;
    }
    return std::nullopt;
}

// A window when there is a display; a screenshot is drawn off-screen when there is none. Answers
// whether a player sits at a window, or the exit status when the screenshot cannot be drawn.
std::optional<int> StartFrontEnd(RunOptions& options, bool& playerAtScreen) {
    playerAtScreen = false;
    if (!options.headless) {
        std::string why;
        const bool display = engine::desktop::DesktopFrontEnd::DisplayAvailable();
        bool started = display && engine::desktop::DesktopFrontEnd::Start(options.window, &why);
        if (!started && !options.screenshot.empty()) {
            options.window.offscreen = true;
            started = engine::desktop::DesktopFrontEnd::Start(options.window, &why);
        }
        if (!started) {
            if (display) std::fprintf(stderr, "sunnyacre: no window (%s)\n", why.c_str());
            std::fputs(kHowToGetAWindow, stderr);
            if (!options.screenshot.empty()) return 1;
        }
        playerAtScreen = started && !options.window.offscreen;
    } else if (!options.screenshot.empty()) {
        options.window.offscreen = true;  // headless still draws what the screenshot shows
        std::string why;
        if (!engine::desktop::DesktopFrontEnd::Start(options.window, &why)) {
            std::fprintf(stderr, "sunnyacre: cannot draw the screenshot (%s)\n", why.c_str());
            return 1;
        }
    }
    return std::nullopt;
}

// Ctrl-C and a polite kill quit as the game's own quit does, at the start of the next frame.
void QuitOnStopSignals() {
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    engine::Engine::AddFrameStage(engine::FrameStage::EarlyUpdate, "SignalQuit", [] {
        if (stopRequested != 0 && !engine::Application::isQuitting()) {
            engine::Debug::Log("Stop requested; quitting");
            engine::Application::Quit();
        }
    });
}

void RunFor(const RunOptions& options) {
    if (options.frames >= 0) {
        engine::Engine::RunFrames(options.frames);
    } else if (options.seconds >= 0) {
        engine::Engine::RunFor(static_cast<float>(options.seconds));
    } else {
        engine::Engine::Run();
    }
}

// A timed run ends as a quit would, so the save is flushed and the next run loads it.
void Shutdown() {
    if (!engine::Engine::HasQuit()) {
        engine::Application::Quit();
        engine::Engine::Step();
    }
    engine::Engine::Reset();  // OnDisable/OnDestroy of whatever is left, as at a real exit
    engine::desktop::DesktopFrontEnd::Stop();
}

}  // namespace

int main(int argc, char** argv) {
    GameModules::Register();
    std::printf("%.*s %.*s\n", static_cast<int>(GameInfo::Name.size()), GameInfo::Name.data(),
                static_cast<int>(GameInfo::Version().size()), GameInfo::Version().data());
    std::fflush(stdout);

    RunOptions options;
    if (const auto status = ParseArguments(argc, argv, options)) return *status;
    bool playerAtScreen = false;
    if (const auto status = StartFrontEnd(options, playerAtScreen)) return *status;

    // Before any scene: the privacy choices of earlier runs act on the engine's analytics.
    DisableAnalyticsOnStartup::OnRuntimeMethodLoad();

    // With nobody at a window the consent scene is answered from the settings.
    GameScenes::Register({.answerConsentFromSettings = !playerAtScreen});
    auto indices = engine::SceneManager::RegisteredBuildIndices();
    if (indices.empty()) {
        engine::Debug::Log("No scene is registered; nothing to run");
        engine::desktop::DesktopFrontEnd::Stop();
        return 0;
    }

    QuitOnStopSignals();
    engine::SceneManager::LoadScene(indices.front());
    RunFor(options);
    int status = 0;
    if (!options.screenshot.empty() && !engine::desktop::DesktopFrontEnd::SaveScreenshot(options.screenshot))
        status = 1;
    Shutdown();
    return status;
}
