#pragma once

#include <string>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "presentation/windows/MenuBase.h"

namespace TesseraFramework {

// A popup lent by the pool named by its id, returned there when its hide ends. Its show never
// enables myCanvas, so popup templates leave it unset.
class MenuPopup : public MenuBase {
public:
    std::string PoolKey;
    engine::Ref<engine::GameObject> ObjectBase;

    void Show(float animationTime, UITransitionType animationType, float showDelay,
              Callback OnComplete = {}) override;
    void Hide(float animationTime, UITransitionType animationType, Callback OnComplete = {}) override;
    void Initialize() override;
    void HandleCompleteHideAnimation() override;
    // Puts the spawned copy back in its pool (popups spawned from one).
    void ReturnToPool();
};

// One entry of the popup queue.
struct ShowPopupStruct {
    engine::Ref<MenuPopup> popup;
    UITransitionType showTransitionType = UITransitionType::Default;
};

}  // namespace TesseraFramework
