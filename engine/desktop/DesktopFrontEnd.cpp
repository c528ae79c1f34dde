/*
 * Connects the engine to SDL and takes the connection down again. Start opens a window or an
 * offscreen surface, hands the resulting backend to graphics and text measurement, and registers a
 * frame stage that runs PumpEvents. Stop undoes this in an order that detaches users of the
 * backend before it is released. Both work on the one State behind S(), and SaveScreenshot reads
 * its image from the backend kept there.
 */
#include "engine/desktop/DesktopFrontEnd.h"

#include <SDL.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/SdlAudioOutput.h"
#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/input/SdlInput.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlBackend.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Files.h"
#include "engine/ui/Font.h"

namespace engine::desktop {

namespace {

// Start registers the frame stage under this name and Stop removes it by the same name, so the two
// must match.
constexpr const char* kStageName = "engine::desktop::DesktopFrontEnd";

// running turns true as soon as there is something to undo. window stays null offscreen, and
// subsystems remembers the exact flags to give back to SDL.
struct State {
    bool running = false;
    SDL_Window* window = nullptr;
    std::shared_ptr<SdlBackend> backend;
    Uint32 subsystems = 0;
};

// A function-local static is built on first use, so it does not depend on the order in which other
// sources initialise their globals.
State& S() {
    static State s;
    return s;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::desktop::DesktopFrontEnd>(),
                               [] { DesktopFrontEnd::Stop(); }};

}  // namespace

bool DesktopFrontEnd::DisplayAvailable() {
    // A variable that is set but empty counts as absent. Nothing is opened here, so Start can
    // still fail afterwards.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(name);
        if (v != nullptr && *v != '\0') return true;
    }
    return false;
}

bool DesktopFrontEnd::ParseWindowSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    auto number = [](std::string_view t, int& out) {
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        // The whole piece must be digits: "540x960x2" fails because parsing the second part stops
        // at the next x, and "540x" fails on an empty part.
        return ec == std::errc() && end == t.data() + t.size() && out >= 64 && out <= 8192;
    };
    int w = 0, h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    // Written only once both numbers are valid, so a failed parse leaves the caller's values
    // alone.
    width = w;
    height = h;
    return true;
}

bool DesktopFrontEnd::Start(const DesktopOptions& options, std::string* error) {
    // Starting twice replaces the earlier session instead of stacking a second one.
    Stop();
    State& s = S();
    // Takes the reason as its own string, copied before Stop makes SDL calls that could change
    // SDL's error text.
    auto fail = [&](std::string why) {
        if (error != nullptr) *error = std::move(why);
        Stop();
        return false;
    };
    // Offscreen drawing asks for events only, which is why it works without a display.
    const Uint32 wanted = options.offscreen ? SDL_INIT_EVENTS : SDL_INIT_VIDEO;
    if (SDL_InitSubSystem(wanted) != 0) return fail(SDL_GetError());
    s.subsystems = wanted;
    // Set before the window and backend exist, so a failure from here on is fully unwound by Stop.
    s.running = true;
    try {
        if (options.offscreen) {
            s.backend = SdlBackend::Offscreen(options.width, options.height);
        } else {
            s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, SDL_WINDOW_RESIZABLE);
            if (s.window == nullptr) return fail(SDL_GetError());
            s.backend = std::make_shared<SdlBackend>(s.window);
            SDL_StartTextInput();
        }
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    Screen::SetResolution(options.width, options.height);
    input::SdlInput::Reset();
    input::SdlInput::SetWindowSize(options.width, options.height);
    Graphics::SetBackend(s.backend);
    // Layouts measure labels with the faces they are drawn with.
    ui::Font::SetLineMeasure([backend = s.backend.get()](std::string_view line, float size, bool bold) {
        return backend->MeasureLine(line, size, bold);
    });
    Graphics::EnsureFrameStage();
    audio::SdlAudioOutput::SetMuted(options.mute);
    if (!options.mute) audio::SdlAudioOutput::Open();
    Engine::AddFrameStage(
        FrameStage::EarlyUpdate, kStageName, [] { PumpEvents(); }, 100);
    return true;
}

void DesktopFrontEnd::Stop() {
    State& s = S();
    if (!s.running) return;
    Engine::RemoveFrameStage(kStageName);
    audio::SdlAudioOutput::Close();
    // Withdraws the backend only if graphics still uses this one; a backend installed by other
    // code since then stays.
    if (s.backend && Graphics::headless() == nullptr && &Graphics::backend() == s.backend.get())
        Graphics::SetBackend(nullptr);
    // The measuring callback holds a raw pointer to the backend, so it must go before the backend
    // is released.
    ui::Font::SetLineMeasure(nullptr);
    // The backend was built on the window, so its reference is dropped before the window is
    // destroyed.
    s.backend.reset();
    if (s.window != nullptr) {
        SDL_StopTextInput();
        SDL_DestroyWindow(s.window);
    }
    s.window = nullptr;
    if (s.subsystems != 0) SDL_QuitSubSystem(s.subsystems);
    s.subsystems = 0;
    s.running = false;
}

bool DesktopFrontEnd::isRunning() { return S().running; }
bool DesktopFrontEnd::hasWindow() { return S().window != nullptr; }
// Borrowed pointer, null when stopped; do not keep it across Stop or another Start.
SdlBackend* DesktopFrontEnd::backend() { return S().backend.get(); }

void DesktopFrontEnd::PumpEvents() {
    SDL_Event e;
    // Empties the queue, so a frame sees the input that has arrived so far; a quit event does not
    // cut the loop short.
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_QUIT) {
            Application::Quit();
            continue;
        }
        // A size change with a zero side is not applied to the screen; it goes on to the input
        // handler like other window events.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
            e.window.data1 > 0 && e.window.data2 > 0) {
            // The screen is the window: cameras and canvases read it every frame.
            Screen::SetResolution(e.window.data1, e.window.data2);
            input::SdlInput::SetWindowSize(e.window.data1, e.window.data2);
            continue;
        }
        input::SdlInput::Handle(e);
    }
}

bool DesktopFrontEnd::SaveScreenshot(const std::string& path) {
    if (!S().backend || S().backend->framesDrawn() == 0) {
        Debug::LogError("Screenshot: no frame has been drawn");
        return false;
    }
    // Into an existing folder only, and atomically: a run stopped mid-write leaves no half file.
    const std::filesystem::path file(path);
    // A bare file name such as "shot.png" has no parent, so the current folder is checked.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::error_code ec;
    const std::string png = S().backend->ScreenshotPng();
    // With the error code argument, a failed folder lookup answers false instead of throwing.
    if (png.empty() || !std::filesystem::is_directory(folder, ec)) {
        Debug::LogError("Screenshot: could not write \"" + path + "\"");
        return false;
    }
    try {
        Files::WriteAllTextAtomic(file, png);
    } catch (const IOException& e) {
        Debug::LogError("Screenshot: could not write \"" + path + "\" (" + e.what() + ")");
        return false;
    }
    return true;
}

}  // namespace engine::desktop
