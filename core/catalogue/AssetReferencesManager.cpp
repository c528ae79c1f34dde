/*
 * Keeps one manager component on a persistent holder object and answers id look-ups from the
 * catalogue it loads. Instance creates the holder when the held reference is empty, and a reset
 * empties that reference. Look-ups then use the hash index that the catalogue builds on first
 * request.
 */
#include "core/catalogue/AssetReferencesManager.h"

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/storage/Resources.h"

namespace {

engine::Ref<AssetReferencesManager>& Held() {
    static engine::Ref<AssetReferencesManager> instance;
    static const engine::AutoReset reset{engine::QualifiedTypeName<AssetReferencesManager>(),
                                         [] { instance.reset(); }};
    return instance;
}

}  // namespace

AssetReferencesManager* AssetReferencesManager::Instance() {
    auto& held = Held();
    if (!held) {
        // Kept inactive: it only answers look-ups.
        engine::GameObject* holder = engine::GameObject::Create("AssetReferencesManager");
        holder->SetActive(false);
        auto* manager = holder->AddComponent<AssetReferencesManager>();
        manager->_referencesData = engine::Resources::Load<AssetReferencesData>(REFERENCES_DATA_FILE_NAME);
        engine::Object::DontDestroyOnLoad(holder);
        held = manager;
    }
    return held.get();
}

std::shared_ptr<AssetReference_SO> AssetReferencesManager::GetAssetReference(const std::string& ID) const {
    if (_referencesData) {
        // The first look-up builds the index, so a repeated id in the catalogue throws from here
        // and is not caught.
        const auto& index = _referencesData->IndexedAssetsById();
        if (auto it = index.find(ID); it != index.end()) return it->second;
    }
    // Reached both when no catalogue is loaded and when the id is unknown; the log entry reads the
    // same for either.
    engine::Debug::LogError("AssetReferenceManager doesnt contain reference for: " + ID);
    return nullptr;
}
