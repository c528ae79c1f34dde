#pragma once

namespace engine {
class GameObject;
}  // namespace engine

// The tutorial's guidance in the game scene: on each step of the first session, what shows the
// player what to press or drag. A darkening overlay with a cut-out round the control a step asks
// for, a hand along each drag, and a camera focus on what may be off the screen when its step
// comes; each shown while its step is due.
class TutorialGuideBuilders {
public:
    // Names of what it builds, for the scene's tests.
    static constexpr const char* kCanvasName = "TutorialGuidance";
    static constexpr const char* kOverlayName = "Unmask";
    static constexpr const char* kHandName = "DragHand";

    // Placed once the tutorial, the windows, the heads-up display and the game scene's farm
    // objects are built (the farm scene's objects are found while their steps are due).
    static engine::GameObject* BuildGuidance(engine::GameObject* tutorial,
                                             engine::GameObject* interfaceCanvas);
};
