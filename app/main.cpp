#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/startup/GameInfo.h"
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

}  // namespace

int main(int argc, char** argv) {
    std::printf("%.*s %.*s\n", static_cast<int>(GameInfo::Name.size()), GameInfo::Name.data(),
                static_cast<int>(GameInfo::Version().size()), GameInfo::Version().data());
    std::fflush(stdout);

    // Headless runs (smoke tests) give a length; without one the game runs until it quits.
    int frames = -1;
    double seconds = -1;
    bool headless = false;
    engine::desktop::DesktopOptions window;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--mute") {
            window.mute = true;
        } else if (arg == "--window" && i + 1 < argc) {
            if (!engine::desktop::DesktopFrontEnd::ParseWindowSize(argv[++i], window.width, window.height)) {
                std::fprintf(stderr, "sunnyacre: --window needs WIDTHxHEIGHT (64 to 8192 each), not '%s'\n",
                             argv[i]);
                return 2;
            }
        } else if (arg == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else if ((arg == "--frames" || arg == "--seconds") && i + 1 < argc) {
            std::string_view value = argv[++i];
            bool ok = arg == "--frames"
                          ? ParseNumber(value, frames) && frames >= 0
                          : ParseNumber(value, seconds) && std::isfinite(seconds) && seconds >= 0;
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

    if (!screenshot.empty() && frames < 0 && seconds < 0) {
        std::fprintf(stderr, "sunnyacre: --screenshot needs --frames N or --seconds S to say when\n");
        return 2;
    }
    // A window when there is a display; a screenshot is drawn off-screen when there is none.
    bool playerAtScreen = false;
    if (!headless) {
        std::string why;
        const bool display = engine::desktop::DesktopFrontEnd::DisplayAvailable();
        bool started = display && engine::desktop::DesktopFrontEnd::Start(window, &why);
        if (!started && !screenshot.empty()) {
            window.offscreen = true;
            started = engine::desktop::DesktopFrontEnd::Start(window, &why);
        }
        if (!started) {
            if (display) std::fprintf(stderr, "sunnyacre: no window (%s)\n", why.c_str());
            std::fputs(kHowToGetAWindow, stderr);
            if (!screenshot.empty()) return 1;
        }
        playerAtScreen = started && !window.offscreen;
    } else if (!screenshot.empty()) {
        window.offscreen = true;  // headless still draws what the screenshot shows
        std::string why;
        if (!engine::desktop::DesktopFrontEnd::Start(window, &why)) {
            std::fprintf(stderr, "sunnyacre: cannot draw the screenshot (%s)\n", why.c_str());
            return 1;
        }
    }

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

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    engine::Engine::AddFrameStage(engine::FrameStage::EarlyUpdate, "SignalQuit", [] {
        if (stopRequested != 0 && !engine::Application::isQuitting()) {
            engine::Debug::Log("Stop requested; quitting");
            engine::Application::Quit();
        }
    });

    engine::SceneManager::LoadScene(indices.front());

    if (frames >= 0) {
        engine::Engine::RunFrames(frames);
    } else if (seconds >= 0) {
        engine::Engine::RunFor(static_cast<float>(seconds));
    } else {
        engine::Engine::Run();
    }
    int status = 0;
    if (!screenshot.empty() && !engine::desktop::DesktopFrontEnd::SaveScreenshot(screenshot)) status = 1;
    // A timed run ends as a quit would, so the save is flushed and the next run loads it.
    if (!engine::Engine::HasQuit()) {
        engine::Application::Quit();
        engine::Engine::Step();
    }
    engine::Engine::Reset();  // OnDisable/OnDestroy of whatever is left, as at a real exit
    engine::desktop::DesktopFrontEnd::Stop();
    return status;
}
