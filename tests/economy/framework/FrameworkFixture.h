#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/save/SaveManager.h"
#include "core/time/NTimeManager.h"
#include "economy/framework/InventoryRecordBase.h"
#include "economy/framework/NStoreObject.h"
#include "economy/framework/TradingManager.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/testing/EngineTest.h"
#include "services/analytics/FirebaseManager.h"

// The framework on its shipped records: eight items (ids 0..7; item 2 a consumable of 3, item 5
// one of 5) and the "Gold" currency, which starts at 500.
namespace framework_test {

using Corvane::DuvorOvudoreva::TradingManager;
using Corvane::Inventory::eInventoryType;
using Corvane::Inventory::InventoriesRecord;
using Corvane::Inventory::InventoryItemBase;

inline const char* const kGold = "6f1d2a30-8b4c-4e5f-9a61-0c7d3e2b1a10";

class FrameworkTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The game clock's frame step carries the save store's delayed writes.
        engine::GameObject::Create("TimeManager")->AddComponent<NTimeManager>();
    }

    static InventoryItemBase& Item(int32_t id) {
        InventoryItemBase* item = InventoriesRecord::GetItemFromInventoryTypeAndId(eInventoryType::Items, id);
        if (item == nullptr) throw std::runtime_error("no shipped item " + std::to_string(id));
        return *item;
    }
    static void SetOwned(int32_t id, int32_t amount) {
        DuvorOvudoreva::SaveManager::SetPersistentVariable(Item(id).SaveManagerId(), amount);
    }
    static int32_t Owned(int32_t id) { return Item(id).GetUnitsFromSaveManager(); }
    static void SetGold(int32_t amount) {
        DuvorOvudoreva::SaveManager::SetPersistentVariable(engine::Guid(kGold), amount);
    }
    static int32_t Gold() {
        return DuvorOvudoreva::SaveManager::GetPersistentVariable<int32_t>(engine::Guid(kGold), -1);
    }

    // Backend analytics start on a later frame; from then on every event is logged in order.
    void StartAnalytics() {
        engine::GameObject::Create("Firebase")->AddComponent<FirebaseManager>();
        RunFrames(2);
        engine::services::AnalyticsLog::Reset();
    }
    static std::vector<std::string> EventTrail() {
        std::vector<std::string> trail;
        for (const auto& r : engine::services::AnalyticsLog::Records())
            if (r.kind == "event") trail.push_back(r.service + ":" + r.name);
        return trail;
    }

    // A catalogue made in code: product i delivers item i at the given cost, paid in Gold.
    static std::shared_ptr<TradingObject> Catalogue(const std::vector<int32_t>& costs) {
        auto catalogue = std::make_shared<TradingObject>();
        catalogue->defualtCurrency = kGold;
        for (size_t i = 0; i < costs.size(); ++i) {
            ProductObject product(eInventoryType::Items, static_cast<int32_t>(i));
            product.costAmmount = costs[i];
            product.sellAmmount = 10;
            catalogue->Products.push_back(product);
            catalogue->indexProducts.push_back(static_cast<int32_t>(i));
        }
        TradingManager::tradingObject(catalogue);
        return catalogue;
    }

    static NEconomyModifier Factor(float factor, bool available = true) {
        NEconomyModifier m;
        m.costPriceMultiplier = factor;
        m.available = available;
        return m;
    }

    void QuitAndRestart() {
        engine::Application::SimulateQuit();
        SimulateRestart();
        engine::GameObject::Create("TimeManager")->AddComponent<NTimeManager>();
    }
};

}  // namespace framework_test
