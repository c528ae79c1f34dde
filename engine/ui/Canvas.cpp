/*
 * Keeps the enabled canvases in a list, sizes and lays them out before rendering and draws them as
 * sorted render passes. The first canvas to be enabled hooks two callbacks into Graphics, one for
 * ForceUpdateCanvases and one for DrawAll. DrawAll takes its order from SortedForDrawing, collects
 * each canvas's graphics with a hierarchy walk and turns them into screen-space draw commands. A
 * nested canvas without its own sorting has no pass and is drawn with the canvas above it. A null
 * camera means overlay throughout: world coordinates are then taken as screen pixels.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Debug.h"
#include "engine/base/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Guard.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LineGraphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistry.h"

namespace engine::ui {

namespace {

// The enabled canvases in the order they were enabled. As a function-local static it exists by the
// time the first canvas needs it.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> r;
    return r;
}
// Breaks ties between canvases of equal layer and order. A canvas that is enabled again takes a
// new, higher number and so moves in front of its equals.
uint64_t nextSequence = 0;

bool SortsOnItsOwn(const Canvas* c) { return c->isRootCanvas() || c->overrideSorting(); }

// The camera a canvas is seen through, from its root canvas: the walk up to the root is the
// costly part, so the drawing finds each root once and passes it here.
Camera* CameraOf(const Canvas* root) {
    switch (root->renderMode()) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            // May be null, in which case the canvas is sized, sorted and drawn like an overlay.
            return root->worldCamera();
        case RenderMode::WorldSpace:
            return root->worldCamera() != nullptr ? root->worldCamera() : Camera::main();
    }
    return nullptr;
}

// Each canvas SortedForDrawing gave, in its order, with its camera; kept for the drawing that
// follows the sort, which would otherwise walk up to every root again.
std::vector<Camera*>& SortedCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// The upright box around the four projected corners, so a rotated rectangle gets a box larger than
// itself. Corners (0, 10), (10, 20), (20, 10) and (10, 0) give 0 to 20 both ways.
Rect ScreenBoundsOf(const RectTransform* rt, const Camera* camera) {
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // Starts inside out so that the first corner sets both ends.
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vector3& c : corners) {
        Vector2 s = camera != nullptr ? Vector2(camera->WorldToScreenPoint(c)) : Vector2(c.x, c.y);
        lo = Vector2::Min(lo, s);
        hi = Vector2::Max(hi, s);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // The inner max keeps rectangles that do not meet from giving a negative size: 0 to 10 against
    // 20 to 30 gives x0 = 20 and x1 = 10, which becomes an empty range at 20.
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Appends graphics depth first, parents before children, so children are drawn over their parents.
// Alpha and clip are passed by value: what a node changes reaches its descendants but not its
// siblings.
void Walk(const Transform* t, const Canvas* self, const Camera* camera, float alpha, bool clipped, Rect clip,
          std::vector<Canvas::GraphicEntry>& out) {
    const GameObject* go = t->gameObject();
    if (const UiNode* node = UiRegistry::Find(go)) {
        for (Canvas* canvas : node->canvases)
            if (canvas != self && canvas->overrideSorting()) return;  // draws itself
        // Nested groups multiply, so 0.5 inside 0.5 gives 0.25. A group that ignores its parents
        // starts afresh from its own alpha.
        for (CanvasGroup* group : node->groups)
            alpha = group->ignoreParentGroups() ? group->alpha() : alpha * group->alpha();
        // A mask's own graphic is drawn unclipped; what lies below is clipped to it.
        if (node->hiddenMaskGraphics == 0)
            for (Graphic* g : node->graphics) out.push_back({g, alpha, clipped, clip});
        if (node->masks > 0) {
            if (auto* rt = dynamic_cast<const RectTransform*>(t)) {
                Rect bounds = ScreenBoundsOf(rt, camera);
                // Nested masks can only narrow the clip, never widen it.
                clip = clipped ? Intersect(clip, bounds) : bounds;
                clipped = true;
            }
        }
    }
    for (Transform* child : t->children())
        if (child->gameObject()->activeSelf()) Walk(child, self, camera, alpha, clipped, clip, out);
}

}  // namespace

const std::vector<Canvas*>& Canvas::ActiveCanvases() { return Registry(); }

void Canvas::OnEnable() {
    RectTransform::Ensure(gameObject());
    enableSequence_ = ++nextSequence;
    Registry().push_back(this);
    UiRegistry::Get(gameObject()).canvases.push_back(this);
    // The initialiser of a local static runs once, so the hooks are set once however many canvases
    // are enabled. They capture nothing and so do not depend on the canvas that set them.
    static const bool hooked = [] {
        Graphics::SetCanvasDrawer([](RenderBackend& b) {
            UiRegistry::FrameStage stage;
            DrawAll(b);
        });
        Graphics::SetBeforeRender([] {
            // Lives for the whole callback, which is how ForceUpdateCanvases can tell a frame's
            // pass from a direct call.
            UiRegistry::FrameStage stage;
            ForceUpdateCanvases();
        });
        return true;
    }();
    (void)hooked;
    Graphics::EnsureFrameStage();
    // Gives the canvas its size at once instead of leaving it until the next frame's update.
    UpdateRootRect();
}

void Canvas::OnDisable() {
    UiRegistry::Remove(gameObject(), &UiNode::canvases, static_cast<Canvas*>(this));
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Ensure(gameObject()); }

// Each enabled canvas found on the way up replaces the last, and returning false keeps the visit
// going, so the topmost one wins. Every call walks the whole parent chain.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* t = transform()->parent(); t != nullptr; t = t->parent())
        UiRegistry::VisitEnabled(t->gameObject(), &UiNode::canvases, [&](Canvas* c) {
            root = c;
            return false;
        });
    return root;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

// Finds the canvas whose pass this one is drawn in: itself, or the nearest one above that sorts on
// its own. Here the visitor returns true to end the search.
const Canvas* Canvas::drawingCanvas() const {
    if (SortsOnItsOwn(this)) return this;
    const Canvas* found = this;
    for (const Transform* t = transform()->parent(); t != nullptr; t = t->parent())
        if (UiRegistry::VisitEnabled(t->gameObject(), &UiNode::canvases, [&](Canvas* c) {
                if (!SortsOnItsOwn(c)) return false;
                found = c;
                return true;
            }))
            break;
    return found;
}

int Canvas::sortingLayerID() const {
    const Canvas* d = drawingCanvas();
    // The call on d goes no deeper, since a drawing canvas is its own drawing canvas and answers
    // with its field.
    return d == this ? sortingLayerID_ : d->sortingLayerID();
}

int Canvas::sortingOrder() const {
    const Canvas* d = drawingCanvas();
    return d == this ? sortingOrder_ : d->sortingOrder();
}

std::string Canvas::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID()); }

void Canvas::SetSortingLayerName(std::string_view name) {
    // Turning the name into an id and back shows whether the layer exists. An unknown name only
    // warns; the id that NameToID gives is stored all the same.
    if (SortingLayer::IDToName(SortingLayer::NameToID(name)) != name)
        Debug::LogWarning("Canvas: there is no sorting layer \"" + std::string(name) + "\"", this);
    sortingLayerID_ = SortingLayer::NameToID(name);
}

void Canvas::SetScaleFactor(float f) {
    // Zero, negative, infinite and NaN values leave the old factor in place, because
    // UpdateRootRect divides by it.
    if (f > 0.0f && std::isfinite(f)) scaleFactor_ = f;
}

Camera* Canvas::eventCamera() const { return CameraOf(rootCanvas()); }

Rect Canvas::pixelRect() const {
    if (Camera* cam = eventCamera()) return cam->pixelRect();
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void Canvas::UpdateRootRect() {
    // World-space first: it spares the walk up for the canvases over farm objects.
    if (renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) return;
    Rect pixels = pixelRect();
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->enabled())
        SetScaleFactor(scaler->ComputeScaleFactor(pixels.size()));
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->enabled())
        referencePixelsPerUnit_ = scaler->referencePixelsPerUnit();
    RectTransform* rt = rectTransform();
    Camera* camera = eventCamera();
    rt->SetAnchorMin(Vector2::zero);
    rt->SetAnchorMax(Vector2::zero);
    rt->SetPivot({0.5f, 0.5f});
    // Needs the scale factor already updated from the scaler above. A 1920 by 1080 screen at
    // factor 2 becomes 960 by 540 interface units.
    rt->SetSizeDelta(pixels.size() / scaleFactor_);
    if (camera == nullptr) {
        // Overlay: one interface unit is scaleFactor pixels and world space is the screen.
        rt->SetRotation(Quaternion::identity);
        rt->SetLocalScale({scaleFactor_, scaleFactor_, scaleFactor_});
        rt->SetPosition({pixels.center().x, pixels.center().y, 0});
        return;
    }
    // In front of the camera, filling its view at the plane distance.
    const Transform* ct = camera->transform();
    // Half the height of the view in world units. For a perspective camera it grows with the
    // distance: a 60 degree view at distance 100 gives 100 * tan(30), about 57.7.
    float halfHeight = camera->orthographic()
                           ? camera->orthographicSize()
                           : planeDistance_ * std::tan(camera->fieldOfView() * 0.5f * Mathf::Deg2Rad);
    // With an orthographic size of 5 and 1000 pixels of height this is 10 / 1000 = 0.01. At factor
    // 2 the scale is 0.02 and the rectangle 500 units high, which is 10 world units and fills the
    // view. A zero height falls back to 1 to avoid the division.
    float unitsPerPixel = pixels.height > 0 ? 2.0f * halfHeight / pixels.height : 1.0f;
    float s = unitsPerPixel * scaleFactor_;
    rt->SetRotation(ct->rotation());
    rt->SetLocalScale({s, s, s});
    rt->SetPosition(ct->position() + ct->forward() * planeDistance_);
}

void Canvas::ForceUpdateCanvases() {
    // A copy, because layout or other code run from here could enable or disable canvases and
    // change the registry during the loops.
    std::vector<Canvas*> canvases = Registry();
    for (Canvas* c : canvases) Guard([&] { c->UpdateRootRect(); }, c);
    // In the frame's stage only the canvases with a layout group or size fitter below them are
    // laid out: below the others a layout pass changes nothing. (Called from a hook, every root
    // canvas is: a controller there may not have been enabled yet.)
    std::vector<const Canvas*> laidOut;
    const bool onlyWithLayout = UiRegistry::inFrameStage();
    if (onlyWithLayout)
        for (const Component* controller : LayoutRebuilder::Controllers())
            for (const Transform* t = controller->transform(); t != nullptr; t = t->parent())
                UiRegistry::VisitEnabled(t->gameObject(), &UiNode::canvases, [&](Canvas* c) {
                    // Every canvas above a controller is noted, not just the nearest, so the root
                    // is among them; only roots are laid out below.
                    if (std::find(laidOut.begin(), laidOut.end(), c) == laidOut.end()) laidOut.push_back(c);
                    return false;
                });
    // A second loop, so that all root rectangles have their size before any layout reads them.
    for (Canvas* c : canvases) {
        if (onlyWithLayout && std::find(laidOut.begin(), laidOut.end(), c) == laidOut.end()) continue;
        if (c->isRootCanvas()) Guard([&] { LayoutRebuilder::RebuildBelow(c->rectTransform()); }, c);
    }
}

std::vector<Canvas*> Canvas::SortedForDrawing() {
    // Each canvas's keys once, not once a comparison: each asks the hierarchy above it.
    struct Keyed {
        // Compared first: overlay is 1 without a camera and 0 with one, so overlay canvases are
        // drawn after, and over, all others whatever their layer.
        int overlay, layer, order;
        uint64_t sequence;
        Canvas* canvas;
        Camera* camera;
    };
    std::vector<Keyed> keyed;
    for (Canvas* c : Registry()) {
        // A canvas that sorts on its own draws with itself: its own layer and order are its keys.
        const Canvas* root = c->rootCanvas();
        if (!c->overrideSorting() && root != c) continue;
        Camera* camera = CameraOf(root);
        keyed.push_back({camera == nullptr ? 1 : 0, SortingLayer::GetLayerValueFromID(c->sortingLayerID_),
                         c->sortingOrder_, c->enableSequence_, c, camera});
    }
    // Later in the order means drawn on top. Sequence numbers are unique, so no two keys are equal
    // and the unstable sort still gives the same order every time.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.overlay != b.overlay) return a.overlay < b.overlay;
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
    std::vector<Canvas*> out;
    out.reserve(keyed.size());
    std::vector<Camera*>& cameras = SortedCameras();
    cameras.clear();
    for (const Keyed& k : keyed) {
        // The canvas's index in this sort. Canvases left out of the list keep the value they had.
        k.canvas->renderOrder_ = static_cast<int>(out.size());
        out.push_back(k.canvas);
        cameras.push_back(k.camera);
    }
    return out;
}

void Canvas::CollectGraphics(std::vector<GraphicEntry>& out) const { CollectGraphics(eventCamera(), out); }

void Canvas::CollectGraphics(const Camera* camera, std::vector<GraphicEntry>& out) const {
    float alpha = 1.0f;
    // Groups above a canvas that sorts on its own still fade it.
    if (const Transform* p = transform()->parent()) alpha = CanvasGroup::CombinedAlpha(p->gameObject());
    size_t first = out.size();
    if (gameObject()->activeInHierarchy()) Walk(transform(), this, camera, alpha, false, {}, out);
    // Depth counts from 0 within this canvas, starting at first because the caller's vector may
    // already hold entries.
    for (size_t i = first; i < out.size(); ++i) out[i].graphic->depth_ = static_cast<int>(i - first);
}

void Canvas::DrawAll(RenderBackend& backend) {
    static std::vector<GraphicEntry> entries;  // reused from frame to frame
    const std::vector<Canvas*> sorted = SortedForDrawing();
    // Copied: any later sort refills the list.
    const std::vector<Camera*> cameras = SortedCameras();
    for (size_t n = 0; n < sorted.size(); ++n) {
        Canvas* canvas = sorted[n];
        Camera* camera = cameras[n];
        RenderPass pass;
        pass.kind = PassKind::Canvas;
        pass.name = canvas->gameObject()->name();
        pass.instanceId = canvas->GetInstanceID();
        pass.target = camera != nullptr ? camera->targetTexture() : nullptr;
        pass.width = camera != nullptr ? camera->targetWidth() : Screen::width();
        pass.height = camera != nullptr ? camera->targetHeight() : Screen::height();
        pass.viewport = Rect(0, 0, static_cast<float>(pass.width), static_cast<float>(pass.height));
        // It sorts on its own (SortedForDrawing gives only those): its own layer and order.
        const int layerID = canvas->sortingLayerID_;
        pass.sortingLayerValue = SortingLayer::GetLayerValueFromID(layerID);
        pass.sortingOrder = canvas->sortingOrder_;
        backend.BeginPass(pass);
        entries.clear();
        canvas->CollectGraphics(camera, entries);
        auto toScreen = [camera](Vector3 world) {
            return camera != nullptr ? Vector2(camera->WorldToScreenPoint(world)) : Vector2(world.x, world.y);
        };
        for (const GraphicEntry& e : entries) {
            DrawCommand cmd;
            e.graphic->Populate(cmd);
            cmd.objectName = e.graphic->gameObject()->name();
            cmd.instanceId = e.graphic->GetInstanceID();
            const RectTransform* rt = e.graphic->rectTransform();
            Vector3 corners[4];
            rt->GetWorldCorners(corners);
            for (int i = 0; i < 4; ++i) cmd.quad[static_cast<size_t>(i)] = toScreen(corners[i]);
            // Screen pixels per layout unit, from the length of the bottom edge, so rotation on
            // the screen does not matter. A rectangle 100 units wide that covers 250 pixels gives
            // 2.5; one without width uses the canvas's factor.
            const float layoutWidth = rt->rect().width;
            cmd.pixelScale = layoutWidth > 0 ? (cmd.quad[3] - cmd.quad[0]).magnitude() / layoutWidth
                                             : canvas->scaleFactor();
            Color c = e.graphic->color() * e.graphic->tintColor();
            c.a *= e.alpha;
            cmd.color = c;
            cmd.clipped = e.clipped;
            cmd.clipRect = e.clipRect;
            cmd.sortingLayerID = layerID;
            cmd.sortingLayerValue = pass.sortingLayerValue;
            cmd.sortingOrder = pass.sortingOrder;
            // This flag also stands for the type: the static_cast below is valid only as long as
            // nothing but a LineGraphic sets it.
            if (!e.graphic->drawsSegments_) {
                backend.Draw(cmd);
                continue;
            }
            // Each segment is a plain quad of its colour, `thickness` wide across its middle line:
            // bottom-left, top-left, top-right, bottom-right for a segment drawn left to right.
            const auto& line = static_cast<const LineGraphic&>(*e.graphic);
            const std::vector<Vector2>& points = line.points();
            // Thickness is in layout units: 4 at a pixel scale of 2.5 is 10 pixels, so 5 on each
            // side of the middle line.
            const float halfWidth = 0.5f * line.thickness() * cmd.pixelScale;
            // Points are taken in pairs, 0 with 1 and 2 with 3, so segments do not join up by
            // themselves. An odd last point is ignored.
            for (size_t i = 0; i + 1 < points.size(); i += 2) {
                const Vector2 a = toScreen(rt->TransformPoint(Vector3(points[i].x, points[i].y, 0)));
                const Vector2 b = toScreen(rt->TransformPoint(Vector3(points[i + 1].x, points[i + 1].y, 0)));
                const Vector2 along = b - a;
                const float length = along.magnitude();
                // Written as negated comparisons so that NaN is skipped too. A zero length would
                // divide by zero in the next step.
                if (!(length > 0) || !(halfWidth > 0)) continue;
                // The segment turned by a quarter and scaled to half the width. From (0, 0) to
                // (10, 0) with a half width of 5 it is (0, 5), giving the corners (0, -5), (0, 5),
                // (10, 5) and (10, -5).
                const Vector2 across = Vector2(-along.y, along.x) * (halfWidth / length);
                cmd.quad = {a - across, a + across, b + across, b - across};
                backend.Draw(cmd);
            }
        }
        backend.EndPass();
    }
}

}  // namespace engine::ui
