#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace QTR_Framework {

// Base of the data assets that describe how a new asset is made; it has no fields of its own.
class AssetCreationInfo {
public:
    virtual ~AssetCreationInfo() = default;
};

// The name, id and creation details of an asset about to be made by the framework's tools.
class AssetCreationArgs {
public:
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    int32_t ID() const { return id; }
    // Ids start at 1: anything smaller becomes 1.
    void SetID(int32_t value);
    const std::shared_ptr<AssetCreationInfo>& CreationInfo() const { return creationInfo; }
    void SetCreationInfo(std::shared_ptr<AssetCreationInfo> value) { creationInfo = std::move(value); }

    // Makes Name unique among `names`: a blank name becomes "Unnamed"; a name already taken, or
    // taken with a number ("Tree (2)"), gets the next number after the highest one ("Tree (3)").
    // A number beyond the int range throws engine::OverflowException and leaves Name as it was.
    void ValidateName(std::span<const std::string> names);

private:
    std::string name;
    int32_t id = 0;
    std::shared_ptr<AssetCreationInfo> creationInfo;
};

}  // namespace QTR_Framework
