#pragma once

#include <string>

#include "engine/base/Vector2.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Transform.h"
#include "progression/tutorial/ActionByCondition.h"
#include "progression/tutorial/TutorialStep_Condition.h"

// Where the camera should look and how much room it needs around the point.
struct FocusTarget {
    engine::Ref<engine::Transform> targetTransform;
    engine::Vector2 targetPosition{};
    float up = 4.0f;
    float down = 1.0f;
    float right = 1.0f;
    float left = 1.0f;
    bool centerX = false;
    bool centerY = false;

    // Brings the point (the transform's, when set) and its margins into view. The camera does
    // nothing while it is already moving.
    void Focus();
};

// Brings an off-screen target into view when the watched node is true: once per run, or at
// every true check with canBeRepeated.
class FocusIfNotVisibleByCondition : public TesseraFramework::Tutorial::ActionByCondition {
public:
    FocusTarget focus;
    bool canBeRepeated = false;
    bool calledAction = false;

protected:
    void _handleWatchedEvent() override;
};

// Brings a target into view when a tutorial step completes. Whether it did is remembered in
// the saved bool actionName addresses, so with OneTimeAction it happens once per save; a step
// completed in an earlier run can still focus at start-up.
class FocusIfNotVisibleByTutorialStep : public engine::MonoBehaviour {
public:
    std::string actionName;
    FocusTarget focus;
    bool OneTimeAction = true;
    engine::Ref<TesseraFramework::Tutorial::TutorialStep_Condition> tutorialStep;

    void Initialize();
    void HandleWatchedEvent();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool listening_ = false;
};
