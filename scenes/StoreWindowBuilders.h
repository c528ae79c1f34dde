#pragma once

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

class BuyFurniUI;
class BuySeedUI;
class FurniStoreUI;
class LootboxController;
class LootboxUI;
class SaleStandContainer;
class SeedStoreUI;

namespace TesseraFramework {
class MenuController;
}

// The seed and furniture store windows, their buy dialogs, the stand section and the lootbox.
// The windows are built switched off: each sets itself up at its first showing, when the unlock
// catalogue and the stores have loaded.
struct StoreWindowBuilders {
    static constexpr int kBagsPerSection = 12;
    static constexpr int kStandEntriesPerCategory = 3;

    // "SeedStore", "FurniStore", "BuySeeds", "BuyFurnis" and "Lootbox", registered with the
    // controller; the pool "UIBuySeedParticleKey" and the lootbox's controller.
    static void AddWindows(TesseraFramework::MenuController& controller);
    static SeedStoreUI* BuildSeedStoreWindow(engine::Transform* parent);
    static FurniStoreUI* BuildFurniStoreWindow(engine::Transform* parent);
    static BuySeedUI* BuildBuySeedWindow(engine::Transform* parent);
    static BuyFurniUI* BuildBuyFurniWindow(engine::Transform* parent);
    static LootboxUI* BuildLootboxWindow(engine::Transform* parent);
    static LootboxController* BuildLootboxController(engine::Transform* parent);
    static SaleStandContainer* BuildStandSection(engine::Transform* parent);

    // The floating amount over a purchase; created once per pool manager.
    static void CreatePools();
    static void BuildBuyAmountParticle(engine::GameObject& root);

    // The furniture store window's offer parts on the shared "UIFurniBuyButtonPoolKey" template,
    // beside the main store's.
    static void AddFurniOfferParts(engine::GameObject& root);

    // The two store buttons of the heads-up display.
    static engine::GameObject* BuildStoreMenuButton(engine::Transform* parent, const char* windowId);
};
