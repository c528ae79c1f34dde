#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

// What a drawing backend receives. The model does all placing and ordering: each command
// carries its quad already in target pixels (origin bottom-left), so a backend only draws
// textured, tinted quads and text boxes in the order given. A frame is a list of passes: one per
// camera for the world's sprites (by camera depth), then one per canvas (by sorting order).
//
// Commands are small plain records, copied by value: the sprite, texture and material are
// handles (plain pointers) and the texts are views, all owned by the objects that draw and valid
// until the frame's EndFrame. A backend that keeps a command past the frame copies what it needs.
namespace engine {

enum class DrawKind : uint8_t { Sprite, Image, RawImage, Text };

// How an image is cut by its fill amount (the toolkit's filled images).
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };
enum class ImageType : uint8_t { Simple, Sliced, Tiled, Filled };
// The nine ways a label sits in its box.
enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct DrawCommand {
    DrawKind kind = DrawKind::Sprite;
    std::string_view objectName;
    int instanceId = 0;  // of the component that drew

    // Corners in target pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> quad{};
    // The part of the texture, in texture pixels (flips already applied to the quad's uv order).
    Rect textureRect;
    bool flipX = false;
    bool flipY = false;
    const Sprite* sprite = nullptr;
    const Texture* texture = nullptr;
    const Material* material = nullptr;
    Color color = Color::white;  // tint with every alpha (canvas groups) folded in
    // Target pixels per layout unit (interface pieces: the canvas's scale), so a label's font
    // size, given in layout units, is drawn at fontSize × pixelScale pixels.
    float pixelScale = 1.0f;
    // Images: sprite pixels per layout unit, so a sliced image's borders and a tiled image's
    // tiles are drawn at borderPixels / spritePixelsPerUnit × pixelScale target pixels.
    float spritePixelsPerUnit = 1.0f;

    // World sprites: the keys they were sorted by.
    int sortingLayerID = 0;
    int sortingLayerValue = 0;
    int sortingOrder = 0;
    float distance = 0.0f;  // from the camera along its view axis

    // Interface pieces: clipping by masks (target pixels) and image fill.
    bool clipped = false;
    Rect clipRect;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Labels: the text as written (rich-text tags kept) and as shown.
    std::string_view text;
    std::string_view visibleText;
    std::string_view font;
    float fontSize = 0.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wordWrap = true;  // off: each line runs on past the box rather than breaking
};

enum class PassKind : uint8_t { Camera, Canvas };

struct RenderPass {
    PassKind kind = PassKind::Camera;
    std::string name;  // the camera's or canvas's object name
    int instanceId = 0;
    std::shared_ptr<RenderTexture> target;  // null: the screen
    int width = 0;                          // target pixels
    int height = 0;
    Rect viewport;  // the camera's pixel rectangle (canvas passes: the whole target)
    bool clear = false;
    Color clearColor = Color::clear;
    int sortingLayerValue = 0;  // canvases
    int sortingOrder = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    virtual void BeginPass(const RenderPass& pass) = 0;
    virtual void Draw(const DrawCommand& command) = 0;
    virtual void EndPass() = 0;
    virtual void EndFrame() = 0;
};

}  // namespace engine
