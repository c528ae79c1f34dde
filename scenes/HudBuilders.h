#pragma once

#include "engine/runtime/GameObject.h"
#include "scenes/Theme.h"

// The game scene's heads-up display on the interface canvas, laid out for a phone held upright:
// the wallet's counters along the top, the storage icon, the inventory and the store buttons
// along the bottom. Built after the windows, so it stays on top of them and takes its taps first.
struct HudBuilders {
    // The size the interface canvas is laid out at; the canvas scaler fits it to the screen.
    static constexpr float kReferenceWidth = theme::kReferenceResolution.x;
    static constexpr float kReferenceHeight = theme::kReferenceResolution.y;

    static engine::GameObject* BuildHud(engine::GameObject& interfaceCanvas);
};
