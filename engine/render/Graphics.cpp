#include "engine/render/Graphics.h"

#include <algorithm>
#include <array>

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

// What a sprite's command needs, gathered while collecting: half the size of a whole command.
struct PreparedSprite {
    std::array<Vector2, 4> quad{};
    std::string_view objectName;
    const Sprite* sprite = nullptr;
    const Texture* texture = nullptr;
    const Material* material = nullptr;
    Rect textureRect;
    Color color;
    int instanceId = 0;
    int sortingLayerID = 0;
    int sortingLayerValue = 0;
    int sortingOrder = 0;
    float distance = 0.0f;
    DrawKind kind = DrawKind::Sprite;
    bool flipX = false;
    bool flipY = false;
};

struct State {
    std::shared_ptr<RenderBackend> backend = std::make_shared<HeadlessBackend>();
    Graphics::CanvasDrawer canvasDrawer;
    std::function<void()> beforeRender;
    bool stageRegistered = false;
    std::vector<Graphics::SpriteItem> items;  // reused from frame to frame
    std::vector<std::array<Vector3, 4>> corners;
    std::vector<RenderPiece> pieces;  // the visible pieces of renderers that draw many
    std::vector<RenderPiece> scratch;
    std::vector<Renderer*> pieceOwners;  // by piece
    std::vector<PreparedSprite> prepared;  // by collection index, as the corners
    std::string names;                     // the prepared commands' object names
    std::vector<uint32_t> nameAt;          // where each prepared command's name starts
    uint64_t frame = 0;                    // frames drawn; never reset, so old stamps stay stale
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

    bool Sees(const SpriteRenderer& r, Vector3* corners) const {
        r.GetWorldCorners(corners);
        return SeesCorners(corners);
    }

