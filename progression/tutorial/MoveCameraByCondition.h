#pragma once

#include "engine/base/Vector2.h"
#include "progression/tutorial/ActionByCondition.h"

// Glides the camera to a point when the watched node is true, and completes the node when the
// move ends.
class MoveCameraByCondition : public TesseraFramework::Tutorial::ActionByCondition {
public:
    engine::Vector2 targetPosition{};
    float timeOrSpeed = 1.5f;
    bool moveBySpeed = false;
    float delay = 0.0f;

protected:
    void _handleWatchedEvent() override;
};
