#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/Ref.h"
#include "engine/storage/AssetReference.h"
#include "engine/ui/Image.h"

namespace engine {
class Object;
class Sprite;
}  // namespace engine

// The pictures one view loads for the item it shows. A load that lands after the view moved on
// (Forget, ReleaseAll) or was destroyed is given back unseen, so a pooled view never shows a
// stale picture and never keeps one loaded.
class PictureLoads {
public:
    using Shown = std::function<void(std::shared_ptr<engine::Sprite>)>;

    // Calls `show` with the picture once it is loaded, if this load is still current and `owner`
    // still lives; `show` owns the picture from then on.
    void Load(engine::Object* owner, const engine::AssetReference& reference, Shown show);
    // Shows the picture in `image` (giving back one an earlier load put there) and keeps it
    // until ReleaseAll; `onShown` runs after it is shown.
    void LoadInto(engine::Object* owner, const engine::AssetReference& reference,
                  engine::Ref<engine::ui::Image> image, std::function<void()> onShown = {});
    // Loads still on their way will be given back unseen.
    void Forget() { ++generation_; }
    // Forgets, and gives back every picture LoadInto showed.
    void ReleaseAll();

private:
    void Keep(engine::Ref<engine::ui::Image> image, std::shared_ptr<engine::Sprite> sprite);

    uint64_t generation_ = 0;
    std::vector<engine::Ref<engine::ui::Image>> shown_;
};
