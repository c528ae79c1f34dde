#pragma once

#include "economy/inventory/InventoryFilter.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

class FurniStoreManager;
class InventoryButton;
class InventoryUI;
class MainStoreBuyItemUI;
class MainStoreUI;
class NewRewardUI;
class RefreshConfirmationUI;
class SeedStoreManager;

namespace TesseraFramework {
class MenuController;
}

// The stores' scene pieces: the two store managers, the main store with its pages, its buy
// dialog and refresh confirmation, the reward window, the inventory window and its buttons, and
// the pools of offer buttons and inventory cells. The game scene calls CreatePools,
// BuildStoreManagers and AddStoreWindows, one line each.
struct StoreBuilders {
    // "UICropBuyButtonPoolKey", "UIFlowerBuyButtonPoolKey", "UITreeBuyButtonPoolKey",
    // "UIFurniBuyButtonPoolKey" and "FarmObject_ItemUI"; created once per pool manager.
    static void CreatePools();
    static void BuildCropBuyButton(engine::GameObject& root);
    static void BuildFlowerBuyButton(engine::GameObject& root);
    static void BuildTreeBuyButton(engine::GameObject& root);
    static void BuildFurniBuyButton(engine::GameObject& root);
    static void BuildInventoryCell(engine::GameObject& root);

    // The seed and furniture stores with the shipped configurations, and the balance component
    // with the shipped rarity rows when the scene has none.
    static void BuildStoreManagers(engine::Transform* parent = nullptr);
    static SeedStoreManager* BuildSeedStoreManager(engine::Transform* parent);
    static FurniStoreManager* BuildFurniStoreManager(engine::Transform* parent);

    // "MainStore", "RefreshConfirmation", "MainStoreBuyItem", "NewReward" and "Inventory",
    // registered with the controller.
    static void AddStoreWindows(TesseraFramework::MenuController& controller);
    static MainStoreUI* BuildMainStoreWindow(engine::Transform* parent);
    static RefreshConfirmationUI* BuildRefreshConfirmationWindow(engine::Transform* parent);
    static MainStoreBuyItemUI* BuildBuyItemWindow(engine::Transform* parent);
    static NewRewardUI* BuildRewardWindow(engine::Transform* parent);
    static InventoryUI* BuildInventoryWindow(engine::Transform* parent);

    static InventoryButton* BuildInventoryButton(engine::Transform* parent, InventoryFilter defaultFilter);

    // Connects the stores and the inventory window to the game: the stores start once the
    // start-up controller has loaded; "Rearrange" brings the inventory back.
    static void InstallGameHooks();
    // The tutorial steps the inventory asks, until the tutorial's chain stands in the scene.
    static void BuildInventoryTutorialNodes();
};
