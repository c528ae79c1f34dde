#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

// The root of a piece of interface. A root canvas sizes its rectangle to what it covers: the
// screen (overlay), the view of its camera at the plane distance (screen-space camera), or
// nothing (world space: its rectangle is authored). Root canvases, and nested ones that
// override sorting, draw on their own, by sorting layer and order after the world's sprites;
// overlay canvases draw last. Clicks go to what is drawn on top.
namespace engine {
class Camera;
class RenderBackend;
}  // namespace engine

namespace engine::ui {

class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public MonoBehaviour {
public:
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    Camera* worldCamera() const { return worldCamera_.get(); }
    void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { planeDistance_ = d; }

    // Nested canvases draw with their parent unless they override sorting.
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool v) { overrideSorting_ = v; }
    int sortingLayerID() const;
    void SetSortingLayerID(int id) { sortingLayerID_ = id; }
    std::string sortingLayerName() const;
    // An unknown name logs a warning and puts the canvas on "Default".
    void SetSortingLayerName(std::string_view name);
    int sortingOrder() const;
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Interface units to screen pixels; a canvas scaler on the object sets it.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f);
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The canvas this one draws with: itself when root or sorting on its own, else its parent's.
    const Canvas* drawingCanvas() const;
    // The camera that projects it: null for overlay canvases (and camera canvases without a
    // camera, which behave as overlays); world-space canvases fall back to the main camera.
    Camera* eventCamera() const;
    // Its covered area in screen pixels.
    Rect pixelRect() const;
    RectTransform* rectTransform() const;
    // Its place in the last drawing order (higher is drawn later, on top).
    int renderOrder() const { return renderOrder_; }

    // Sizes root canvases and rebuilds the layouts of every canvas now, as the toolkit does
    // before drawing; call it before reading positions of pieces made this frame.
    static void ForceUpdateCanvases();
    // Enabled canvases on active objects.
    static const std::vector<Canvas*>& ActiveCanvases();
    // The canvases that draw on their own, in drawing order (also numbers renderOrder).
    static std::vector<Canvas*> SortedForDrawing();

    // One graphic in drawing order, with what its ancestors give it.
    struct GraphicEntry {
        Graphic* graphic = nullptr;
        float alpha = 1.0f;  // canvas groups
        bool clipped = false;
        Rect clipRect;  // screen pixels
    };
    // The graphics this canvas draws, in drawing order (nested canvases that sort on their own
    // are left out: they draw themselves).
    void CollectGraphics(std::vector<GraphicEntry>& out) const;

    // Brings a root canvas's rectangle in line with the screen or its camera.
    void UpdateRootRect();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void DrawAll(RenderBackend& backend);
    // CollectGraphics with the canvas's camera already found.
    void CollectGraphics(const Camera* camera, std::vector<GraphicEntry>& out) const;

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    bool overrideSorting_ = false;
    int sortingLayerID_ = 0;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
    int renderOrder_ = 0;
    uint64_t enableSequence_ = 0;
};

}  // namespace engine::ui
