#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector3.h"

// What the drawing stage keeps of each enabled renderer, side by side in the order of
// Renderer::ActiveRenderers: a frame culls, sorts and builds its commands from this contiguous
// copy instead of visiting every renderer, its object, transform, sprite and material (a cache
// miss each). A record is refreshed from its renderer before use when marked stale: by the
// renderer's setters, by a change of its transform or one above it, and by renames, layer
// changes and sorting-group changes anywhere.
namespace engine {

class Material;
class Renderer;
class Sprite;
class Texture;

struct DrawRecord {
    // Read for every record each frame: culling and sorting.
    Vector3 corners[4];  // world: bottom-left, top-left, top-right, bottom-right (flips applied)
    Vector3 position;    // the transform's, for the distance to the camera
    Vector3 groupPosition;
    int objectLayer = 0;
    int sortingLayerID = 0;
    int sortingOrder = 0;
    int groupId = 0;  // 0 outside a sorting group
    int groupLayerID = 0;
    int groupOrder = 0;
    uint64_t sequence = 0;
    uint64_t visibleFrame = 0;  // the drawn frame that last saw it (0: none)
    bool stale = true;
    bool drawsSprite = false;  // a sprite renderer with a sprite
    bool hasPieces = false;    // a renderer that draws many pictures (read from it each frame)
    // Read for drawn records only: the command.
    bool flipX = false;
    bool flipY = false;
    int instanceId = 0;
    std::string_view objectName;  // the object's own name, current while the record is fresh
    const Sprite* sprite = nullptr;
    const Texture* texture = nullptr;
    const Material* material = nullptr;
    Rect textureRect;
    Color color;
    Renderer* renderer = nullptr;
};

// By Renderer::registryIndex_.
std::vector<DrawRecord>& DrawRecords();

}  // namespace engine
