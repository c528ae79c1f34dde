/*
 * Keeps one trading catalogue and one list of stores in a shared state that the static methods
 * load on first access. Accessors call InitializeTrading when what they need is absent, and a
 * lookup by name goes through the position of that name in a list parallel to the stores. The
 * registered reset callback replaces the whole state, so the next access loads again.
 */
#include "economy/framework/TradingManager.h"

#include <algorithm>
#include <utility>

#include "economy/framework/NStoreObject.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/storage/Resources.h"

namespace Corvane::DuvorOvudoreva {

namespace {

// names[i] is the storeName of stores[i] as it was at load time, so an index found in one list is
// valid in the other.
struct State {
    std::shared_ptr<TradingObject> catalogue;
    std::vector<std::shared_ptr<NStoreObject>> stores;
    std::vector<std::string> names;
    bool storesLoaded = false;
};

State& S() {
    static State state;
    static const bool registered = [] {
        engine::ResetRegistry::Register(engine::QualifiedTypeName<TradingManager>(), [] { state = State{}; });
        return true;
    }();
    (void)registered;
    return state;
}

}  // namespace

void TradingManager::InitializeTrading() {
    State& s = S();
    s.catalogue = engine::Resources::Load<TradingObject>(kCataloguePath);
    // The stores are loaded once: a later try for a missing catalogue must not list them twice.
    if (!s.storesLoaded) {
        // Set whatever the folder yields, so an empty folder also counts as loaded and is not
        // listed at each access.
        s.storesLoaded = true;
        // The catalogue shares the folder; anything that is not a store is passed over.
        for (auto& asset : engine::Resources::LoadAll<engine::ScriptableObject>(kStoresFolder))
            if (auto store = std::dynamic_pointer_cast<NStoreObject>(asset))
                s.stores.push_back(std::move(store));
        for (const auto& store : s.stores) s.names.push_back(store->storeName);
    }
    if (!s.catalogue) engine::Debug::LogError("The trading file don't exist!");
}

TradingObject* TradingManager::tradingObject() {
    if (!S().catalogue) InitializeTrading();
    return S().catalogue.get();
}

// Setting null makes the next read load the asset again; the stores are not touched.
void TradingManager::tradingObject(std::shared_ptr<TradingObject> value) { S().catalogue = std::move(value); }

const std::vector<std::shared_ptr<NStoreObject>>& TradingManager::Stores() {
    if (!S().storesLoaded) InitializeTrading();
    return S().stores;
}

const std::vector<std::string>& TradingManager::storeNames() {
    if (!S().storesLoaded) InitializeTrading();
    return S().names;
}

NStoreObject* TradingManager::GetStore(int32_t index) {
    const auto& stores = Stores();
    if (index < 0 || static_cast<size_t>(index) >= stores.size()) return nullptr;
    return stores[static_cast<size_t>(index)].get();
}

NStoreObject* TradingManager::GetStore(const std::string& name) {
    const int32_t index = GetStoreIndex(name);
    return index < 0 ? nullptr : GetStore(index);
}

// With duplicate names the first store wins; -1 when none matches.
int32_t TradingManager::GetStoreIndex(const std::string& name) {
    const auto& names = storeNames();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int32_t>(it - names.begin());
}

}  // namespace Corvane::DuvorOvudoreva
