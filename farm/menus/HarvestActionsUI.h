#pragma once

#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "farm/menus/HarvestMenuWindow.h"

// The window "HarvestAction": a small menu floating over a growing plant, with move, recycle,
// stats and skip buttons and the growth countdown.
class HarvestActionsUI : public HarvestMenuWindow {
public:
    engine::Ref<engine::ui::Text> harvestTimeText;
    engine::Ref<engine::ui::Image> harvestBarTimeImage;
    engine::Ref<engine::ui::Button> adSkipButton;
    engine::Ref<engine::ui::RectTransform> transformReference;
    engine::Vector3 worldTargetPosition{};
    bool isShowing = false;

    FarmObject* selectedObject() const { return selectedObject_.get(); }

    void SetData(FarmObject* farmObject, MyTimer* harvestTimer, MyTimer* wateringTimer);
    void SetTreeData(TreeObject* tree, MyTimer* harvestTimer, MyTimer* wateringTimer);
    void SetShowPosition(engine::Vector3 point);
    void UpdateTimers();
    void OnUpdateHarvestingTimer(MyTimer* timer);
    void OnTimerEnd(MyTimer* timer);
    void RemoveTimers() override;
    void ShowHarvestStatUI();

    void Initialize() override;
    void HandleCompleteHideAnimation() override;

private:
    void Listen(MyTimer* timer);
    void HandleStartShowing();
    void HandleStartHiding();
    engine::Routine PlaceUIStats();

    engine::Ref<FarmObject> selectedObject_;
    engine::RoutineHandle placing_;
};
