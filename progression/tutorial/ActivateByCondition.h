#pragma once

#include "engine/runtime/Behaviour.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "progression/tutorial/ActionByCondition.h"

namespace TesseraFramework::Tutorial {

// Mirrors the watched node on a scene object: active exactly while the node equals setActive.
// Runs on every check, true or false.
class ActivateByCondition : public ActionByCondition {
public:
    engine::Ref<engine::GameObject> target;
    bool setActive = true;

protected:
    void _handleWatchedEvent() override;
};

}  // namespace TesseraFramework::Tutorial

// The same mirror for a component's enabled state.
class ActivateComponentByCondition : public TesseraFramework::Tutorial::ActionByCondition {
public:
    engine::Ref<engine::Behaviour> componentTarget;
    bool setActive = true;

protected:
    void _handleWatchedEvent() override;
};

// The same mirror for a button's interactable state.
class ButtonByCondition : public TesseraFramework::Tutorial::ActionByCondition {
public:
    engine::Ref<engine::ui::Button> buttonTarget;
    bool setActive = true;

protected:
    void _handleWatchedEvent() override;
};
