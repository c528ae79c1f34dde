/*
 * Runs the edit window that hovers over the selected farm object. SetData stores the object's
 * record and picks the buttons for it; showing the window starts a routine that keeps its
 * rectangle over the object, and hiding stops that routine and drops the record. The button
 * handlers pass their work to the farm scene controller. The edit is confirmed when hiding has
 * finished, so whatever must happen to the object first, such as an undo, has to run before the
 * window starts to close. While the builder reports an object on the move, the window fades out
 * and ignores touches.
 */
#include "farm/menus/RearrangeUI.h"

#include "core/records/HarvestableData.h"
#include "core/util/TutorialState.h"
#include "engine/base/ResetRegistry.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenShortcuts.h"
#include "farm/camera/CameraRefs.h"
#include "farm/camera/MoveCameraController.h"
#include "farm/tilemap/FarmObjectBuilder.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "presentation/windows/MenuController.h"

namespace {

// The hook is static and outlives any one window, so a reset has to clear it; a callback kept
// longer could refer to an inventory window that is gone.
const engine::AutoReset kResetHook{engine::QualifiedTypeName<RearrangeUI>(),
                                   [] { RearrangeUI::ShowInventoryHook = nullptr; }};

TesseraFramework::MenuController* Menus() {
    return engine::FindObjectOfType<TesseraFramework::MenuController>();
}

// The dictionary is checked before the controller is asked, so an id with no registered window
// simply counts as not showing.
bool WindowShowing(const char* id) {
    TesseraFramework::MenuController* menus = Menus();
    return menus != nullptr && menus->menuWindowsDictionary.count(id) != 0 && menus->IsWindowShowing(id);
}

void GoBack() {
    if (TesseraFramework::MenuController* menus = Menus()) menus->GoBack();
}

bool IsHarvestable(const std::shared_ptr<FarmObjectData>& data) {
    return std::dynamic_pointer_cast<HarvestableData>(data) != nullptr;
}

void SetShown(const engine::Ref<ButtonOptimizedAnim>& button, bool shown) {
    if (ButtonOptimizedAnim* b = button.get()) b->gameObject()->SetActive(shown);
}

}  // namespace

// The farm scene can arrive after Initialize has run, so an empty reference is looked up again on
// each call. Callers still have to check for null.
FarmObjectSceneController* RearrangeUI::Farm() {
    if (!farmController) farmController = FarmObjectSceneController::Instance();
    return farmController.get();
}

void RearrangeUI::Initialize() {
    MenuWindow::Initialize();
    farmController = FarmObjectSceneController::Instance();
    isShowing = false;
    OnStartShowingEvent += engine::Delegate<void()>::Bind<&RearrangeUI::HandleStartShowing>(this);
    OnStartHidingEvent += engine::Delegate<void()>::Bind<&RearrangeUI::HandleStartHiding>(this);
    OnFinishHidingEvent += engine::Delegate<void()>::Bind<&RearrangeUI::HandleFinishHiding>(this);
}

void RearrangeUI::Start() { ListenToBuilder(); }

void RearrangeUI::Update() { ListenToBuilder(); }

// Tried from Start and then each frame until a builder turns up. The flag keeps it to one
// subscription, as a second one would start every fade twice.
void RearrangeUI::ListenToBuilder() {
    if (listensToBuilder_) return;
    if (FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance()) {
        builder->OnStartMovingObject += engine::Delegate<void()>::Bind<&RearrangeUI::FadeOut>(this);
        builder->OnStopMovingObject += engine::Delegate<void()>::Bind<&RearrangeUI::FadeIn>(this);
        listensToBuilder_ = true;
    }
}

void RearrangeUI::OnDestroy() {
    if (!listensToBuilder_) return;
    if (FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance()) {
        builder->OnStartMovingObject -= engine::Delegate<void()>::Bind<&RearrangeUI::FadeOut>(this);
        builder->OnStopMovingObject -= engine::Delegate<void()>::Bind<&RearrangeUI::FadeIn>(this);
    }
}

