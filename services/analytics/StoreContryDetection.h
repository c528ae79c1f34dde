#pragma once

#include <string>

// The store's country; this platform's store does not say, so it is always the same.
class StoreContryDetection {
public:
    static std::string GetISOStoreCountry() { return "USA"; }
};
