/*
 * Plays a curtain's animator states by name, directly or as a timed "Enter" and "Exit" pair run by
 * a routine, and passes the end of the animation on to a callback.
 */
#include "presentation/hub/CurtainObject.h"

#include "engine/runtime/GameObject.h"

namespace Corvane::CentrilizedManager {

void CurtainObject::Start() {
    NavigationItem::Start();
    FindAnimator();
}

engine::anim::Animator* CurtainObject::FindAnimator() {
    // The animator found is kept, so the children are searched again only while none is known.
    if (!CurtainAnimator) CurtainAnimator = GetComponentInChildren<engine::anim::Animator>(true);
    return CurtainAnimator.get();
}

void CurtainObject::RunAnimation(std::string_view stateName) {
    if (engine::anim::Animator* animator = FindAnimator()) animator->Play(stateName);
}

void CurtainObject::EnterExitOnTime(float timeValue) { StartRoutine(EnterExit(timeValue)); }

engine::Routine CurtainObject::EnterExit(float timeValue) {
    RunAnimation("Enter");
    // The wait counts from the start of "Enter", so timeValue has to cover that animation as well
    // as the time the curtain stays closed.
    co_await engine::WaitForSeconds{timeValue};
    RunAnimation("Exit");
}

void CurtainObject::AnimationEnded() {
    if (animationEndedCallback) animationEndedCallback();
}

}  // namespace Corvane::CentrilizedManager
