#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/base/StringHash.h"
#include "engine/render/PlaceholderShapes.h"
#include "engine/render/RenderBackend.h"

struct SDL_Color;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;
typedef struct _TTF_Font TTF_Font;

// Draws frames with SDL's renderer: into a window, or into an off-screen surface (screenshots and
// runs with no display, through SDL's software renderer). Commands come in target pixels with the
// origin bottom-left; SDL counts from the top, so every y is turned over here. Textures with
// pixels are uploaded once and kept while the texture lives; a sprite without pixels is drawn as
// the placeholder shape the game gives its look (PlaceholderShapes).
// Labels use the DejaVu faces through SDL_ttf.
namespace engine {

// A picture's solid pixels, row by row: where each run starts (from the top-left), how long it
// is, and where its pixels start in `pixels`, which holds them one run after another.
struct SolidRuns {
    struct Run {
        int y = 0;
        int x = 0;
        int length = 0;
        size_t at = 0;
    };
    std::vector<Run> runs;
    std::vector<uint32_t> pixels;
};

class SdlBackend : public RenderBackend {
public:
    // Draws into the window (its renderer is made here and owned by the backend).
    explicit SdlBackend(SDL_Window* window);
    // Draws into a surface of its own, resized to the screen at each frame.
    static std::shared_ptr<SdlBackend> Offscreen(int width, int height);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void BeginFrame(int screenWidth, int screenHeight) override;
    void BeginPass(const RenderPass& pass) override;
    void Draw(const DrawCommand& command) override;
    void EndPass() override;
    void EndFrame() override;

    // The width of a line drawn at `pixelSize` with the face labels use (0 without the face).
    float MeasureLine(std::string_view line, float pixelSize, bool bold);

    // The last frame as PNG bytes; empty when it cannot be read back.
    std::string ScreenshotPng() const;
    // The last frame's pixel at (x, y) from the top-left, as RGBA.
    Color32 PixelAt(int x, int y) const;
    int width() const { return width_; }
    int height() const { return height_; }
    int framesDrawn() const { return framesDrawn_; }

private:
    SdlBackend() = default;
    void DrawTextured(const DrawCommand& c, SDL_Texture* texture, int textureWidth, int textureHeight);
    void DrawPlaceholder(const DrawCommand& c);
    void DrawSlicedOrTiled(const DrawCommand& c, SDL_Texture* texture, int textureWidth, int textureHeight);
    void DrawRadial(const DrawCommand& c, SDL_Texture* texture, float fill, float u0, float u1, float v0,
                    float v1);
    void DrawShape(const DrawCommand& c, std::string_view name, bool whiteBase = false);
    PlaceholderShape CachedShape(std::string_view name);
    bool PaintedGround(const DrawCommand& c, std::string_view name);
    void DrawShapeLabel(const DrawCommand& c, std::string_view name);
    void RestoreClip();
    bool FillBlended(const SDL_Rect& r, const SDL_Color& color);
    void FillSurface(const SDL_Rect& r, const SDL_Color& color);
    void ClearIfPending();
    void DrawLabel(const DrawCommand& c);
    void DrawString(std::string_view text, float x, float y, float w, float h, TextAnchor anchor, Color color,
                    int pixelSize, bool bold, bool wrap = true);
    void FillPolygon(std::initializer_list<std::pair<float, float>> points, Color color);
    void FillPolygon(std::span<const std::pair<float, float>> points, Color color);
    void Flush();
    SDL_Texture* TextureFor(const Texture& texture);
    SDL_Texture* TargetFor(const RenderTexture& texture);
    TTF_Font* FontFor(int pixelSize, bool bold, bool italic = false);
    struct RichSegment;
    struct RichLine;
    struct TextImage;
    bool LayOutRichLines(const DrawCommand& c, float w, std::vector<RichLine>& lines);
    TextImage* RichSegmentImage(const RichSegment& seg, TTF_Font* font);
    void DrawRichLabel(const DrawCommand& c, float x, float y, float w, float h);
    void SetClip(const DrawCommand& c);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // off-screen target
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int framesDrawn_ = 0;
    bool skipPass_ = false;
    bool pendingClear_ = false;  // the off-screen frame's black, not yet laid
    bool clipped_ = false;
    Rect clip_;
    // A pass into a render texture: the screen's height and scale to go back to.
    bool inTarget_ = false;
    int screenHeight_ = 0;
    float screenScaleX_ = 1.0f;
    float screenScaleY_ = 1.0f;
    struct Target {
        uint64_t id = 0;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    std::unordered_map<const RenderTexture*, Target> targets_;

    // Keyed by address; the unique id tells a texture that died (and whose address came back)
    // from the one uploaded.
    struct Uploaded {
        uint64_t id = 0;
        SDL_Texture* texture = nullptr;
    };
    std::unordered_map<const Texture*, Uploaded> textures_;
    std::map<std::tuple<int, bool, bool>, TTF_Font*> fonts_;
    std::string textBuffer_;
    std::vector<SDL_Vertex> vertices_;  // shapes waiting to be drawn, reused from frame to frame
    std::vector<int> indices_;
    std::vector<uint8_t> fillRow_;  // a see-through fill's colour, repeated along a row
    // Placeholder shapes by name, asked once (again after the game's answers change).
    StringMap<PlaceholderShape> shapes_;
    uint64_t shapesStamp_ = 0;
    // Rendered text, white, tinted at each draw; kept while drawn, dropped after a few frames
    // without use.
    struct TextImage {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int lastFrame = 0;
        // Off-screen placeholder pictures only: the same picture's solid runs, copied straight
        // onto the off-screen surface when drawn untinted (see DrawPlaceholder).
        std::shared_ptr<const SolidRuns> runs;
    };
    static void Free(TextImage& image);
    bool CopyRuns(const TextImage& image, const SDL_Rect& at);
    std::unordered_map<std::string, TextImage> textImages_;
};

}  // namespace engine