// Input goes off at once while the fade takes 0.3 seconds, so a half-faded button can't catch a
// touch. The window still counts as showing, so Follow keeps placing it.
void RearrangeUI::FadeOut() {
    if (engine::ui::CanvasGroup* group = CanvasGroup()) {
        engine::tween::DOFade(group, 0.0f, 0.3f).SetEase(engine::tween::Ease::Linear);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
}

void RearrangeUI::FadeIn() {
    if (engine::ui::CanvasGroup* group = CanvasGroup()) {
        engine::tween::DOFade(group, 1.0f, 0.3f).SetEase(engine::tween::Ease::Linear);
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
}

void RearrangeUI::SetData(std::shared_ptr<FarmObjectData> data) {
    farmObjectData = std::move(data);
    ApplyButtonRules();
}

// Two separate rules: an unfinished tutorial leaves the three buttons visible but not pressable,
// and the kind of record decides between water (harvestable) and rotate (the rest). With no
// record, the visibility stays as it was.
void RearrangeUI::ApplyButtonRules() {
    const bool finished = tutorial_state::IsFinished();
    for (const auto* button : {&rotateButton, &waterButton, &removeButton})
        if (ButtonOptimizedAnim* b = button->get()) b->SetInteractable(finished);
    if (!farmObjectData) return;
    const bool harvestable = IsHarvestable(farmObjectData);
    SetShown(rotateButton, !harvestable);
    SetShown(waterButton, harvestable);
}

// Viewport coordinates run from 0 to 1, while the result is measured from the middle of the
// reference rectangle: v.x = 0.75 with a width of 1000 gives 750 - 500 = 250. The world point is
// stored even when the window can't be placed yet, as Follow reads it for the camera.
void RearrangeUI::SetShowPosition(engine::Vector3 world) {
    worldTargetPosition = {world.x, world.y, 0.0f};
    engine::Camera* camera = CameraRef::Instance() != nullptr ? CameraRef::Instance()->MainCamera() : nullptr;
    engine::ui::RectTransform* reference = transformReference.get();
    engine::ui::RectTransform* target = Target();
    if (camera == nullptr || reference == nullptr || target == nullptr) return;
    const engine::Vector3 v = camera->WorldToViewportPoint(worldTargetPosition);
    const engine::Rect size = reference->rect();
    target->SetAnchoredPosition(
        {v.x * size.width - 0.5f * size.width, v.y * size.height - 0.5f * size.height});
}

void RearrangeUI::Show(float animationTime, TesseraFramework::UITransitionType animationType, float showDelay,
                       Callback OnComplete) {
    MenuWindow::Show(animationTime, animationType, showDelay, OnComplete);
    ApplyButtonRules();
}

void RearrangeUI::Hide(float animationTime, TesseraFramework::UITransitionType animationType,
                       Callback OnComplete) {
    MenuWindow::Hide(animationTime, animationType, OnComplete);
}

void RearrangeUI::HandleStartShowing() {
    isShowing = true;
    // A routine left from an earlier showing is stopped first, so that two of them don't move the
    // same window.
    if (following_) StopRoutine(follow_);
    following_ = true;
    follow_ = StartRoutine(Follow());
}

engine::Routine RearrangeUI::Follow() {
    if (MoveCameraController* camera = MoveCameraController::instance())
        camera->FocusIfNotVisible(worldTargetPosition, 0.7f, 1.0f, 1.5f, 1.0f, false, false);
    co_await engine::WaitForSeconds{0.1f};
    while (isShowing) {
        FarmObjectSceneController* farm = Farm();
        FarmObject* selected = farm != nullptr ? farm->SelectedFarmObject() : nullptr;
        if (selected != nullptr && farmObjectData && WindowShowing(WindowId)) {
            // Refreshes PositionReaUI from where the object stands now, so it must come before the
            // read below.
            selected->CalculateMySpriteOffset();
            SetShowPosition(selected->PositionReaUI);
        }
        co_await engine::NextFrame{};
    }
    // A routine that is stopped doesn't get this far, which is why StopPlacingUI clears the flag
    // too.
    following_ = false;
}

void RearrangeUI::StopPlacingUI() {
    if (following_) StopRoutine(follow_);
    following_ = false;
}

// With the record gone, the next showing needs SetData again before the rotate and water buttons
// are chosen anew.
void RearrangeUI::HandleStartHiding() {
    isShowing = false;
    StopPlacingUI();
    farmObjectData.reset();
}

void RearrangeUI::HandleFinishHiding() {
    if (FarmObjectSceneController* farm = Farm()) farm->AcceptMove();
    if (OpenInventoryOnClose) {
        // Cleared before the hook runs, so one request brings the inventory back once.
        OpenInventoryOnClose = false;
        if (ShowInventoryHook) ShowInventoryHook();
    }
}

void RearrangeUI::HandleCompleteHideAnimation() {
    MenuWindow::HandleCompleteHideAnimation();
    if (WindowShowing("Inventory")) return;
    if (FarmObjectSceneController* farm = Farm()) {
        farm->HideEmptyLand();
        farm->HidePlowableLand();
    }
}

// Stepping back is enough: HandleFinishHiding makes the farm accept the edit.
void RearrangeUI::AcceptMove() { GoBack(); }

void RearrangeUI::CancelMove() {
    // The undo runs before this window hides: its hiding accepts the edit, and with an instant
    // transition that would come first and leave nothing to undo. The undo closes this window
    // itself; the back step is only for a window still open.
    if (FarmObjectSceneController* farm = Farm()) farm->CancelMove();
    if (WindowShowing(WindowId)) GoBack();
}

void RearrangeUI::Rotate() {
    if (FarmObjectSceneController* farm = Farm()) farm->RotateFurni();
}

void RearrangeUI::RemoveFarmObject() {
    // Removal comes before the back step, because hiding ends in accepting the edit.
    if (FarmObjectSceneController* farm = Farm()) farm->RemoveSelectedFarmObject();
    GoBack();
}

void RearrangeUI::WaterCrop() {
    FarmObjectSceneController* farm = Farm();
    FarmObject* edited = farm != nullptr ? farm->SelectedFarmObject() : nullptr;
    // With nothing selected the window stays open.
    if (edited == nullptr) return;
    if (edited->FarmObjectType() == FarmObjectDataType::Tree)
        edited->WaterTree();
    else
        edited->WaterPlant();
    GoBack();
}
