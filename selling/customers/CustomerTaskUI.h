#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "selling/customers/CustomerTask.h"

class CustomersManager;
class FarmObjectData;

// One small button of the task panel: a shop customer's crop and the units held against the
// units ordered; it takes the camera to the shop.
class CustomerTaskButton : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Image> cropImage;
    engine::Ref<engine::ui::Text> neededAmountText;
    engine::Ref<engine::ui::Image> frameImage;
    engine::Color hasEnoughCropsColor = engine::Color::green;
    engine::Color notenoughCropsColor = engine::Color::red;

    // The stock is read from the inventory now, not from the figure's last look.
    void SetData(const CustomerTask& task);
    void MoveToSellArea();
};

// The row of task buttons, one per customer inside the shop in arrival order.
class CustomerTaskUI : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<CustomerTaskButton>> taskButtons;
    engine::Ref<CustomersManager> customerManager;

    void OnCustomerUpdate();
    void SetCustomerData(FarmObjectData* farmObject);
    void DisableButtons();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Refresh();
    bool subscribed_ = false;
};
