/*
 * Wraps engine::Addressables so that callers deal in asset references and plain callbacks.
 * Instantiating returns the engine's handle at once, and a handler on its Completed event places
 * the object and then reports it. The release methods give sprites and instances back, and accept
 * null.
 */
#include "core/catalogue/AddressablesManager.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Image.h"

engine::AsyncOperationHandle<engine::GameObject> AddressablesManager::InstantiateAddressable(
    const engine::AssetReference& reference, std::function<void(engine::GameObject*)> OnComplete,
    engine::Transform* container) {
    return InstantiateAddressable(reference, std::move(OnComplete), engine::Vector3{},
                                  engine::Quaternion::identity, container);
}

// The handler captures the callback and placement by value, because it can run after this call has
// returned.
engine::AsyncOperationHandle<engine::GameObject> AddressablesManager::InstantiateAddressable(
    const engine::AssetReference& reference, std::function<void(engine::GameObject*)> OnComplete,
    engine::Vector3 localPosition, engine::Quaternion rotation, engine::Transform* container) {
    auto handle = engine::Addressables::InstantiateAsync(reference.RuntimeKey(), container);
    if (OnComplete) {
        handle.Completed +=
            [OnComplete, localPosition, rotation](engine::AsyncOperationHandle<engine::GameObject> done) {
                // The result is read only on success; a failed load reaches OnComplete as null.
                engine::GameObject* spawned =
                    done.Status() == engine::AsyncOperationStatus::Succeeded ? done.Result() : nullptr;
                if (spawned != nullptr) {
                    // Placed before OnComplete runs, so the callback already sees the final local
                    // position and rotation.
                    spawned->transform()->SetLocalPosition(localPosition);
                    spawned->transform()->SetLocalRotation(rotation);
                }
                OnComplete(spawned);
            };
    }
    return handle;
}

void AddressablesManager::Release(engine::SpriteRenderer* spriteRenderer) {
    if (spriteRenderer == nullptr || !spriteRenderer->sprite()) return;
    // Released while the renderer still refers to the sprite, then cleared, so a second call stops
    // at the guard above and does not release twice.
    engine::Addressables::Release(spriteRenderer->sprite());
    spriteRenderer->SetSprite(nullptr);
}

void AddressablesManager::Release(engine::ui::Image* imageUI) {
    if (imageUI == nullptr || !imageUI->sprite()) return;
    engine::Addressables::Release(imageUI->sprite());
    imageUI->SetSprite(nullptr);
}

void AddressablesManager::ReleaseInstance(engine::GameObject* spawned) {
    if (spawned != nullptr) engine::Addressables::ReleaseInstance(spawned);
}
