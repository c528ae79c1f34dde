#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/catalogue/AssetReference_SO.h"
#include "core/records/HarvestableData.h"
#include "core/util/KXTEntryBase.h"
#include "core/util/KXTTable.h"
#include "engine/base/Vector2.h"

// One crop in the order picker's drop table: the crop's catalogue id, the crop itself and an
// amount range nothing draws from yet.
class StoreKXTItem : public kxt::KXTEntryBase {
public:
    StoreKXTItem() = default;

    std::string ID;
    std::shared_ptr<AssetReference_SO> AssetReference;
    std::shared_ptr<HarvestableData> harvestableData;
    engine::Vector2 minMaxAmount;

    // The events reach their listeners with a copy of the item as sender.
    void OnKXTPreResultEvaluation(const kxt::EventArgs& e) override;
    void OnKXTHit(const kxt::EventArgs& e) override;
    void OnKXTPostResultEvaluation(const kxt::ResultEventArgs& e) override;

    // A whole number from (int)min to (int)max of minMaxAmount, both included.
    int32_t GetStoreAmount() const;

    std::string ToString(int32_t indentationlevel) const override;
    std::string ToString() const { return ToString(0); }
};
