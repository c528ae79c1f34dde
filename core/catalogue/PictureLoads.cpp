/*
 * Loads sprites for an owner and tracks the images that show them, so that they can be released
 * together. Load drops results that arrive too late, LoadInto adds a check on the target image,
 * and Keep records the image for ReleaseAll.
 */
#include "core/catalogue/PictureLoads.h"

#include <algorithm>

#include "core/catalogue/AddressablesManager.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Object.h"

void PictureLoads::Load(engine::Object* owner, const engine::AssetReference& reference, Shown show) {
    engine::Ref<engine::Object> alive = owner;
    const uint64_t generation = generation_;
    // This object lives inside its owner: it is only touched while the owner does.
    PictureLoads* loads = this;
    AddressablesManager::LoadAddressableAsset<engine::Sprite>(
        reference,
        [alive, generation, loads, show = std::move(show)](std::shared_ptr<engine::Sprite> sprite) {
            // A failed load brings no sprite, so there is nothing to release and show is not
            // called.
            if (!sprite) return;
            // The order matters: loads may dangle once the owner is gone, so alive is tested
            // before generation_ is read.
            if (!alive || loads->generation_ != generation) {
                AddressablesManager::Release(sprite);
                return;
            }
            show(std::move(sprite));
        });
}

void PictureLoads::LoadInto(engine::Object* owner, const engine::AssetReference& reference,
                            engine::Ref<engine::ui::Image> image, std::function<void()> onShown) {
    Load(owner, reference,
         [this, image, onShown = std::move(onShown)](std::shared_ptr<engine::Sprite> sprite) {
             if (!image) {
                 AddressablesManager::Release(sprite);
                 return;
             }
             Keep(image, std::move(sprite));
             if (onShown) onShown();
         });
}

void PictureLoads::Keep(engine::Ref<engine::ui::Image> image, std::shared_ptr<engine::Sprite> sprite) {
    auto earlier = std::find(shown_.begin(), shown_.end(), image);
    if (earlier != shown_.end()) {
        // Releases whatever the image shows now, so it must run before SetSprite, or the new
        // sprite would be released instead. Erasing the entry keeps one per image.
        AddressablesManager::Release(image.get());
        shown_.erase(earlier);
    }
    image->SetSprite(std::move(sprite));
    shown_.push_back(std::move(image));
}

void PictureLoads::ReleaseAll() {
    Forget();
    // Images that are gone or no longer show a sprite are skipped.
    for (auto& image : shown_)
        if (image && image->sprite()) AddressablesManager::Release(image.get());
    shown_.clear();
}
