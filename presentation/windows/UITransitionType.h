#pragma once

#include <cstdint>

namespace TesseraFramework {

// How a window or popup comes and goes. None and Default are placeholders the controller
// replaces (by the window's own default, and by the system default).
enum class UITransitionType : int32_t {
    None = -1,
    Default = 0,
    ScaleChange = 1,
    FromHiddenPosition = 2,
    OverlayScreen = 3,
    Instant = 4,
};

}  // namespace TesseraFramework
