#pragma once

#include "engine/anim/Animator.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

class SaleBoxManager;

// The motorbike that brings and takes the sale box. Its animator sits on this object, the
// motorbike's picture on the child it shows and hides; the end of "Arrive" calls ArriveEvent,
// which is the moment the box counts as arrived.
class SaleMotorBikeController : public engine::MonoBehaviour {
public:
    static constexpr const char* IdleAnimationKey = "Waiting";
    static constexpr const char* EnterAnimationKey = "Arrive";
    static constexpr const char* LeaveAnimationKey = "Leaving";
    static constexpr const char* kAnimatorPath = "Animators/SaleMotorbike";

    engine::Ref<engine::GameObject> motorbike;
    engine::Ref<engine::anim::Animator> motorbikeAnimator;
    engine::Ref<SaleBoxManager> boxManager;

    void OnBoxEnter();
    void OnBoxArrived();
    void OnBoxLeft();
    // Animation events.
    void ArriveEvent();
    void EnableMotorbikeObject();
    void DisableMotorbikeObject();

    // The animation events above, by name; once per run.
    static void RegisterAnimationEvents();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Play(const char* state);
};
