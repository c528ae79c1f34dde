#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/RenderBackend.h"

// The drawing stage of the frame. Every camera (by depth) draws the enabled sprite renderers of
// the layers in its culling mask that fall inside its view, sorted by sorting layer, then order
// in layer, then distance to the camera (far first), then the order they were enabled; sorting
// groups keep their renderers together. Then the interface canvases draw (the toolkit plugs
// itself in with SetCanvasDrawer). Renderers that draw many pictures (tile maps) hand them over
// as pieces, which sort as their renderer does and keep its order among themselves. The headless backend is
// used unless a front end sets another.
namespace engine {

class Camera;
class Renderer;
class SpriteRenderer;

class Graphics {
public:
    // One sprite as the sort sees it.
    struct SpriteItem {
        SpriteRenderer* renderer = nullptr;  // null for a piece of a renderer that draws many
        int groupLayerValue = 0;
        int groupOrder = 0;
        float groupDistance = 0.0f;
        int groupId = 0;  // 0 outside a sorting group
        int layerValue = 0;
        int order = 0;
        float distance = 0.0f;
        uint64_t sequence = 0;
        uint32_t cornersIndex = 0;  // the renderer's record, whose corners the drawing reuses
        uint32_t piece = 0;         // a piece's place among the frame's pieces, in its renderer's order
    };

    static RenderBackend& backend();
    // The headless backend when it is the one in use, else null.
    static class HeadlessBackend* headless();
    // The backend in use, shared: a wrapper that draws through it (tests' frame recorder) keeps
    // it alive.
    static std::shared_ptr<RenderBackend> sharedBackend();
    // Null goes back to a fresh headless backend.
    static void SetBackend(std::shared_ptr<RenderBackend> backend);

    // Draws a frame now (the engine does it in its drawing stage).
    static void Render();
    // Frames drawn since the start (the stamp renderers keep of the last frame that saw them).
    static uint64_t framesRendered();

    // The sprites a camera would draw, in drawing order.
    static std::vector<SpriteItem> CollectSprites(const Camera& camera);
    // The same into a buffer the caller keeps from frame to frame (cleared first).
    static void CollectSprites(const Camera& camera, std::vector<SpriteItem>& items);
    static void SortSprites(std::vector<SpriteItem>& items);
    static DrawCommand MakeSpriteCommand(const Camera& camera, const SpriteItem& item);
    // The renderer that drew an item: its sprite renderer, or the renderer a piece belongs to.
    static Renderer* OwnerOf(const SpriteItem& item);

    // The toolkit draws its canvases after the world, through this.
    using CanvasDrawer = std::function<void(RenderBackend&)>;
    static void SetCanvasDrawer(CanvasDrawer drawer);
    // Work that must run before anything draws (canvas sizes and layouts).
    static void SetBeforeRender(std::function<void()> callback);

    // Registers the drawing stage with the engine (done on first use of the renderers).
    static void EnsureFrameStage();

    // A fresh headless backend.
    static void Reset();

private:
    static void Collect(const Camera& camera, std::vector<SpriteItem>& items, bool forDrawing);
};

}  // namespace engine