    bool SeesCorners(const Vector3* corners) const {
        float minX = 2, maxX = -1, minY = 2, maxY = -1;
        for (int k = 0; k < 4; ++k) {
            const Vector3& c = corners[k];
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

// World to target pixels for one camera, worked out once per frame rather than per point.
struct Projection {
    const Camera* camera;
    bool orthographic;
    Vector3 position;
    Quaternion inverseRotation;
    Vector2 half;
    Rect pixels;

    explicit Projection(const Camera& c)
        : camera(&c),
          orthographic(c.orthographic()),
          position(c.transform()->position()),
          inverseRotation(Quaternion::Inverse(c.transform()->rotation())),
          half(c.orthographicSize() * c.aspect(), c.orthographicSize()),
          pixels(c.pixelRect()) {}

    Vector2 ToScreen(Vector3 world) const {
        if (!orthographic || half.x == 0.0f || half.y == 0.0f) return Vector2(camera->WorldToScreenPoint(world));
        const Vector3 local = inverseRotation * (world - position);
        return {pixels.x + (local.x / half.x * 0.5f + 0.5f) * pixels.width,
                pixels.y + (local.y / half.y * 0.5f + 0.5f) * pixels.height};
    }
};

void CopyPrepared(DrawCommand& c, const PreparedSprite& p) {
    c.kind = p.kind;
    c.objectName = p.objectName;
    c.instanceId = p.instanceId;
    c.quad = p.quad;
    c.textureRect = p.textureRect;
    c.flipX = p.flipX;
    c.flipY = p.flipY;
    c.sprite = p.sprite;
    c.texture = p.texture;
    c.material = p.material;
    c.color = p.color;
    c.sortingLayerID = p.sortingLayerID;
    c.sortingLayerValue = p.sortingLayerValue;
    c.sortingOrder = p.sortingOrder;
    c.distance = p.distance;
}

template <class C>
void FillPieceCommand(C& c, const Graphics::SpriteItem& item) {
    const Renderer& r = *S().pieceOwners[item.piece];
    const RenderPiece& piece = S().pieces[item.piece];
    c.kind = DrawKind::Sprite;
    c.objectName = r.gameObject()->name();
    c.instanceId = r.GetInstanceID();
    c.sprite = piece.sprite;
    c.texture = piece.sprite->texture().get();
    c.textureRect = piece.sprite->textureRect();
    c.flipX = false;
    c.flipY = false;
    c.material = r.sharedMaterial().get();
    c.color = piece.color;
    c.sortingLayerID = r.sortingLayerID();
    c.sortingLayerValue = item.layerValue;
    c.sortingOrder = item.order;
    c.distance = item.distance;
}

template <class C>
void FillSpriteCommand(C& c, const Graphics::SpriteItem& item) {
    if (item.renderer == nullptr) {
        FillPieceCommand(c, item);
        return;
    }
    const SpriteRenderer& r = *item.renderer;
    c.kind = DrawKind::Sprite;
    c.objectName = r.gameObject()->name();
    c.instanceId = r.GetInstanceID();
    const Sprite& sprite = *r.sprite();
    c.sprite = &sprite;
    c.texture = sprite.texture().get();
    c.textureRect = sprite.textureRect();
    c.flipX = r.flipX();
    c.flipY = r.flipY();
    c.material = r.sharedMaterial().get();
    c.color = r.color();
    c.sortingLayerID = r.sortingLayerID();
    c.sortingLayerValue = item.layerValue;
    c.sortingOrder = item.order;
    c.distance = item.distance;
}

}  // namespace

RenderBackend& Graphics::backend() { return *S().backend; }

uint64_t Graphics::framesRendered() { return S().frame; }

Renderer* Graphics::OwnerOf(const SpriteItem& item) {
    return item.renderer != nullptr ? static_cast<Renderer*>(item.renderer) : S().pieceOwners[item.piece];
}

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
    CollectSprites(camera, items);
    return items;
}

void Graphics::CollectSprites(const Camera& camera, std::vector<SpriteItem>& items) { Collect(camera, items, false); }

// Drawing a frame also prepares each sprite's command here, while the renderers are walked in
// the order they sit in memory: after the sort they are visited out of order, and reading them
// then costs a cache miss each.
void Graphics::Collect(const Camera& camera, std::vector<SpriteItem>& items, bool forDrawing) {
    items.clear();
    State& state = S();
    std::vector<PreparedSprite>& prepared = state.prepared;
    prepared.clear();
    state.names.clear();
    state.nameAt.clear();
    const Projection projection(camera);
    auto prepare = [&](const SpriteItem& item) {
        if (!forDrawing) return;
        Renderer* owner = item.renderer != nullptr ? static_cast<Renderer*>(item.renderer) : state.pieceOwners[item.piece];
        owner->visibleFrame_ = state.frame;
        PreparedSprite& c = prepared.emplace_back();
        FillSpriteCommand(c, item);
        // The name is read now, while its object is at hand, into a buffer the frame keeps
        // (neighbours of one name share one copy); the views are pointed at it once collected.
        std::string& names = state.names;
        std::vector<uint32_t>& nameAt = state.nameAt;
        const std::string_view name = c.objectName;
        const uint32_t lastAt = nameAt.empty() ? 0 : nameAt.back();
        if (nameAt.empty() || std::string_view(names).substr(lastAt) != name) {
            nameAt.push_back(static_cast<uint32_t>(names.size()));
            names.append(name);
        } else {
            nameAt.push_back(lastAt);
        }
        const auto& cs = state.corners[item.cornersIndex];
        for (size_t i = 0; i < 4; ++i) c.quad[i] = projection.ToScreen(cs[i]);
    };
    std::vector<std::array<Vector3, 4>>& corners = S().corners;
    corners.clear();
    std::vector<RenderPiece>& pieces = S().pieces;
    pieces.clear();
    S().pieceOwners.clear();
    const Transform& cam = *camera.transform();
    const Vector3 forward = cam.forward();
    const bool anyGroups = SortingGroup::activeCount() > 0;
    const View view{cam.position(), Quaternion::Inverse(cam.rotation()), camera.orthographic(),
                    {camera.orthographicSize() * camera.aspect(), camera.orthographicSize()}, &camera};
    items.reserve(Renderer::ActiveRenderers().size());
    auto placeInGroup = [&](SpriteItem& item, const Transform* t) {
        const SortingGroup* group = anyGroups ? GroupOf(t) : nullptr;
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
    };
    for (Renderer* base : Renderer::ActiveRenderers()) {
        if (!base->isSpriteRenderer_) {
            if (!base->hasPieces_ || !camera.DrawsLayer(base->gameObject()->layer())) continue;
            std::vector<RenderPiece>& scratch = S().scratch;
            scratch.clear();
            base->AppendPieces(scratch);
            SpriteItem item;
            item.layerValue = SortingLayer::GetLayerValueFromID(base->sortingLayerID());
            item.order = base->sortingOrder();
            item.distance = Vector3::Dot(base->transform()->position() - view.position, forward);
            item.sequence = base->enableSequence();
            placeInGroup(item, base->transform());
            for (const RenderPiece& piece : scratch) {
                if (piece.sprite == nullptr || !view.SeesCorners(piece.corners)) continue;
                corners.push_back({piece.corners[0], piece.corners[1], piece.corners[2], piece.corners[3]});
                item.cornersIndex = static_cast<uint32_t>(corners.size() - 1);
                item.piece = static_cast<uint32_t>(pieces.size());
                pieces.push_back(piece);
                S().pieceOwners.push_back(base);
                items.push_back(item);
                prepare(item);
            }
            continue;
        }
        auto* r = static_cast<SpriteRenderer*>(base);
        if (!r->sprite() || !camera.DrawsLayer(r->gameObject()->layer())) continue;
        corners.emplace_back();
        if (!view.Sees(*r, corners.back().data())) {
            corners.pop_back();
            continue;
        }
        SpriteItem item;
        item.cornersIndex = static_cast<uint32_t>(corners.size() - 1);
        item.renderer = r;
        item.layerValue = SortingLayer::GetLayerValueFromID(r->sortingLayerID());
        item.order = r->sortingOrder();
        item.distance = Vector3::Dot(r->transform()->position() - view.position, forward);
        item.sequence = r->enableSequence();
        placeInGroup(item, r->transform());
        items.push_back(item);
        prepare(item);
    }
    if (forDrawing) {
        const std::string_view names(S().names);
        for (size_t i = 0; i < prepared.size(); ++i)
            prepared[i].objectName = names.substr(S().nameAt[i], prepared[i].objectName.size());
    }
    SortSprites(items);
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
        if (a.sequence != b.sequence) return a.sequence < b.sequence;
        return a.piece < b.piece;  // a renderer's pieces in the order it gave them
    });
}

