#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/base/Exceptions.h"
#include "engine/base/JsonUtility.h"
#include "engine/storage/Resources.h"

// Links between authored assets. Both are written in an asset as the target's path text
// ("Sprites/Crops/carrot_seedling", "Items/Crops/Carrot"), or null for none.
//
// AssetReference names something loaded on demand through Addressables (pictures, templates):
// the holder loads it, shows it and releases it.
//
// AssetLink<T> is a data asset that another asset holds directly (a catalogue listing its
// definitions): the target is loaded through Resources at the first get() and then kept.
namespace engine {

class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string key) : key_(std::move(key)) {}

    const std::string& RuntimeKey() const { return key_; }
    // A reference that names something (whether that exists is the loader's answer).
    bool RuntimeKeyIsValid() const { return !key_.empty(); }
    explicit operator bool() const { return RuntimeKeyIsValid(); }
    friend bool operator==(const AssetReference&, const AssetReference&) = default;

private:
    std::string key_;
};

// The picture kind of reference; loaded with Addressables::LoadAssetAsync<Sprite>.
using AssetReferenceSprite = AssetReference;

template <class T>
class AssetLink {
public:
    AssetLink() = default;
    explicit AssetLink(std::string path) : path_(std::move(path)) {}
    // Holds an asset made in code (tests, defaults); it has no path.
    AssetLink(std::shared_ptr<T> asset) : asset_(std::move(asset)), resolved_(true) {}  // NOLINT: implicit

    const std::string& path() const { return path_; }
    bool empty() const { return path_.empty() && !asset_; }

    // The target, null when the link is empty or names no asset of the type.
    const std::shared_ptr<T>& get() const {
        if (!resolved_) {
            resolved_ = true;
            if (!path_.empty()) asset_ = Resources::Load<T>(path_);
        }
        return asset_;
    }
    // On an empty or unresolved link, a NullReferenceException.
    T* operator->() const {
        T* target = get().get();
        if (target == nullptr)
            throw NullReferenceException("the asset link \"" + path_ + "\" names no asset");
        return target;
    }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::string path_;
    mutable std::shared_ptr<T> asset_;
    mutable bool resolved_ = false;
};

inline void to_json(nlohmann::ordered_json& json, const AssetReference& value) {
    if (value.RuntimeKeyIsValid()) {
        json = value.RuntimeKey();
    } else {
        json = nullptr;
    }
}
inline void from_json(const nlohmann::ordered_json& json, AssetReference& value) {
    value = json.is_null() ? AssetReference() : AssetReference(json.get<std::string>());
}

template <class T>
void to_json(nlohmann::ordered_json& json, const AssetLink<T>& value) {
    if (value.path().empty()) {
        json = nullptr;
    } else {
        json = value.path();
    }
}
template <class T>
void from_json(const nlohmann::ordered_json& json, AssetLink<T>& value) {
    value = json.is_null() ? AssetLink<T>() : AssetLink<T>(json.get<std::string>());
}

}  // namespace engine
