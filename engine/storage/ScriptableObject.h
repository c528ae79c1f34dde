#pragma once

#include <string>

// The common root of data assets that are loaded through a base type (item definitions and the
// like): Resources reads their "$type" member and builds the registered concrete type, then hands
// it out as the base the caller asked for. Plain data records need no root.
namespace engine {

class ScriptableObject {
public:
    virtual ~ScriptableObject() = default;

    // The asset's file name without folder and extension ("Carrot" for "Items/Carrot").
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

}  // namespace engine
