#pragma once

#include <string>

#include "core/catalogue/AssetReference_SO.h"
#include "engine/base/JsonUtility.h"

// A game feature that a level unlocks (the stores, the inventory tabs, the sale box, ...).
class FeatureData : public AssetReference_SO {
public:
    std::string _myId;

    const std::string& ID() const override { return _myId; }
    void ID(std::string value) override { _myId = std::move(value); }
};
ENGINE_RECORD_DERIVED(FeatureData, AssetReference_SO, _myId)
