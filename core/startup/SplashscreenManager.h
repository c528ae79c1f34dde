#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/runtime/MonoBehaviour.h"

// The title scene: asks for the game scene through the loading screen as soon as it starts,
// and holds it until the title animation's closing fade has covered the screen.
class SplashscreenManager : public engine::MonoBehaviour {
public:
    static constexpr int NEW_GAME_FLOW_VERSION = 2;

    std::string GameSceneName = "Game";
    bool WaitForSplashscreenEvent = true;
    engine::Color OverlayColor = engine::Color::black;
    float OverlayAnimationTime = 1.0f;
    bool finishedAnimation = false;

    // Animation events of the title.
    void OnFinishSplashscreenAnimation();
    void OnFinishAnimation() { finishedAnimation = true; }

protected:
    void Start() override;

private:
    void ReleaseLoad();
};
