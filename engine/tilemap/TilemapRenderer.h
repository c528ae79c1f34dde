#pragma once

#include <memory>
#include <vector>

#include "engine/base/Vector3Int.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

// Draws the tiles of the Tilemap on its object: each cell's sprite at the cell's centre, tinted
// by the cell's colour and the map's. The cells draw from the back of the map to the front
// (higher rows first), so isometric tiles overlap as they should; the map as a whole sorts among
// other renderers by this renderer's sorting layer and order. A tile without a picture of its own
// (a placeholder) is drawn to fill its cell's box, so the ground reads as a board.
namespace engine::tilemap {

class Tilemap;

class TilemapRenderer : public Renderer {
public:
    TilemapRenderer() { hasPieces_ = true; }

    // The box of every cell with a tile, in world space.
    Bounds bounds() const override;

protected:
    void AppendPieces(std::vector<RenderPiece>& pieces) const override;

private:
    struct CachedCell {
        Vector3Int position;
        std::shared_ptr<Sprite> sprite;
        Color color;
        Vector3 centre;  // at the last refresh: the drawing order's key
    };
    Tilemap* map() const;
    void Refresh() const;

    mutable std::vector<CachedCell> cells_;
    mutable uint64_t version_ = ~uint64_t{0};
    mutable const Tilemap* cachedFor_ = nullptr;
};

}  // namespace engine::tilemap
