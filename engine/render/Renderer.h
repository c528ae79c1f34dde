#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Bounds.h"
#include "engine/base/Color.h"
#include "engine/render/Material.h"
#include "engine/runtime/MonoBehaviour.h"

// Base of what draws in the world: a sorting layer and an order in that layer, a material and
// world bounds. Enabled renderers on active objects are drawn by every camera whose culling
// mask includes their object's layer.
namespace engine {

class Sprite;

// One picture of a renderer that draws many (a tile map's cells): its world corners
// (bottom-left, top-left, top-right, bottom-right) and tint. The sprite stays owned by the
// renderer until the frame is drawn.
struct RenderPiece {
    const Sprite* sprite = nullptr;
    Color color = Color::white;
    Vector3 corners[4];
};

class Renderer : public MonoBehaviour {
public:
    int sortingLayerID() const { return sortingLayerID_; }
    void SetSortingLayerID(int id);
    std::string sortingLayerName() const;
    // An unknown name logs a warning and puts the renderer on "Default".
    void SetSortingLayerName(std::string_view name);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) {
        sortingOrder_ = order;
        MarkChanged();
    }

    // One material per renderer; `material` (the engine's per-renderer copy) copies the shared
    // one on first use so changes do not leak into other renderers.
    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<Material> m) {
        sharedMaterial_ = std::move(m);
        ownMaterial_ = false;
        MarkChanged();
    }
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }

    virtual Bounds bounds() const = 0;
    // Whether a camera drew it in the last frame.
    bool isVisible() const;

    // Every enabled renderer on an active object (in no particular order).
    static const std::vector<Renderer*>& ActiveRenderers();
    // Rises each time a renderer is enabled: the drawing order's last tie-break.
    uint64_t enableSequence() const { return enableSequence_; }
    // For the drawing stage: its place among ActiveRenderers (-1 while not enabled), and what
    // kind of drawing it does.
    int registryIndex() const { return registryIndex_; }
    bool isSpriteRenderer() const { return isSpriteRenderer_; }
    bool hasPieces() const { return hasPieces_; }

protected:
    Renderer() = default;
    // Set by SpriteRenderer, so the drawing pass needs no type test per renderer per frame.
    bool isSpriteRenderer_ = false;
    // Set by renderers that draw several pictures, which they hand over through AppendPieces in
    // the order they are drawn (their place among other renderers is the renderer's own).
    bool hasPieces_ = false;
    virtual void AppendPieces(std::vector<RenderPiece>& /*pieces*/) const {}
    // What the drawing stage keeps of this renderer is stale: every setter of something drawn
    // calls it (transforms, names, layers and sorting groups are watched by the stage itself).
    void MarkChanged();
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Graphics;
    int sortingLayerID_ = 0;
    int sortingOrder_ = 0;
    std::shared_ptr<Material> sharedMaterial_;
    bool ownMaterial_ = false;
    // Its place in ActiveRenderers and in the drawing stage's records of them (-1: not enabled).
    int registryIndex_ = -1;
    uint64_t enableSequence_ = 0;
};

}  // namespace engine
