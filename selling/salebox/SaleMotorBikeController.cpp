/*
 * Turns the sale box manager's events into motorbike animations and reports the arrival back to
 * it. Start subscribes to the manager; each box event then shows the motorbike and plays the
 * matching state, and ArriveEvent, called from the animation, tells the manager that its timer
 * event is finished. The manager found in Start is kept, and OnDestroy unsubscribes from that same
 * one.
 */
#include "selling/salebox/SaleMotorBikeController.h"

#include "engine/anim/AnimationEvent.h"
#include "engine/base/Delegate.h"
#include "selling/salebox/SaleBoxManager.h"

using Handler = engine::Delegate<void()>;

// The strings are the names by which animations reach these methods, so a name changed here must
// also change in the animation that calls it.
void SaleMotorBikeController::RegisterAnimationEvents() {
    engine::anim::AnimationEvents::Register("ArriveEvent", &SaleMotorBikeController::ArriveEvent);
    engine::anim::AnimationEvents::Register("DisableMotorbikeObject",
                                            &SaleMotorBikeController::DisableMotorbikeObject);
}

// Hidden from the beginning; the first box event shows it through Play.
void SaleMotorBikeController::Awake() { DisableMotorbikeObject(); }

void SaleMotorBikeController::Start() {
    SaleBoxManager* manager = SaleBoxManager::instance();
    boxManager = manager;
    // Without a manager nothing is subscribed, and the motorbike stays hidden.
    if (manager == nullptr) return;
    manager->BoxArrived += Handler::Bind<&SaleMotorBikeController::OnBoxArrived>(this);
    manager->BoxEnter += Handler::Bind<&SaleMotorBikeController::OnBoxEnter>(this);
    manager->BoxLeft += Handler::Bind<&SaleMotorBikeController::OnBoxLeft>(this);
}

void SaleMotorBikeController::OnDestroy() {
    if (SaleBoxManager* manager = boxManager.get()) {
        manager->BoxArrived -= Handler::Bind<&SaleMotorBikeController::OnBoxArrived>(this);
        manager->BoxEnter -= Handler::Bind<&SaleMotorBikeController::OnBoxEnter>(this);
        manager->BoxLeft -= Handler::Bind<&SaleMotorBikeController::OnBoxLeft>(this);
    }
}

// The object is shown before the state starts, because Awake or the DisableMotorbikeObject event
// may have hidden it.
void SaleMotorBikeController::Play(const char* state) {
    EnableMotorbikeObject();
    if (engine::anim::Animator* animator = motorbikeAnimator.get()) animator->Play(state);
}

void SaleMotorBikeController::OnBoxEnter() { Play(EnterAnimationKey); }
void SaleMotorBikeController::OnBoxArrived() { Play(IdleAnimationKey); }
void SaleMotorBikeController::OnBoxLeft() { Play(LeaveAnimationKey); }

void SaleMotorBikeController::ArriveEvent() {
    if (SaleBoxManager* manager = boxManager.get()) manager->FinishTimerEvent();
}

void SaleMotorBikeController::EnableMotorbikeObject() {
    if (motorbike) motorbike->SetActive(true);
}

void SaleMotorBikeController::DisableMotorbikeObject() {
    if (motorbike) motorbike->SetActive(false);
}
