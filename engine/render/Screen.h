#pragma once

#include "engine/base/Rect.h"

// The screen in pixels. Headless runs use a phone held upright (1080 x 1920) unless a test or
// the front end says otherwise; cameras and canvases read it every time, so a change takes
// effect at once.
namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int width();
    static int height();
    // Both above zero, else ArgumentException.
    static void SetResolution(int width, int height);
    // Dots per inch; 0 when the device does not say. Headless: 440, a typical phone.
    static float dpi();
    static void SetDpi(float dpi);
    // The part of the screen not covered by notches and rounded corners; the whole screen
    // unless set.
    static Rect safeArea();
    static void SetSafeArea(Rect area);
    // The display's refresh rate in hertz; headless: 60.
    static int refreshRate();
    static void SetRefreshRate(int hertz);  // above zero, else ArgumentException
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);

    static void Reset();
};

}  // namespace engine
