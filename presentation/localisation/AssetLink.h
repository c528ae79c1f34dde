#pragma once

#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/storage/Resources.h"

// A reference from one data asset to another, written in the asset as the other's path
// ("indexLanguage": "Lexicana/Index") and loaded on first use. An empty path is no reference.
// Kinds with a loader of their own (fonts) specialise LinkLoader.
namespace Lexicana {

template <class T>
struct LinkLoader {
    static std::shared_ptr<T> Load(const std::string& path) { return engine::Resources::Load<T>(path); }
};

template <class T>
class AssetLink {
public:
    AssetLink() = default;
    AssetLink(std::string path) : path_(std::move(path)) {}  // NOLINT: assets name links by path
    // A link to an object that is already loaded (tests, tooling).
    static AssetLink To(std::shared_ptr<T> asset, std::string path = {}) {
        AssetLink link(std::move(path));
        link.loaded_ = std::move(asset);
        link.tried_ = true;
        return link;
    }

    const std::string& path() const { return path_; }
    bool empty() const { return path_.empty() && !loaded_; }

    // The asset, or null when the path is empty or names nothing.
    T* get() const { return shared().get(); }
    const std::shared_ptr<T>& shared() const {
        if (!tried_) {
            tried_ = true;
            if (!path_.empty()) loaded_ = LinkLoader<T>::Load(path_);
        }
        return loaded_;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    template <class J>
    friend void to_json(J& j, const AssetLink& link) {
        j = link.path_;
    }
    template <class J>
    friend void from_json(const J& j, AssetLink& link) {
        link = AssetLink(j.template get<std::string>());
    }

private:
    std::string path_;
    mutable std::shared_ptr<T> loaded_;
    mutable bool tried_ = false;
};

}  // namespace Lexicana
