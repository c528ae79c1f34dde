#pragma once

#include <functional>
#include <memory>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/Addressables.h"
#include "engine/storage/AssetReference.h"

namespace engine {
class SpriteRenderer;
class Sprite;
namespace ui {
class Image;
}
}  // namespace engine

// Loads, instantiates and releases what definitions reference. OnComplete is called once when a
// load ends: with the asset, or with none when it failed.
class AddressablesManager {
public:
    template <class T>
    static engine::AsyncOperationHandle<T> LoadAddressableAsset(
        const engine::AssetReference& reference, std::function<void(std::shared_ptr<T>)> OnComplete) {
        auto handle = engine::Addressables::LoadAssetAsync<T>(reference.RuntimeKey());
        if (OnComplete) {
            handle.Completed += [OnComplete](engine::AsyncOperationHandle<T> done) {
                OnComplete(done.Status() == engine::AsyncOperationStatus::Succeeded ? done.Result()
                                                                                    : nullptr);
            };
        }
        return handle;
    }

    static engine::AsyncOperationHandle<engine::GameObject> InstantiateAddressable(
        const engine::AssetReference& reference, std::function<void(engine::GameObject*)> OnComplete,
        engine::Transform* container);
    static engine::AsyncOperationHandle<engine::GameObject> InstantiateAddressable(
        const engine::AssetReference& reference, std::function<void(engine::GameObject*)> OnComplete,
        engine::Vector3 localPosition, engine::Quaternion rotation, engine::Transform* container);

    template <class T>
    static void Release(const std::shared_ptr<T>& asset) {
        if (asset) engine::Addressables::Release(asset);
    }
    // Releases the sprite shown and clears it; nothing when none is shown.
    static void Release(engine::SpriteRenderer* spriteRenderer);
    static void Release(engine::ui::Image* imageUI);
    static void ReleaseInstance(engine::GameObject* spawned);
};
