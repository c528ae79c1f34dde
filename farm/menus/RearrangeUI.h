#pragma once

#include <functional>
#include <memory>

#include "core/records/FarmObjectData.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/RectTransform.h"
#include "presentation/windows/ButtonOptimizedAnim.h"
#include "presentation/windows/MenuWindow.h"

class FarmObjectSceneController;

// The edit window "Rearrange": floats over the edited object with accept, cancel, turn, water
// and remove, and confirms the edit when it has finished hiding.
class RearrangeUI : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* WindowId = "Rearrange";

    engine::Ref<ButtonOptimizedAnim> rotateButton;
    engine::Ref<ButtonOptimizedAnim> waterButton;
    engine::Ref<ButtonOptimizedAnim> removeButton;
    engine::Ref<engine::ui::RectTransform> transformReference;
    engine::Ref<FarmObjectSceneController> farmController;
    std::shared_ptr<FarmObjectData> farmObjectData;
    engine::Vector3 worldTargetPosition{};
    bool isShowing = false;
    // Set by the inventory when it hands over to this window; the inventory comes back when
    // this window closes.
    bool OpenInventoryOnClose = false;
    // How this window brings the inventory back; installed by the inventory window.
    static inline std::function<void()> ShowInventoryHook;

    void SetData(std::shared_ptr<FarmObjectData> data);
    void SetShowPosition(engine::Vector3 world);
    void AcceptMove();
    void CancelMove();
    void Rotate();
    void RemoveFarmObject();
    void WaterCrop();
    void StopPlacingUI();

    void Show(float animationTime, TesseraFramework::UITransitionType animationType, float showDelay,
              Callback OnComplete = {}) override;
    void Hide(float animationTime, TesseraFramework::UITransitionType animationType,
              Callback OnComplete = {}) override;
    void Initialize() override;
    void HandleCompleteHideAnimation() override;

protected:
    void Start() override;
    // The farm scene, with its builder, comes in after the game scene that holds this window.
    void Update() override;
    void OnDestroy() override;

private:
    void ListenToBuilder();
    FarmObjectSceneController* Farm();
    void ApplyButtonRules();
    void HandleStartShowing();
    void HandleStartHiding();
    void HandleFinishHiding();
    void FadeOut();
    void FadeIn();
    engine::Routine Follow();

    engine::RoutineHandle follow_{};
    bool following_ = false;
    bool listensToBuilder_ = false;
};
