#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/startup/GameInfo.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "scenes/HubBuilders.h"
#include "scenes/InterfaceBuilders.h"
#include "services/analytics/DisableAnalyticsOnStartup.h"

namespace {

void Usage() { std::fprintf(stderr, "usage: sunnyacre [--frames N | --seconds S]\n"); }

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
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if ((arg == "--frames" || arg == "--seconds") && i + 1 < argc) {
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

    // Before any scene: the privacy choices of earlier runs act on the engine's analytics.
    DisableAnalyticsOnStartup::OnRuntimeMethodLoad();

    // Templates first: scenes and start-up code instantiate them by path (the overlay among them).
    InterfaceBuilders::RegisterTemplates();
    HubBuilders::RegisterTemplates();
    // The game clock (which drains the work other threads hand to the main thread, the save
    // store's debounced write among it) lives on the game scene's hub, HubBuilders::BuildHub.

    // Scenes are registered here as the game's scene builders arrive.
    auto indices = engine::SceneManager::RegisteredBuildIndices();
    if (indices.empty()) {
        engine::Debug::Log("No scene is registered yet; nothing to run");
        return 0;
    }
    engine::SceneManager::LoadScene(indices.front());

    if (frames >= 0) {
        engine::Engine::RunFrames(frames);
    } else if (seconds >= 0) {
        engine::Engine::RunFor(static_cast<float>(seconds));
    } else {
        engine::Engine::Run();
    }
    engine::Engine::Reset();  // OnDisable/OnDestroy of whatever is left, as at a real exit
    return 0;
}
