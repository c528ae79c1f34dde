/*
 * Turns the enabled renderers into an ordered stream of draw commands for the current backend. For
 * each camera, Render has Collect bring stale records up to date, cull them against the view and
 * sort what is left, then projects the corners to pixels and passes one command per item to the
 * backend; the canvases follow after the last camera. All of it works on one shared state whose
 * buffers are reused, so the items that stand for pieces hold good only until the next Collect,
 * which empties the piece lists they index.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "engine/base/ResetRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawRecord.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Guard.h"
#include "engine/runtime/Transform.h"

namespace engine {

namespace {

struct State {
    std::shared_ptr<RenderBackend> backend = std::make_shared<HeadlessBackend>();
    Graphics::CanvasDrawer canvasDrawer;
    std::function<void()> beforeRender;
    bool stageRegistered = false;
    std::vector<Graphics::SpriteItem> items;  // reused from frame to frame
    std::vector<RenderPiece> pieces;          // the visible pieces of renderers that draw many
    std::vector<RenderPiece> scratch;
    // Grows in step with pieces, so one index serves both.
    std::vector<Renderer*> pieceOwners;  // by piece
    std::vector<Transform*> changed;     // transforms changed since the records were last brought up to date
    std::vector<Transform*> walk;
    std::vector<int> layerValues;  // by sorting layer id
    // The records' object names, one copy of each: read for every drawn sprite, they must not
    // cost a visit to each object (thousands of sprites share a handful of names).
    std::set<std::string, std::less<>> names;
    // What the records last saw of changes that can touch any of them.
    uint64_t renameStamp = 0;
    uint64_t layerStamp = 0;
    uint64_t groupStamp = 0;
    // True at the start, so the first look refreshes every record.
    bool allStale = true;
    uint64_t frame = 0;  // frames drawn; never reset, so old stamps stay stale
};

State& S() {
    // Built on first use, so code that runs during static initialisation can already reach it.
    static State s;
    return s;
}

// Graphics::Reset replaces only the backend, so the hook itself asks for all records to be
// refreshed at the next look.
const engine::AutoReset kReset{engine::QualifiedTypeName<engine::Graphics>(), [] {
                                   Graphics::Reset();
                                   S().allStale = true;
                               }};

// The nearest enabled group wins, starting with the object itself; a disabled group is passed over
// and the search goes on towards the root. Null means no group applies.
const SortingGroup* GroupOf(const Transform* t) {
    for (; t != nullptr; t = t->parent()) {
        if (auto* g = t->gameObject()->GetComponent<SortingGroup>(); g != nullptr && g->isActiveAndEnabled())
            return g;
    }
    return nullptr;
}

// The camera's view as a box in its own space, for a cheap test per sprite.
struct View {
    Vector3 position;
    // The camera's own x and y axes in the world: a point's place in its view is a dot product
    // with each, cheaper than turning every corner by the inverse rotation.
    Vector3 right;
    Vector3 up;
    bool orthographic;
    // Half the view's width and height in world units: an orthographic size of 5 with an aspect of
    // 1.6 gives 8 by 5.
    Vector2 half;
    const Camera* camera;

    explicit View(const Camera& c)
        : position(c.transform()->position()),
          right(c.transform()->rotation() * Vector3{1, 0, 0}),
          up(c.transform()->rotation() * Vector3{0, 1, 0}),
          orthographic(c.orthographic()),
          half(c.orthographicSize() * c.aspect(), c.orthographicSize()),
          camera(&c) {}

    // Tests the box around the four projected corners, not the exact shape, so a turned sprite
    // just off a corner of the view may be kept, but one that shows is not dropped for its shape.
    bool SeesCorners(const Vector3* corners) const {
        // The starting values lie outside 0 to 1, so they cannot make a hidden sprite pass: if all
        // corners lie beyond 2, minX stays 2 and the test at the end still fails.
        float minX = 2, maxX = -1, minY = 2, maxY = -1;
        for (int k = 0; k < 4; ++k) {
            const Vector3& c = corners[k];
            Vector2 v;
            if (orthographic) {
                const Vector3 d = c - position;
                // The view runs from 0 to 1 on each axis. With a half width of 8, a corner 4 to
                // the right of the camera gives 4 / 8 * 0.5 + 0.5 = 0.75, and one 12 to the right
                // gives 1.25, past the edge.
                v = {Vector3::Dot(d, right) / half.x * 0.5f + 0.5f,
                     Vector3::Dot(d, up) / half.y * 0.5f + 0.5f};
            } else {
                v = Vector2(camera->WorldToViewportPoint(c));
            }
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
        // A box that only touches the edge counts as seen.
        return maxX >= 0 && minX <= 1 && maxY >= 0 && minY <= 1;
    }
};

// World to target pixels for one camera, worked out once per frame rather than per point.
struct Projection {
    const Camera* camera;
    bool orthographic;
    Vector3 position;
    Vector3 right;  // as the view's
    Vector3 up;
    Vector2 half;
    Rect pixels;

    explicit Projection(const Camera& c)
        : camera(&c),
          orthographic(c.orthographic()),
          position(c.transform()->position()),
          right(c.transform()->rotation() * Vector3{1, 0, 0}),
          up(c.transform()->rotation() * Vector3{0, 1, 0}),
          half(c.orthographicSize() * c.aspect(), c.orthographicSize()),
          pixels(c.pixelRect()) {}

    Vector2 ToScreen(Vector3 world) const {
        // The short form below holds only for an orthographic view and would divide by zero for
        // one without size; the camera handles both of those cases.
        if (!orthographic || half.x == 0.0f || half.y == 0.0f)
            return Vector2(camera->WorldToScreenPoint(world));
        const Vector3 d = world - position;
        // With a half width of 8 and a target 800 pixels wide starting at 0, a point 4 to the
        // right of the camera lands at 0.75 * 800 = 600.
        return {pixels.x + (Vector3::Dot(d, right) / half.x * 0.5f + 0.5f) * pixels.width,
                pixels.y + (Vector3::Dot(d, up) / half.y * 0.5f + 0.5f) * pixels.height};
    }
};

template <class C>
void FillPieceCommand(C& c, const Graphics::SpriteItem& item) {
    // The item's index must still refer to the piece lists of the latest Collect. The piece's
    // sprite is not null, because Collect leaves out those without one. The quad is left to the
    // caller, which knows the camera.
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
    // Reads the renderer itself and not its record, so the command shows the renderer's present
    // state, while the layer value, order and distance are those found when the item was
    // collected. The renderer must still have its sprite.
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

// Brings a record up to date with its renderer, its object, transform and sorting group.
void Refresh(DrawRecord& record, bool anyGroups) {
    record.stale = false;
    const Renderer& r = *record.renderer;
    const GameObject& go = *r.gameObject();
    const Transform& t = *r.transform();
    record.hasPieces = r.hasPieces();
    record.objectLayer = go.layer();
    auto& names = S().names;
    // Looking up by view avoids building a string for a name already kept. Set entries do not move
    // when others are added, so the view stored in the record lasts until the set is cleared, and
    // MarkStaleRecords marks every record stale when it does that.
    auto name = names.find(std::string_view(go.name()));
    if (name == names.end()) name = names.insert(go.name()).first;
    record.objectName = *name;
    record.instanceId = r.GetInstanceID();
    record.sortingLayerID = r.sortingLayerID();
    record.sortingOrder = r.sortingOrder();
    record.material = r.sharedMaterial().get();
    record.position = t.position();
    // Without any active group the climb through the parents is skipped for every record.
    const SortingGroup* group = anyGroups ? GroupOf(&t) : nullptr;
    record.groupId = group != nullptr ? group->GetInstanceID() : 0;
    // Outside a group these fields keep their old values; Collect reads them only when groupId is
    // not 0.
    if (group != nullptr) {
        record.groupLayerID = group->sortingLayerID();
        record.groupOrder = group->sortingOrder();
        record.groupPosition = group->transform()->position();
    }
    const auto* sr = r.isSpriteRenderer() ? static_cast<const SpriteRenderer*>(&r) : nullptr;
    record.drawsSprite = sr != nullptr && sr->sprite() != nullptr;
    // Corners, colour and flips may be left over from an earlier sprite here. Collect does not
    // read them, since it skips the record or takes its pieces instead.
    if (!record.drawsSprite) {
        record.sprite = nullptr;
        record.texture = nullptr;
        return;
    }
    const Sprite& sprite = *sr->sprite();
    record.sprite = &sprite;
    record.texture = sprite.texture().get();
    record.textureRect = sprite.textureRect();
    record.color = sr->color();
    record.flipX = sr->flipX();
    record.flipY = sr->flipY();
    sr->GetWorldCorners(record.corners);
}

// Marks stale the records that changes since the last look may have touched: those below a
// moved transform, or all of them after a change that can reach any (a rename, a layer change,
// a sorting group's change).
void MarkStaleRecords() {
    State& s = S();
    std::vector<DrawRecord>& records = DrawRecords();
    Transform::TakeChanged(s.changed, Transform::ChangeReader::Drawing);
    bool all = s.allStale;
    s.allStale = false;
    // Names no record uses pile up as objects come and go: start afresh now and then.
    if (s.names.size() > 2 * records.size() + 1024) {
        s.names.clear();
        all = true;
    }
    // This stamp and the two below are each compared and stored even when all is already true.
    // Stopping at the first difference would leave the others behind and cause another full
    // refresh at the next look.
    if (const uint64_t v = Object::renameStamp(); v != s.renameStamp) {
        s.renameStamp = v;
        all = true;
    }
    if (const uint64_t v = GameObject::layerStamp(); v != s.layerStamp) {
        s.layerStamp = v;
        all = true;
    }
    if (const uint64_t v = SortingGroup::changeStamp(); v != s.groupStamp) {
        s.groupStamp = v;
        all = true;
    }
    // Walking what hangs below many moved transforms costs more than refreshing everything.
    if (all || s.changed.size() > 256 + records.size() / 4) {
        for (DrawRecord& record : records) record.stale = true;
        return;
    }
    std::vector<Transform*>& walk = s.walk;
    for (Transform* moved : s.changed) {
        if (moved == nullptr) continue;
        walk.clear();
        walk.push_back(moved);
        // Depth first with an explicit stack, so deep hierarchies do not use up the call stack. A
        // transform below two moved ones is visited twice, which does no harm as the flag is only
        // set.
        while (!walk.empty()) {
            Transform* t = walk.back();
            walk.pop_back();
            const GameObject& go = *t->gameObject();
            for (int i = 0, n = go.componentCount(); i < n; ++i) {
                const auto* r = dynamic_cast<const Renderer*>(go.GetComponentAt(i));
                // A negative index means the renderer has no record to mark.
                if (r != nullptr && r->registryIndex() >= 0)
                    records[static_cast<size_t>(r->registryIndex())].stale = true;
            }
            walk.insert(walk.end(), t->children().begin(), t->children().end());
        }
    }
}

// Sorting layer values by id for this frame (the ids are small and dense).
void UpdateLayerValues() {
    // A layer's value is its place in the list, not its id: ids listed as 0, 7, 3 get the values
    // 0, 1, 2. Ids missing from the list but inside the table read as 0.
    std::vector<int>& values = S().layerValues;
    values.clear();
    const auto& layers = SortingLayer::layers();
    for (size_t i = 0; i < layers.size(); ++i) {
        const int id = layers[i].id;
        // Keeps a stray large id from blowing up the table; such a layer reads as value 0 in
        // LayerValue.
        if (id < 0 || id > 4096) continue;
        if (values.size() <= static_cast<size_t>(id)) values.resize(static_cast<size_t>(id) + 1, 0);
        values[static_cast<size_t>(id)] = static_cast<int>(i);
    }
}

int LayerValue(int id) {
    const std::vector<int>& values = S().layerValues;
    return id >= 0 && static_cast<size_t>(id) < values.size() ? values[static_cast<size_t>(id)] : 0;
}

void FillFromRecord(DrawCommand& c, const DrawRecord& record, const Graphics::SpriteItem& item,
                    const Projection& projection) {
    c.kind = DrawKind::Sprite;
    c.objectName = record.objectName;
    c.instanceId = record.instanceId;
    c.sprite = record.sprite;
    c.texture = record.texture;
    c.textureRect = record.textureRect;
    c.flipX = record.flipX;
    c.flipY = record.flipY;
    c.material = record.material;
    c.color = record.color;
    c.sortingLayerID = record.sortingLayerID;
    c.sortingLayerValue = item.layerValue;
    c.sortingOrder = item.order;
    c.distance = item.distance;
    // The record's corners were refreshed, if stale, by the Collect that produced the item, so the
    // renderer need not be visited.
    for (size_t i = 0; i < 4; ++i) c.quad[i] = projection.ToScreen(record.corners[i]);
}

}  // namespace

RenderBackend& Graphics::backend() { return *S().backend; }
std::shared_ptr<RenderBackend> Graphics::sharedBackend() { return S().backend; }

uint64_t Graphics::framesRendered() { return S().frame; }

Renderer* Graphics::OwnerOf(const SpriteItem& item) {
    // For a piece, ask before the next Collect, which empties the owner list.
    return item.renderer != nullptr ? static_cast<Renderer*>(item.renderer) : S().pieceOwners[item.piece];
}

HeadlessBackend* Graphics::headless() { return dynamic_cast<HeadlessBackend*>(S().backend.get()); }

void Graphics::SetBackend(std::shared_ptr<RenderBackend> backend) {
    // The backend is never left null, so backend() can dereference it without a test.
    S().backend = backend ? std::move(backend) : std::make_shared<HeadlessBackend>();
}

void Graphics::SetCanvasDrawer(CanvasDrawer drawer) { S().canvasDrawer = std::move(drawer); }
void Graphics::SetBeforeRender(std::function<void()> callback) { S().beforeRender = std::move(callback); }

void Graphics::EnsureFrameStage() {
    // The flag is not cleared by Reset, so the stage is added only once per run.
    if (S().stageRegistered) return;
    S().stageRegistered = true;
    Engine::AddFrameStage(FrameStage::Render, QualifiedTypeName<Graphics>(), [] { Render(); });
}

std::vector<Graphics::SpriteItem> Graphics::CollectSprites(const Camera& camera) {
    std::vector<SpriteItem> items;
    CollectSprites(camera, items);
    return items;
}

void Graphics::CollectSprites(const Camera& camera, std::vector<SpriteItem>& items) {
    // Passing false leaves the records' visibleFrame alone: asking what a camera would see does
    // not count as being drawn.
    Collect(camera, items, false);
}

// Culls and sorts from the records, which lie side by side in memory; the renderers themselves are
// read only when their records are stale.
void Graphics::Collect(const Camera& camera, std::vector<SpriteItem>& items, bool forDrawing) {
    items.clear();
    State& state = S();
    // Must come before the loop, which refreshes only the records marked stale.
    MarkStaleRecords();
    UpdateLayerValues();
    std::vector<RenderPiece>& pieces = state.pieces;
    pieces.clear();
    state.pieceOwners.clear();
    const Transform& cam = *camera.transform();
    const Vector3 forward = cam.forward();
    const bool anyGroups = SortingGroup::activeCount() > 0;
    const View view(camera);
    std::vector<DrawRecord>& records = DrawRecords();
    items.reserve(records.size());
    // A renderer outside a group takes its own keys as group keys and so sorts as a group of one.
    // With equal layer values, a lone sprite of order 5 draws after the whole of a group of order
    // 3, whatever orders the group's members have.
    auto placeInGroup = [&](SpriteItem& item, const DrawRecord& record) {
        if (record.groupId != 0) {
            item.groupId = record.groupId;
            item.groupLayerValue = LayerValue(record.groupLayerID);
            item.groupOrder = record.groupOrder;
            item.groupDistance = Vector3::Dot(record.groupPosition - view.position, forward);
        } else {
            item.groupLayerValue = item.layerValue;
            item.groupOrder = item.order;
            item.groupDistance = item.distance;
        }
    };
    for (size_t i = 0; i < records.size(); ++i) {
        DrawRecord& record = records[i];
        if (record.stale) Refresh(record, anyGroups);
        if (!record.drawsSprite && !record.hasPieces) continue;
        if (!camera.DrawsLayer(record.objectLayer)) continue;
        SpriteItem item;
        item.layerValue = LayerValue(record.sortingLayerID);
        item.order = record.sortingOrder;
        // Depth along the camera's forward axis, not straight-line distance, so sprites on a plane
        // facing the camera tie wherever they are on it, and the later keys decide.
        item.distance = Vector3::Dot(record.position - view.position, forward);
        item.sequence = record.sequence;
        // Render uses this index to find the record again, so the records must not be reordered
        // between collecting and drawing.
        item.cornersIndex = static_cast<uint32_t>(i);
        placeInGroup(item, record);
        if (record.hasPieces) {
            // Tile maps hand over their pictures each frame.
            std::vector<RenderPiece>& scratch = state.scratch;
            scratch.clear();
            record.renderer->AppendPieces(scratch);
            // The pieces share every key of their renderer and differ only in their index, which
            // the sort compares last. Each one is culled by itself, so a large map yields just the
            // pieces in view.
            for (const RenderPiece& piece : scratch) {
                if (piece.sprite == nullptr || !view.SeesCorners(piece.corners)) continue;
                item.piece = static_cast<uint32_t>(pieces.size());
                pieces.push_back(piece);
                state.pieceOwners.push_back(record.renderer);
                items.push_back(item);
                // One visible piece is enough to count the whole renderer as seen.
                if (forDrawing) record.visibleFrame = state.frame;
            }
            continue;
        }
        if (!view.SeesCorners(record.corners)) continue;
        // The cast holds because Refresh sets drawsSprite only for sprite renderers.
        item.renderer = static_cast<SpriteRenderer*>(record.renderer);
        items.push_back(item);
        if (forDrawing) record.visibleFrame = state.frame;
    }
    SortSprites(items);
}

void Graphics::SortSprites(std::vector<SpriteItem>& items) {
    // The group keys come first and place whole groups against each other; the renderer's own keys
    // then order the members inside. std::sort does not keep equal items in place, so sequence and
    // piece settle the ties and the order does not flicker between frames.
    std::sort(items.begin(), items.end(), [](const SpriteItem& a, const SpriteItem& b) {
        if (a.groupLayerValue != b.groupLayerValue) return a.groupLayerValue < b.groupLayerValue;
        if (a.groupOrder != b.groupOrder) return a.groupOrder < b.groupOrder;
        if (a.groupDistance != b.groupDistance) return a.groupDistance > b.groupDistance;  // far first
        // Without this, two groups with equal layer, order and distance would have their members
        // mixed by the keys below.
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
    // Corners are worked out afresh from the renderer, while a piece's come from the list of the
    // latest Collect.
    if (item.renderer != nullptr) {
        item.renderer->GetWorldCorners(corners);
    } else {
        for (int i = 0; i < 4; ++i) corners[i] = S().pieces[item.piece].corners[i];
    }
    for (int i = 0; i < 4; ++i)
        c.quad[static_cast<size_t>(i)] = Vector2(camera.WorldToScreenPoint(corners[i]));
    return c;
}

void Graphics::Render() {
    // Runs before the screen size is read and any camera collects, so what it changes shows in
    // this same frame.
    if (S().beforeRender) Guard(S().beforeRender);
    RenderBackend& b = backend();
    b.BeginFrame(Screen::width(), Screen::height());
    // Raised before any camera collects, so the stamps written are at least 1 and 0 keeps meaning
    // never seen.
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
        // Empties the item and piece buffers filled for the previous camera, whose commands have
        // all been handed over by now.
        Collect(*camera, items, true);
        const Projection projection(*camera);
        const std::vector<DrawRecord>& records = DrawRecords();
        // One command serves all items, so both branches below must set the same fields, or a
        // value would carry over from the item before.
        DrawCommand c;
        for (size_t i = 0; i < items.size(); ++i) {
            // The sorted order visits the records out of place: ask for the ones a few steps on.
            if (i + 8 < items.size()) __builtin_prefetch(&records[items[i + 8].cornersIndex]);
            const SpriteItem& item = items[i];
            if (item.renderer != nullptr) {
                FillFromRecord(c, records[item.cornersIndex], item, projection);
            } else {
                FillPieceCommand(c, item);
                const RenderPiece& piece = S().pieces[item.piece];
                for (size_t k = 0; k < 4; ++k) c.quad[k] = projection.ToScreen(piece.corners[k]);
            }
            b.Draw(c);
        }
        b.EndPass();
    }
    // Inside the frame but after the last camera's pass, so the canvases lie over the world.
    if (S().canvasDrawer) Guard([&] { S().canvasDrawer(b); });
    b.EndFrame();
}

// The canvas drawer, the callback before rendering, the stage registration and the frame count all
// stay.
void Graphics::Reset() { S().backend = std::make_shared<HeadlessBackend>(); }

}  // namespace engine
