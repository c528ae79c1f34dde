#include "engine/tilemap/TilemapRenderer.h"

#include <algorithm>

#include "engine/runtime/GameObject.h"
#include "engine/tilemap/Tilemap.h"

namespace engine::tilemap {

Tilemap* TilemapRenderer::map() const { return gameObject()->GetComponent<Tilemap>(); }

// Sprites are looked up once per change of the map, not once per frame.
void TilemapRenderer::Refresh() const {
    const Tilemap* m = map();
    if (m == cachedFor_ && (m == nullptr || m->version() == version_)) return;
    cachedFor_ = m;
    cells_.clear();
    if (m == nullptr) return;
    version_ = m->version();
    const GridLayout::Shape shape = m->shape();
    for (const Vector3Int& p : m->GetUsedPositions()) {
        const std::string sprite = m->GetSprite(p);
        if (sprite.empty()) continue;
        cells_.push_back({p, Sprite::Load(sprite), m->GetColor(p), GridLayout::GetCellCenterLocal(shape, p)});
    }
    // Back to front: the far rows (higher on screen) first, then left to right, then upward. Each
    // centre is worked out once above, not twice a comparison (a large farm sorts thousands).
    std::stable_sort(cells_.begin(), cells_.end(), [](const CachedCell& a, const CachedCell& b) {
        const Vector3 pa = a.centre, pb = b.centre;
        if (pa.y != pb.y) return pa.y > pb.y;
        if (pa.x != pb.x) return pa.x < pb.x;
        return pa.z < pb.z;
    });
}

void TilemapRenderer::AppendPieces(std::vector<RenderPiece>& pieces) const {
    Refresh();
    const Tilemap* m = map();
    if (m == nullptr || cells_.empty()) return;
    const Color layer = m->color();
    // A cell's box is the same for every cell: take its half size once, and the grid's shape.
    const Bounds cellBox = m->GetBoundsLocal({0, 0, 0});
    const Vector3 half = cellBox.extents;
    const GridLayout::Shape shape = m->shape();
    for (const CachedCell& cell : cells_) {
        RenderPiece piece;
        piece.sprite = cell.sprite.get();
        piece.color = Color(cell.color.r * layer.r, cell.color.g * layer.g, cell.color.b * layer.b,
                            cell.color.a * layer.a);
        const Vector3 centre = GridLayout::GetCellCenterLocal(shape, cell.position);
        Vector3 lo, hi;
        if (cell.sprite->isPlaceholder()) {
            lo = {centre.x - half.x, centre.y - half.y, centre.z};
            hi = {centre.x + half.x, centre.y + half.y, centre.z};
        } else {
            const Bounds b = cell.sprite->bounds();
            lo = centre + b.min();
            hi = centre + b.max();
        }
        piece.corners[0] = m->LocalToWorld({lo.x, lo.y, centre.z});
        piece.corners[1] = m->LocalToWorld({lo.x, hi.y, centre.z});
        piece.corners[2] = m->LocalToWorld({hi.x, hi.y, centre.z});
        piece.corners[3] = m->LocalToWorld({hi.x, lo.y, centre.z});
        pieces.push_back(piece);
    }
}

Bounds TilemapRenderer::bounds() const {
    std::vector<RenderPiece> pieces;
    AppendPieces(pieces);
    if (pieces.empty()) return Bounds(transform()->position(), Vector3::zero);
    Vector3 lo = pieces[0].corners[0], hi = lo;
    for (const RenderPiece& p : pieces)
        for (const Vector3& c : p.corners) {
            lo = Vector3::Min(lo, c);
            hi = Vector3::Max(hi, c);
        }
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

}  // namespace engine::tilemap
