/*
 * Shows the customers inside the shop as a row of buttons, each with the crop, the units held and
 * the units ordered. A shop update waits half a second, hides the row and refills it from the
 * manager's figures, while an inventory change refills it at once without hiding. Start hooks
 * these events and OnDestroy unhooks them.
 */
#include "selling/customers/CustomerTaskUI.h"

#include "economy/inventory/InventoryDataController.h"
#include "engine/base/Delegate.h"
#include "farm/camera/MoveCameraController.h"
#include "selling/customers/CustomersManager.h"

void CustomerTaskButton::SetData(const CustomerTask& task) {
    // A task without a product id cannot be looked up in the inventory, so the figure's own last
    // count is shown.
    const int32_t current =
        task.productId.empty()
            ? task.currentHarvestAmount
            : InventoryDataController::Instance()->MyInventoryData().GetProductAmount(task.productId);
    if (cropImage) cropImage->SetSprite(task.harvestSprite);
    if (neededAmountText)
        neededAmountText->SetText(std::to_string(current) + "/" + std::to_string(task.neededHarvestAmount));
    // Holding exactly the ordered amount counts as enough: 4/5 gets the not-enough colour, 5/5 the
    // other.
    if (frameImage)
        frameImage->SetColor(current < task.neededHarvestAmount ? notenoughCropsColor : hasEnoughCropsColor);
}

void CustomerTaskButton::MoveToSellArea() {
    if (MoveCameraController* camera = MoveCameraController::instance()) camera->MoveCameraToSellArea();
}

void CustomerTaskUI::Start() {
    customerManager = CustomersManager::instance();
    CustomersManager* manager = customerManager.get();
    InventoryDataController::Instance()->OnProductsUpdate +=
        engine::Delegate<void(FarmObjectData*)>::Bind<&CustomerTaskUI::SetCustomerData>(this);
    // Set before the null check below, so OnDestroy unhooks the inventory even when there was no
    // shop manager.
    subscribed_ = true;
    if (manager == nullptr) return;
    manager->ClientUpdate += engine::Delegate<void()>::Bind<&CustomerTaskUI::OnCustomerUpdate>(this);
    if (manager->FinishedLoading())
        StartRoutine(Refresh());
    else
        manager->FinishLoading += engine::Delegate<void()>::Bind<&CustomerTaskUI::OnCustomerUpdate>(this);
}

void CustomerTaskUI::OnDestroy() {
    if (subscribed_)
        InventoryDataController::Instance()->OnProductsUpdate -=
            engine::Delegate<void(FarmObjectData*)>::Bind<&CustomerTaskUI::SetCustomerData>(this);
    if (CustomersManager* manager = customerManager.get()) {
        manager->ClientUpdate -= engine::Delegate<void()>::Bind<&CustomerTaskUI::OnCustomerUpdate>(this);
        manager->FinishLoading -= engine::Delegate<void()>::Bind<&CustomerTaskUI::OnCustomerUpdate>(this);
    }
}

void CustomerTaskUI::OnCustomerUpdate() { StartRoutine(Refresh()); }

engine::Routine CustomerTaskUI::Refresh() {
    co_await engine::WaitForSeconds{0.5f};
    // SetCustomerData only switches buttons on, so the row is cleared first; otherwise, when three
    // customers become two, the third button would stay visible.
    DisableButtons();
    SetCustomerData(nullptr);
}

void CustomerTaskUI::DisableButtons() {
    for (const auto& button : taskButtons)
        if (button) button->gameObject()->SetActive(false);
}

void CustomerTaskUI::SetCustomerData(FarmObjectData*) {
    CustomersManager* manager = customerManager.get();
    if (manager == nullptr) return;
    const auto& figures = manager->currentCustomersGO;
    // Button i shows figure i; customers beyond the last button are not shown.
    for (std::size_t i = 0; i < figures.size() && i < taskButtons.size(); ++i) {
        CustomerTaskButton* button = taskButtons[i].get();
        CustomerBehavior* figure = figures[i].get();
        if (button == nullptr || figure == nullptr) continue;
        button->gameObject()->SetActive(true);
        button->SetData(figure->Task());
    }
}
