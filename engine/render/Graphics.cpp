#include "engine/render/Graphics.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Guard.h"
#include "engine/runtime/Transform.h"
#include "engine/base/ResetRegistry.h"

namespace engine {

namespace {

struct State {
    std::shared_ptr<RenderBackend> backend = std::make_shared<HeadlessBackend>();
    Graphics::CanvasDrawer canvasDrawer;
    std::function<void()> beforeRender;
    bool stageRegistered = false;
};

State& S() {
    static State s;
    return s;
}

const engine::AutoReset kReset{"engine::Graphics", [] { Graphics::Reset(); }};

float DistanceAlongView(const Transform& cam, Vector3 forward, Vector3 point) {
    return Vector3::Dot(point - cam.position(), forward);
}

const SortingGroup* GroupOf(const Transform* t) {
    for (; t != nullptr; t = t->parent()) {
        if (auto* g = t->gameObject()->GetComponent<SortingGroup>(); g != nullptr && g->isActiveAndEnabled()) return g;
    }
    return nullptr;
}

// The camera's view as a box in its own space, for a cheap test per sprite.
struct View {
    Vector3 position;
    Quaternion inverseRotation;
    bool orthographic;
    Vector2 half;
    const Camera* camera;

    bool Sees(const SpriteRenderer& r) const {
        Vector3 corners[4];
        r.GetWorldCorners(corners);
        float minX = 2, maxX = -1, minY = 2, maxY = -1;
        for (const Vector3& c : corners) {
            Vector2 v;
            if (orthographic) {
                Vector3 local = inverseRotation * (c - position);
                v = {local.x / half.x * 0.5f + 0.5f, local.y / half.y * 0.5f + 0.5f};
            } else {
                v = Vector2(camera->WorldToViewportPoint(c));
            }
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
        return maxX >= 0 && minX <= 1 && maxY >= 0 && minY <= 1;
    }
};

}  // namespace

RenderBackend& Graphics::backend() { return *S().backend; }

HeadlessBackend* Graphics::headless() { return dynamic_cast<HeadlessBackend*>(S().backend.get()); }

void Graphics::SetBackend(std::shared_ptr<RenderBackend> backend) {
    S().backend = backend ? std::move(backend) : std::make_shared<HeadlessBackend>();
}

void Graphics::SetCanvasDrawer(CanvasDrawer drawer) { S().canvasDrawer = std::move(drawer); }
void Graphics::SetBeforeRender(std::function<void()> callback) { S().beforeRender = std::move(callback); }

void Graphics::EnsureFrameStage() {
    if (S().stageRegistered) return;
    S().stageRegistered = true;
    Engine::AddFrameStage(FrameStage::Render, "engine.Graphics", [] { Render(); });
}

std::vector<Graphics::SpriteItem> Graphics::CollectSprites(const Camera& camera) {
    std::vector<SpriteItem> items;
    const Transform& cam = *camera.transform();
    const Vector3 forward = cam.forward();
    const bool anyGroups = SortingGroup::activeCount() > 0;
    const View view{cam.position(), Quaternion::Inverse(cam.rotation()), camera.orthographic(),
                    {camera.orthographicSize() * camera.aspect(), camera.orthographicSize()}, &camera};
    items.reserve(Renderer::ActiveRenderers().size());
    for (Renderer* base : Renderer::ActiveRenderers()) {
        if (!base->isSpriteRenderer_) continue;
        auto* r = static_cast<SpriteRenderer*>(base);
        if (!r->sprite() || !camera.DrawsLayer(r->gameObject()->layer())) continue;
        if (!view.Sees(*r)) continue;
        SpriteItem item;
        item.renderer = r;
        item.layerValue = SortingLayer::GetLayerValueFromID(r->sortingLayerID());
        item.order = r->sortingOrder();
        item.distance = Vector3::Dot(r->transform()->position() - view.position, forward);
        item.sequence = r->enableSequence();
        const SortingGroup* group = anyGroups ? GroupOf(r->transform()) : nullptr;
        if (group != nullptr) {
            item.groupId = group->GetInstanceID();
            item.groupLayerValue = SortingLayer::GetLayerValueFromID(group->sortingLayerID());
            item.groupOrder = group->sortingOrder();
            item.groupDistance = DistanceAlongView(cam, forward, group->transform()->position());
        } else {
            item.groupLayerValue = item.layerValue;
            item.groupOrder = item.order;
            item.groupDistance = item.distance;
        }
        items.push_back(item);
    }
    SortSprites(items);
    return items;
}

void Graphics::SortSprites(std::vector<SpriteItem>& items) {
    std::sort(items.begin(), items.end(), [](const SpriteItem& a, const SpriteItem& b) {
        if (a.groupLayerValue != b.groupLayerValue) return a.groupLayerValue < b.groupLayerValue;
        if (a.groupOrder != b.groupOrder) return a.groupOrder < b.groupOrder;
        if (a.groupDistance != b.groupDistance) return a.groupDistance > b.groupDistance;  // far first
        if (a.groupId != b.groupId) return a.groupId < b.groupId;  // a group's renderers stay together
        if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.sequence < b.sequence;
    });
}

DrawCommand Graphics::MakeSpriteCommand(const Camera& camera, const SpriteItem& item) {
    const SpriteRenderer& r = *item.renderer;
    DrawCommand c;
    c.kind = DrawKind::Sprite;
    c.objectName = r.gameObject()->name();
    c.instanceId = r.GetInstanceID();
    Vector3 corners[4];
    r.GetWorldCorners(corners);
    for (int i = 0; i < 4; ++i) c.quad[static_cast<size_t>(i)] = Vector2(camera.WorldToScreenPoint(corners[i]));
    c.sprite = r.sprite();
    c.texture = r.sprite()->texture();
    c.textureRect = r.sprite()->textureRect();
    c.flipX = r.flipX();
    c.flipY = r.flipY();
    c.material = r.sharedMaterial();
    c.color = r.color();
    c.sortingLayerID = r.sortingLayerID();
    c.sortingLayerValue = item.layerValue;
    c.sortingOrder = item.order;
    c.distance = item.distance;
    return c;
}

void Graphics::Render() {
    if (S().beforeRender) Guard(S().beforeRender);
    RenderBackend& b = backend();
    b.BeginFrame(Screen::width(), Screen::height());
    for (Renderer* r : Renderer::ActiveRenderers()) r->visible_ = false;
    for (Camera* camera : Camera::allCameras()) {
        RenderPass pass;
        pass.kind = PassKind::Camera;
        pass.name = camera->gameObject()->name();
        pass.instanceId = camera->GetInstanceID();
        pass.target = camera->targetTexture();
        pass.width = camera->targetWidth();
        pass.height = camera->targetHeight();
        pass.viewport = camera->pixelRect();
        pass.clear = camera->clearFlags() == CameraClearFlags::SolidColor;
        pass.clearColor = camera->backgroundColor();
        b.BeginPass(pass);
        for (const SpriteItem& item : CollectSprites(*camera)) {
            item.renderer->visible_ = true;
            b.Draw(MakeSpriteCommand(*camera, item));
        }
        b.EndPass();
    }
    if (S().canvasDrawer) Guard([&] { S().canvasDrawer(b); });
    b.EndFrame();
}

void Graphics::Reset() { S().backend = std::make_shared<HeadlessBackend>(); }

}  // namespace engine
