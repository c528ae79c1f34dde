#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/base/Delegate.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Corvane::CentrilizedManager {

class PopupNavigationController;

enum class MemoryPopupType { Cached = 0, Disposable = 1 };

// The root component of a framework popup: opened and closed by its animator's "open" and
// "close" states (at once without an animator), covered while another popup is on top of it,
// and timed while it is open.
class NavigationItem : public engine::MonoBehaviour {
public:
    using OpenCloseEvent = engine::Delegate<void()>;

    static constexpr const char* kTimeSpentKeyPrefix = "Total_Time_Spent_Looking_";

    MemoryPopupType memoryType = MemoryPopupType::Cached;
    engine::Ref<PopupNavigationController> controller;
    bool animating = false;

    engine::ui::RectTransform* rectTransform() const { return rectTransform_.get(); }
    engine::anim::Animator* animator() const { return animator_.get(); }
    engine::ui::CanvasGroup* canvasGroup() const { return canvasGroup_.get(); }

    OpenCloseEvent onOpenCallback;
    OpenCloseEvent onCloseCallback;
    int32_t openHash = 0;
    int32_t closeHash = 0;
    // Whole seconds of the last view.
    int32_t timeSpent = 0;
    // Whether the item is covered by another popup and will be reopened.
    bool itemSaved = false;

    void SetOpenCloseCallbacks(OpenCloseEvent onOpen, OpenCloseEvent onClose);

    virtual void Open();
    virtual void Close();
    virtual void CloseWithoutWaitingForAnimation();
    // Runs the close callback once and clears it.
    void OnClose();
    virtual void OnOpenAnimationEnds();
    virtual void OnCloseAnimationEnds();
    // Covered by another popup: plays "close" and stays on the stack.
    void Save();
    virtual void ReOpen();
    virtual void CountTimeStarts();
    // Adds the whole seconds since CountTimeStarts to the item's counter and answers them.
    virtual int32_t CountTimeEnds();
    int32_t GetTotalTimeOpened() const;
    // The counter's key: the prefix and the object's name without any "(Clone)".
    std::string TimeSpentKey() const;

    // The state-machine links popup animators name, registered at start-up (the game's module
    // list).
    static void RegisterAnimatorLinks();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void SetGroup(float alpha, bool interactable, bool blocksRaycasts);
    void PlayState(int32_t hash);

    engine::Ref<engine::ui::RectTransform> rectTransform_;
    engine::Ref<engine::anim::Animator> animator_;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup_;
    // Seconds on the steady clock (unscaled, never moved by the device clock or the game clock's
    // offsets) when the view began.
    double startedRealtime_ = 0.0;
};

// On the animator's "open" state: leaving it ends the item's open animation.
class NavItemOpenLink : public engine::anim::StateMachineBehaviour {
public:
    engine::Ref<NavigationItem> item;
    void SetNavItem(NavigationItem* navItem) { item = navItem; }
    void OnStateExit(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

// On the animator's "close" state: leaving it ends the item's close animation.
class NavItemCloseLink : public engine::anim::StateMachineBehaviour {
public:
    engine::Ref<NavigationItem> item;
    void SetNavItem(NavigationItem* navItem) { item = navItem; }
    void OnStateExit(engine::anim::Animator& animator, const engine::anim::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;
};

}  // namespace Corvane::CentrilizedManager
