/*
 * Takes one popup through set-up, show, hide and return to its pool. Initialize comes before the
 * first Show, because it records the position the popup rests at. HandleCompleteHideAnimation
 * hands the spawned object back under PoolKey.
 */
#include "presentation/windows/MenuPopup.h"

#include "presentation/pools/PoolManager.h"

namespace TesseraFramework {

void MenuPopup::Initialize() {
    SetInteractable(false);
    SetScale(0.0f);
    if (auto* target = Target()) menuShowingPosition = target->localPosition();
    SetBackgroundAlpha(0.0f);
    Initialized = true;
}

void MenuPopup::Show(float animationTime, UITransitionType animationType, float showDelay,
                     Callback OnComplete) {
    // The spawned root was left inactive by GetPopupByID; the popup may sit below it.
    if (ObjectBase && !ObjectBase->activeSelf()) ObjectBase->SetActive(true);
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    // Stops a hide still in progress, so it cannot work against the new show.
    KillTweens();
    ShowAnimation(animationTime, animationType, showDelay, std::move(OnComplete));
    SetInteractable(true);
}

void MenuPopup::Hide(float animationTime, UITransitionType animationType, Callback OnComplete) {
    KillTweens();
    HideAnimation(animationTime, animationType, std::move(OnComplete));
    SetInteractable(false);
}

void MenuPopup::ReturnToPool() {
    // A popup not obtained through GetPopupByID may lack these, and then stays where it is.
    if (ObjectBase && !PoolKey.empty()) {
        if (PoolManager* pools = PoolManager::Instance()) pools->Pools[PoolKey].Despawn(ObjectBase.get());
    }
}

void MenuPopup::HandleCompleteHideAnimation() {
    // Back in the pool before the hide-finished listeners run.
    ReturnToPool();
    MenuBase::HandleCompleteHideAnimation();
}

}  // namespace TesseraFramework
