#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/framework/TradingObject.h"

class NStoreObject;

namespace Corvane::DuvorOvudoreva {

// The framework's catalogue and stores, loaded at first use and kept for the run. Only a missing
// catalogue is looked for again on later uses; the stores are loaded once.
class TradingManager {
public:
    static constexpr const char* kCataloguePath = "Stores/Trading";
    static constexpr const char* kStoresFolder = "Stores";

    // Null while the catalogue asset is missing (each use then tries again).
    static TradingObject* tradingObject();
    static void tradingObject(std::shared_ptr<TradingObject> value);
    static void InitializeTrading();

    static const std::vector<std::shared_ptr<NStoreObject>>& Stores();
    static const std::vector<std::string>& storeNames();
    static NStoreObject* GetStore(int32_t index);
    static NStoreObject* GetStore(const std::string& name);
    static int32_t GetStoreIndex(const std::string& name);
};

}  // namespace Corvane::DuvorOvudoreva
