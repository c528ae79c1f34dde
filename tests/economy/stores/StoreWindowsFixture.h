/*
 * Extends the stores' scene with the seed and furniture windows and gives tests short access to
 * them. StoresTest builds the scene and calls AddMoreWindows on the way, so the windows are
 * registered before anything wakes. Open and Close then drive the shared menu controller and let
 * time pass.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/stores/BuyFurniUI.h"
#include "economy/stores/BuySeedUI.h"
#include "economy/stores/FurniStoreUI.h"
#include "economy/stores/SeedStoreCoinsUI.h"
#include "economy/stores/SeedStoreUI.h"
#include "engine/testing/UiHelpers.h"
#include "presentation/windows/InGameNotificationsManager.h"
#include "scenes/StoreWindowBuilders.h"
#include "tests/economy/stores/StoresFixture.h"

// The stores' scene with the seed and furniture store windows, their dialogs and the lootbox.
namespace stores_test {

// A copy of a shipped seed under another id (for lists the store only shows).
inline std::shared_ptr<HarvestableData> SeedCopy(const std::string& path, const std::string& id) {
    // The record is copied by value before its id changes, so the shipped seed keeps its own id.
    auto copy = std::make_shared<HarvestableData>(*Seed(path));
    copy->ID(id);
    return copy;
}

class StoreWindowsTest : public StoresTest {
protected:
    void SetUp() override {
        StoresTest::SetUp();
        engine::testing::EnsureEventSystem();
    }
    void AddMoreWindows(MenuController& controller) override { StoreWindowBuilders::AddWindows(controller); }

    SeedStoreUI* SeedWindow() { return Window<SeedStoreUI>(SeedStoreUI::kWindowId); }
    FurniStoreUI* FurniWindow() { return Window<FurniStoreUI>(FurniStoreUI::kWindowId); }
    BuySeedUI* SeedDialog() { return Window<BuySeedUI>(BuySeedUI::kWindowId); }
    BuyFurniUI* FurniDialog() { return Window<BuyFurniUI>(BuyFurniUI::kWindowId); }

    // Runs a second of game time after the request, so checks see a settled window; tests that
    // time the opening itself call ShowWindow directly.
    void Open(const char* id) {
        menus->ShowWindow(id, false);
        RunFor(1.0f);
    }
    void Close() {
        menus->GoBack(-1.0f);
        RunFor(1.0f);
    }
    bool Showing(const char* id) { return menus->IsWindowShowing(id); }
    static int32_t Coins() { return CurrencyManager::Instance()->RealCoins(); }
};

}  // namespace stores_test
