#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

class HarvestableData;

// One stored product unit. Saved as the product's catalogue id (a run-time reference would
// mean nothing to the next run); the definition is looked up when the inventory loads.
class ProductUnit {
public:
    ProductUnit() = default;
    explicit ProductUnit(std::shared_ptr<HarvestableData> data);

    const std::string& ID() const { return id_; }
    const std::shared_ptr<HarvestableData>& Data() const { return data_; }
    HarvestableData* operator->() const { return data_.get(); }
    explicit operator bool() const { return data_ != nullptr; }

    // Looks the id up in the catalogue; false (nothing kept) when it names no harvestable.
    bool Resolve();

    template <class Json>
    friend void to_json(Json& j, const ProductUnit& unit) {
        j = unit.id_;
    }
    template <class Json>
    friend void from_json(const Json& j, ProductUnit& unit) {
        unit.data_.reset();
        j.get_to(unit.id_);
    }

private:
    std::string id_;
    std::shared_ptr<HarvestableData> data_;
};
