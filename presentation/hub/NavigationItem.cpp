/*
 * Takes a popup through opening, being covered, reopening and closing. With an animator, Open and
 * Close only start a state, and the links on those states call the matching end method when the
 * state is left; without one, the end method is called at once. The closing end serves both
 * covering and real closing and tells them apart by itemSaved, while memoryType decides whether
 * the object is kept or destroyed. Awake has to run first, because it fetches the components and
 * hashes the other methods use.
 */
#include "presentation/hub/NavigationItem.h"

#include <cmath>

#include "engine/base/Debug.h"
#include "engine/base/MathUtil.h"
#include "engine/base/Text.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/storage/PlayerPrefs.h"

namespace Corvane::CentrilizedManager {

// Popup animators read from data name their links.
void NavigationItem::RegisterAnimatorLinks() {
    engine::anim::StateMachineBehaviour::Register<NavItemOpenLink>("NavItemOpenLink");
    engine::anim::StateMachineBehaviour::Register<NavItemCloseLink>("NavItemCloseLink");
}

void NavigationItem::Awake() {
    rectTransform_ = GetComponent<engine::ui::RectTransform>();
    animator_ = GetComponent<engine::anim::Animator>();
    canvasGroup_ = GetComponent<engine::ui::CanvasGroup>();
    openHash = engine::anim::Animator::StringToHash("open");
    closeHash = engine::anim::Animator::StringToHash("close");
    itemSaved = false;
    // The popup starts invisible and unusable, so nothing shows between its creation and the call
    // of Open.
    if (canvasGroup_) {
        canvasGroup_->SetAlpha(0.0f);
        canvasGroup_->SetInteractable(false);
    }
}

void NavigationItem::OnEnable() {
    engine::anim::Animator* anim = animator_.get();
    if (anim == nullptr) return;
    animating = false;
    // The links have to know their item before a state is left; a link without one ignores the
    // event, and the opening or closing would never be completed.
    for (NavItemOpenLink* link : anim->GetBehaviours<NavItemOpenLink>()) link->SetNavItem(this);
    for (NavItemCloseLink* link : anim->GetBehaviours<NavItemCloseLink>()) link->SetNavItem(this);
}

void NavigationItem::SetOpenCloseCallbacks(OpenCloseEvent onOpen, OpenCloseEvent onClose) {
    onOpenCallback = std::move(onOpen);
    onCloseCallback = std::move(onClose);
}

void NavigationItem::SetGroup(float alpha, bool interactable, bool blocksRaycasts) {
    engine::ui::CanvasGroup* group = canvasGroup_.get();
    if (group == nullptr) return;
    group->SetAlpha(alpha);
    group->SetInteractable(interactable);
    group->SetBlocksRaycasts(blocksRaycasts);
}

void NavigationItem::PlayState(int32_t hash) {
    if (engine::anim::Animator* anim = animator_.get()) anim->Play(hash, -1, 0.0f);
}

void NavigationItem::Open() {
    transform()->SetAsLastSibling();
    if (engine::ui::CanvasGroup* group = canvasGroup_.get()) {
        group->SetAlpha(1.0f);
        // Raycasts are blocked from the first frame of the animation, but the controls become
        // interactable only in OnOpenAnimationEnds. Taps in between reach neither this popup's
        // buttons nor what lies below.
        group->SetBlocksRaycasts(true);
    }
    if (animator_) {
        animating = true;
        PlayState(openHash);
    } else {
        gameObject()->SetActive(true);
        OnOpenAnimationEnds();
    }
}

void NavigationItem::OnOpenAnimationEnds() {
    animating = false;
    // The callback is moved out and the field cleared before the call, so it runs once and may
    // itself set a new callback without that one being wiped afterwards.
    OpenCloseEvent callback = std::move(onOpenCallback);
    onOpenCallback = nullptr;
    if (callback) callback();
    if (engine::ui::CanvasGroup* group = canvasGroup_.get()) {
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
}

void NavigationItem::Close() {
    // Cleared before the animation starts, so that OnCloseAnimationEnds treats this as a real
    // close even if the popup was covered before.
    itemSaved = false;
    if (memoryType == MemoryPopupType::Cached) transform()->SetAsFirstSibling();
    if (engine::ui::CanvasGroup* group = canvasGroup_.get()) group->SetInteractable(false);
    if (animator_) {
        animating = true;
        PlayState(closeHash);
    } else {
        gameObject()->SetActive(false);
        OnCloseAnimationEnds();
    }
}

// Only the view vanishes at once. With an animator, the close callback and the clean-up still wait
// until the "close" state is left.
void NavigationItem::CloseWithoutWaitingForAnimation() {
    SetGroup(0.0f, false, false);
    Close();
}

void NavigationItem::OnClose() {
    OpenCloseEvent callback = std::move(onCloseCallback);
    onCloseCallback = nullptr;
    if (callback) callback();
}

void NavigationItem::OnCloseAnimationEnds() {
    animating = false;
    if (memoryType == MemoryPopupType::Disposable) {
        // A covered popup only steps aside: its close callback belongs to the moment it leaves
        // the stack, not to the moment another popup covers it.
        if (!itemSaved) OnClose();
        gameObject()->SetActive(false);
        if (!itemSaved) engine::Object::Destroy(gameObject());
    } else {
        // A covered cached popup stays active, only transparent and letting raycasts through; a
        // closed one is also deactivated, ready to be opened again.
        SetGroup(0.0f, false, false);
        if (!itemSaved) {
            OnClose();
            gameObject()->SetActive(false);
        }
    }
}

void NavigationItem::Save() {
    // Set before the state plays, because the end of the same "close" state reads it to keep the
    // callback and the object.
    itemSaved = true;
    if (animator_) {
        PlayState(closeHash);
    } else {
        engine::Debug::LogWarning("ON CLOSE : No animator attached to Navigation Item", this);
    }
}

void NavigationItem::ReOpen() {
    itemSaved = false;
    // A covered disposable popup was deactivated when its close animation ended, so it has to be
    // active again before its animator can play.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (animator_) {
        animating = true;
        PlayState(openHash);
    } else {
        engine::Debug::LogWarning("ON OPEN : No animator attached to Navigation Item", this);
    }
    transform()->SetAsLastSibling();
    // A covered cached popup was left at alpha 0. Its raycasts and interactability come back
    // later, in OnOpenAnimationEnds.
    if (engine::ui::CanvasGroup* group = canvasGroup_.get()) group->SetAlpha(1.0f);
}

void NavigationItem::CountTimeStarts() { startedRealtime_ = engine::Time::realtimeSinceStartupAsDouble(); }

int32_t NavigationItem::CountTimeEnds() {
    const double elapsed = engine::Time::realtimeSinceStartupAsDouble() - startedRealtime_;
    const double whole = std::floor(elapsed > 0.0 ? elapsed : 0.0);
    // Converting a double beyond the int32 range is undefined, so the value is capped before the
    // cast. A view of 12.9 seconds counts as 12, and a negative span as 0.
    timeSpent = whole >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(whole);
    const std::string key = TimeSpentKey();
    // A stored total of 100 and a view of 12 give 112; near the int32 limit the sum stays at the
    // limit instead of wrapping to a negative total.
    engine::PlayerPrefs::SetInt(key, engine::math::SaturatingAdd(GetTotalTimeOpened(), timeSpent));
    return timeSpent;
}

int32_t NavigationItem::GetTotalTimeOpened() const { return engine::PlayerPrefs::GetInt(TimeSpentKey(), 0); }

std::string NavigationItem::TimeSpentKey() const {
    // An object named "Shop(Clone)" counts under "Total_Time_Spent_Looking_Shop", so all instances
    // of one prefab share a counter that outlives them.
    return std::string(kTimeSpentKeyPrefix) + engine::text::Replace(gameObject()->name(), "(Clone)", "");
}

void NavItemOpenLink::OnStateExit(engine::anim::Animator&, const engine::anim::AnimatorStateInfo&, int) {
    if (NavigationItem* navItem = item.get()) navItem->OnOpenAnimationEnds();
}

void NavItemCloseLink::OnStateExit(engine::anim::Animator&, const engine::anim::AnimatorStateInfo&, int) {
    if (NavigationItem* navItem = item.get()) navItem->OnCloseAnimationEnds();
}

}  // namespace Corvane::CentrilizedManager
