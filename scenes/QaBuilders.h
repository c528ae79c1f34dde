#pragma once

namespace engine {
class GameObject;
}

// The QA tools' pieces of the game scene, built only in a QA build.
class QaBuilders {
public:
    // A full-screen canvas over everything holding the touch and frame-rate overlay. It never
    // catches a tap. Null when the QA tools are off.
    static engine::GameObject* BuildTouchOverlay();
};
