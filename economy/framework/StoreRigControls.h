#pragma once

#include "economy/framework/InventoryLogWindow.h"
#include "economy/framework/NStoreController.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// The rig's own pieces around a store controller: the countdown that restocks it, the
// sell-back button and the item log kept current.
class StoreRestockCountdown : public engine::MonoBehaviour {
public:
    engine::Ref<NStoreControllerBase> controller;
    engine::Ref<engine::ui::Text> label;
    engine::Ref<Corvane::Inventory::UI::InventoryLogWindow> itemLog;

protected:
    void Update() override;
};

class StoreSellBackButton : public engine::MonoBehaviour {
public:
    engine::Ref<NStoreControllerBase> controller;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<Corvane::Inventory::UI::InventoryLogWindow> itemLog;

    // Sells back one unit of the first offer whose item is owned; false when none is.
    bool SellOne();

protected:
    void Start() override;
};
