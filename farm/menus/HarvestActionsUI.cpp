#include "farm/menus/HarvestActionsUI.h"

#include "core/time/MyTimer.h"
#include "engine/runtime/Routine.h"
#include "farm/menus/HarvestStatUI.h"
#include "farm/objects/FarmObjectWindows.h"
#include "farm/objects/FlowerObject.h"
#include "farm/objects/TreeObject.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/windows/MenuController.h"
#include "services/ads/PlacementKeys.h"
#include "services/ads/ToolAdsManager.h"

namespace {
using TimerHandler = engine::Delegate<void(MyTimer*)>;

bool VideoAvailable() {
    Corvane::CentrilizedManager::ToolAdsManager* ads = Nimbo::Ads();
    return ads != nullptr && ads->IsAdCappedAvailable(PlacementKeys::None);
}
}  // namespace

void HarvestActionsUI::Initialize() {
    MenuWindow::Initialize();
    OnStartHidingEvent += engine::Delegate<void()>::Bind<&HarvestActionsUI::HandleStartHiding>(this);
    OnStartShowingEvent += engine::Delegate<void()>::Bind<&HarvestActionsUI::HandleStartShowing>(this);
}

void HarvestActionsUI::Listen(MyTimer* timer) {
    if (adSkipButton) adSkipButton->gameObject()->SetActive(VideoAvailable());
    // Crops and flowers grow on their saved dates and come without a countdown.
    if (timer == nullptr) return;
    timer->OnCompleteTimer += TimerHandler::Bind<&HarvestActionsUI::OnTimerEnd>(this);
    timer->OnUpdateTimer += TimerHandler::Bind<&HarvestActionsUI::OnUpdateHarvestingTimer>(this);
}

void HarvestActionsUI::SetData(FarmObject* farmObject, MyTimer* harvest, MyTimer* watering) {
    RemoveTimers();
    KeepCrop(farmObject);
    selectedObject_ = farmObject;
    KeepTimers(harvest, watering);
    Listen(harvest);
}

void HarvestActionsUI::SetTreeData(TreeObject* tree, MyTimer* harvest, MyTimer* watering) {
    RemoveTimers();
    KeepTree(tree);
    selectedObject_ = tree;
    KeepTimers(harvest, watering);
    Listen(harvest);
}

void HarvestActionsUI::SetShowPosition(engine::Vector3 point) {
    worldTargetPosition = {point.x, point.y, 0.0f};
    AnchorWindowOver(*this, transformReference.get(), worldTargetPosition);
}

void HarvestActionsUI::OnUpdateHarvestingTimer(MyTimer* /*timer*/) { UpdateTimers(); }

void HarvestActionsUI::UpdateTimers() {
    MyTimer* timer = harvestTimer.get();
    if (timer == nullptr) return;
    const float r = timer->RemainingTime();
    if (harvestTimeText) harvestTimeText->SetText(FormatRemaining(r));
    if (harvestBarTimeImage) harvestBarTimeImage->SetFillAmount(timer->TimerPercentage());
    if (r <= 0.0f) {
        RemoveTimers();
        FarmObjectWindows::GoBack();
    }
}

void HarvestActionsUI::RemoveTimers() {
    if (MyTimer* timer = harvestTimer.get()) {
        timer->OnCompleteTimer -= TimerHandler::Bind<&HarvestActionsUI::OnTimerEnd>(this);
        timer->OnUpdateTimer -= TimerHandler::Bind<&HarvestActionsUI::OnUpdateHarvestingTimer>(this);
    }
    HarvestMenuWindow::RemoveTimers();
}

void HarvestActionsUI::OnTimerEnd(MyTimer* /*timer*/) {
    RemoveTimers();
    FarmObjectWindows::GoBack();
}

void HarvestActionsUI::ShowHarvestStatUI() {
    TesseraFramework::MenuController* menus = TesseraFramework::MenuController::Instance();
    if (menus == nullptr) return;
    if (auto* stats = dynamic_cast<HarvestStatUI*>(menus->GetWindowByID("HarvestStats"))) {
        if (TreeObject* tree = treeObject.get()) {
            stats->SetTreeData(tree, harvestTimer.get(), wateringTimer.get());
        } else {
            stats->SetData(harvestableObject.get(), harvestTimer.get(), wateringTimer.get());
        }
    }
    RemoveTimers();
    menus->ShowWindow("HarvestStats", true);
}

void HarvestActionsUI::HandleStartShowing() {
    isShowing = true;
    placing_ = StartRoutine(PlaceUIStats());
    FarmObjectWindows::FocusIfNotVisible(worldTargetPosition, 1, 1, 1, 1);
}

void HarvestActionsUI::HandleStartHiding() {
    if (FarmObjectSceneController* scene = FarmObjectSceneController::Instance()) scene->ExitEditMode();
    isShowing = false;
    StopRoutine(placing_);
}

engine::Routine HarvestActionsUI::PlaceUIStats() {
    while (isShowing) {
        TesseraFramework::MenuController* menus = TesseraFramework::MenuController::Instance();
        FarmObject* selected = selectedObject_.get();
        if (menus != nullptr && selected != nullptr && menus->IsWindowShowing("HarvestAction")) {
            selected->CalculateMySpriteOffset();
            SetShowPosition(selected->PositionStatUI);
        }
        co_await engine::NextFrame{};
    }
}

void HarvestActionsUI::HandleCompleteHideAnimation() {
    MenuWindow::HandleCompleteHideAnimation();
    ForgetObject();
    selectedObject_.reset();
}
