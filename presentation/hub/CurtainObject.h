#pragma once

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/base/Delegate.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "presentation/hub/NavigationItem.h"

namespace Corvane::CentrilizedManager {

// A curtain popup of the framework popup stack: plays its "Enter" state, waits, plays "Exit".
class CurtainObject : public NavigationItem {
public:
    engine::Ref<engine::anim::Animator> CurtainAnimator;
    engine::Delegate<void()> animationEndedCallback;

    void RunAnimation(std::string_view stateName);
    void EnterExitOnTime(float timeValue);
    // For an animation event at the end of the curtain's animation.
    void AnimationEnded();

protected:
    void Start() override;

private:
    engine::anim::Animator* FindAnimator();
    engine::Routine EnterExit(float timeValue);
};

}  // namespace Corvane::CentrilizedManager
