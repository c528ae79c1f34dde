#pragma once

#include <memory>
#include <string>
#include <string_view>

// The game on a desktop: a window sized like a phone held upright (resizable; the screen follows
// the window and the canvas scaler does the rest), SDL's events fed to the engine's input once
// per frame before the input stage, sound through the default audio device, and screenshots of
// the last frame. With `offscreen` nothing is shown: frames are drawn into a surface, which needs
// no display (CI, screenshots on a server).
namespace engine {
class SdlBackend;
}

namespace engine::desktop {

struct DesktopOptions {
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool offscreen = false;
    bool mute = false;
    std::string title = "Sunny Acre";
};

class DesktopFrontEnd {
public:
    // Opens the window (or the surface), the sound and the event pump, and makes the backend the
    // one frames are drawn with. False, with the reason in `error`, when there is no display (or
    // no video at all); nothing is left half open then.
    static bool Start(const DesktopOptions& options, std::string* error = nullptr);
    // Closes everything; the headless backend draws again.
    static void Stop();
    static bool isRunning();
    static bool hasWindow();
    static SdlBackend* backend();

    // Feeds SDL's waiting events to the engine (the frame stage does it each frame).
    static void PumpEvents();

    // The last frame as a PNG file. False, logged, when it cannot be written.
    static bool SaveScreenshot(const std::string& path);

    // "540x960" -> 540, 960; sizes from 64 to 8192 a side.
    static bool ParseWindowSize(std::string_view text, int& width, int& height);
    // Whether a display is there to open a window on (DISPLAY or WAYLAND_DISPLAY, or a video
    // driver named in SDL_VIDEODRIVER).
    static bool DisplayAvailable();
};

}  // namespace engine::desktop
