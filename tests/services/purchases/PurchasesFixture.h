/*
 * Gives the purchase tests an engine with its own asset folder, a wallet definition and a gem
 * catalogue, and rebuilds the scene after each simulated restart. SetUp writes the assets first
 * and then builds the clock, the particle canvas and the particle pool. Tests reach the purchasing
 * manager through its singleton, build store pages with MakeView, and compare the real balance
 * with the shown one. A restart replaces the running scene, so pages made before it must not be
 * used afterwards.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/save/SaveController.h"
#include "core/save/SaveManager.h"
#include "core/time/NTimeManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/JsonUtility.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/Purchasing.h"
#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"
#include "engine/testing/AssetFolder.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/RectTransform.h"
#include "presentation/pools/ParticleManager.h"
#include "presentation/pools/ParticleUI.h"
#include "presentation/pools/PoolManager.h"
#include "scenes/InterfaceBuilders.h"
#include "services/purchases/GemStoreViews.h"
#include "services/purchases/InAppPurchasingManager.h"

namespace purchases_test {

using TD = PersistentTypeData::TypeData;

// A fresh engine with its own assets: the wallet's saved balances, the list of credited packs
// and a small catalogue (packs of 3, 7 and 100 gems).
class PurchasesTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets_.Use(std::filesystem::path(dataDir()) / "assets");
        // The definitions and the catalogue have to exist before the scene is built and the
        // manager is asked for, because they are loaded as resources from this folder.
        WriteDefinitions();
        WriteCatalogue(
            R"([{"Id":"pack3","amount":3},{"Id":"pack7","amount":7},{"Id":"pack100","amount":100}])");
        Restarted();
    }

    void TearDown() override {
        assets_.Restore();
        EngineTest::TearDown();
        engine::Files::ResetForTests();
    }

    void WriteDefinitions() {
        SaveController asset;
        asset.Variables = {
            {"29b05253-bec8-4d74-96bb-cb74ac1e199f", "Coins", "Currency", VarOwner::System, TD::Int, "0"},
            {"50ddf85d-ed25-45d9-b4e0-9ddd2272758f", "Gems", "Currency", VarOwner::System, TD::Int, "0"},
            {"8c1e4b7a-3d52-4f0e-a9b6-2e7d5c4f1a93", "CreditedGemPacks", "Currency", VarOwner::System,
             TD::String, ""},
        };
        asset.Collections.Collections.emplace_back("Currency");
        Write("SaveManager/CollectionsNew.json", engine::JsonUtility::ToJson(asset, true));
    }

    // The argument is a whole JSON array, brackets included, and is placed unchanged into the
    // object around it.
    void WriteCatalogue(const std::string& products) {
        Write("SunnyAcreIAPData.json", R"({"myProducts":)" + products + "}");
    }

    void Write(const std::string& path, const std::string& text) {
        assets_.Write(path, text);
        // Resets the resources after each write so that a later load reads the new text. This is
        // what lets a test swap the catalogue midway.
        engine::Resources::ResetForTests();
    }

    // What every start needs: the game clock (it carries the save store's timers) and the
    // gem particles, which fly straight to their counter.
    void Restarted() {
        engine::GameObject::Create("TimeManager")->AddComponent<NTimeManager>();
        engine::GameObject* canvas = InterfaceBuilders::BuildParticleCanvas();
        // The counter stands 11 units to the side of the canvas, so particles have a distance to
        // cover and the gems stay held for a while.
        engine::GameObject::Create("GemCounter")
            ->transform()
            ->SetPosition(canvas->transform()->position() + engine::Vector3{11, 0, 0});
        engine::Template particle("UIGemParticle", [](engine::GameObject& go) {
            go.AddComponent<engine::ui::RectTransform>();
            auto* p = go.AddComponent<ParticleUI>();
            p->poolKeyName = "UIGemParticle";
            p->targetName = "GemCounter";
            // Zero ranges take the randomness out of path and delay, which keeps the order and
            // timing of arrivals repeatable for the tests.
            p->movePathPosVariation = {0, 0};
            p->movePathDelayRange = {0, 0};
        });
        // The pool's key, the template's name and poolKeyName must stay the same text.
        PoolManager::Instance()->CreateTemplatePool(particle, 0, "UIGemParticle");
    }

    // The scene objects have to be built again after the simulated restart, or the new run would
    // have no clock, counter or particle pool.
    void Restart() {
        SimulateRestart();
        Restarted();
    }

    static TesseraFramework::InAppPurchasingManager* Manager() {
        return TesseraFramework::InAppPurchasingManager::Instance();
    }
    // The manager with the store ready.
    TesseraFramework::InAppPurchasingManager* ReadyManager() {
        auto* manager = Manager();
        // Two frames suffice for the default start of the simulated store. A test that sets a
        // longer initSeconds has to run that time itself.
        RunFrames(2);
        EXPECT_TRUE(manager->IsInitialized());
        return manager;
    }
    // Returns a reference into the manager's configuration, so it should be used at once and not
    // kept across a restart. An unknown id throws, which names a mistyped pack instead of going on
    // with a wrong one.
    static const TesseraFramework::StoreProductData& Entry(const std::string& id) {
        for (const auto& e : Manager()->purchasingConfig->myProducts)
            if (e.Id == id) return e;
        throw std::runtime_error("no catalogue entry " + id);
    }

    struct View {
        MainStoreGemContainer* page;
        engine::GameObject* loading;
        engine::GameObject* refused;
    };
    static View MakeView(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        // The page stays inactive while its loading screen and notice are attached, so it finds
        // both in place when it is activated.
        go->SetActive(false);
        auto* page = go->AddComponent<MainStoreGemContainer>();
        engine::GameObject* loading = engine::GameObject::Create("Loading", go->transform());
        loading->SetActive(false);
        engine::GameObject* refused = engine::GameObject::Create("Refused", go->transform());
        refused->SetActive(false);
        page->loadingScreen = loading;
        page->refusedNotice = refused;
        go->SetActive(true);
        return {page, loading, refused};
    }

    // Gems is the real balance, credited at once; Shown is the number on the counter, which lags
    // behind while a flight holds gems back.
    static int32_t Gems() { return CurrencyManager::Instance()->RealGems(); }
    static int32_t Shown() { return CurrencyManager::Instance()->ShowingGems; }

private:
    engine::testing::AssetFolder assets_;
};

}  // namespace purchases_test