DrawCommand Graphics::MakeSpriteCommand(const Camera& camera, const SpriteItem& item) {
    DrawCommand c;
    FillSpriteCommand(c, item);
    Vector3 corners[4];
    if (item.renderer != nullptr) {
        item.renderer->GetWorldCorners(corners);
    } else {
        for (int i = 0; i < 4; ++i) corners[i] = S().corners[item.cornersIndex][static_cast<size_t>(i)];
    }
    for (int i = 0; i < 4; ++i) c.quad[static_cast<size_t>(i)] = Vector2(camera.WorldToScreenPoint(corners[i]));
    return c;
}

void Graphics::Render() {
    if (S().beforeRender) Guard(S().beforeRender);
    RenderBackend& b = backend();
    b.BeginFrame(Screen::width(), Screen::height());
    ++S().frame;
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
        std::vector<SpriteItem>& items = S().items;
        Collect(*camera, items, true);
        const std::vector<PreparedSprite>& prepared = S().prepared;
        DrawCommand c;
        for (const SpriteItem& item : items) {
            CopyPrepared(c, prepared[item.cornersIndex]);
            b.Draw(c);
        }
        b.EndPass();
    }
    if (S().canvasDrawer) Guard([&] { S().canvasDrawer(b); });
    b.EndFrame();
}

void Graphics::Reset() { S().backend = std::make_shared<HeadlessBackend>(); }

}  // namespace engine
