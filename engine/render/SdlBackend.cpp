#include "engine/render/SdlBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/render/RichText.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

// Debian's fonts-dejavu-core puts the faces here.
constexpr const char* kFaceRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFaceBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kFaceItalic = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf";
constexpr const char* kFaceBoldItalic = "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf";

SDL_Color ToSdl(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

bool Contains(std::string_view name, std::string_view part) {
    auto it = std::search(name.begin(), name.end(), part.begin(), part.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return it != name.end();
}

Color Scale(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The picture just drawn into the renderer's target as its solid runs, when each of its pixels is
// fully clear or fully solid (copying the solid runs then draws exactly what blending would); null
// otherwise.
std::shared_ptr<const SolidRuns> ReadRuns(SDL_Renderer* renderer, int w, int h) {
    std::vector<Uint32> read(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, read.data(), w * 4) != 0)
        return nullptr;
    auto made = std::make_shared<SolidRuns>();
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint8_t*>(read.data() + static_cast<size_t>(y) * w);
        for (int x = 0; x < w;) {
            const uint8_t a = row[static_cast<size_t>(x) * 4 + 3];
            if (a != 0 && a != 255) return nullptr;
            if (a == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < w && row[static_cast<size_t>(x) * 4 + 3] == 255) ++x;
            made->runs.push_back({y, start, x - start, made->pixels.size()});
            made->pixels.insert(made->pixels.end(), read.begin() + y * w + start, read.begin() + y * w + x);
        }
    }
    return made;
}

}  // namespace

SdlBackend::SdlBackend(SDL_Window* window) : window_(window) {
    renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) throw InvalidOperationException(std::string("SDL renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
}

std::shared_ptr<SdlBackend> SdlBackend::Offscreen(int width, int height) {
    if (width < 1 || height < 1) throw ArgumentException("An off-screen surface needs a size of at least 1");
    auto b = std::shared_ptr<SdlBackend>(new SdlBackend());
    b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (b->surface_ == nullptr)
        throw InvalidOperationException(std::string("SDL surface: ") + SDL_GetError());
    b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
    if (b->renderer_ == nullptr)
        throw InvalidOperationException(std::string("SDL renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(b->renderer_, SDL_BLENDMODE_BLEND);
    b->width_ = width;
    b->height_ = height;
    return b;
}

SdlBackend::~SdlBackend() {
    for (auto& [key, up] : textures_) SDL_DestroyTexture(up.texture);
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    for (auto& [key, image] : textImages_) Free(image);
    for (auto& [key, target] : targets_) SDL_DestroyTexture(target.texture);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

void SdlBackend::BeginFrame(int screenWidth, int screenHeight) {
    if (surface_ != nullptr && (surface_->w != screenWidth || surface_->h != screenHeight) &&
        screenWidth > 0 && screenHeight > 0) {
        // A new size: a new surface and renderer (uploads belong to the old renderer).
        for (auto& [key, up] : textures_) SDL_DestroyTexture(up.texture);
        textures_.clear();
        for (auto& [key, image] : textImages_) Free(image);
        textImages_.clear();
        for (auto& [key, target] : targets_) SDL_DestroyTexture(target.texture);
        targets_.clear();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, screenWidth, screenHeight, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (renderer_ == nullptr)
            throw InvalidOperationException(std::string("SDL surface: ") + SDL_GetError());
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    if (surface_ != nullptr) {
        width_ = surface_->w;
        height_ = surface_->h;
    } else {
        SDL_GetRendererOutputSize(renderer_, &width_, &height_);
        // The window may be drawn at another pixel size than the engine's screen: scale to fit.
        if (screenWidth > 0 && screenHeight > 0)
            SDL_RenderSetScale(renderer_, static_cast<float>(width_) / static_cast<float>(screenWidth),
                               static_cast<float>(height_) / static_cast<float>(screenHeight));
        width_ = screenWidth;
        height_ = screenHeight;
    }
    if (const uint64_t stamp = PlaceholderShapes::stamp(); stamp != shapesStamp_) {
        // The game answers differently now: shapes and the pictures drawn of them are redone.
        shapesStamp_ = stamp;
        shapes_.clear();
        for (auto it = textImages_.begin(); it != textImages_.end();) {
            if (!it->first.empty() && it->first[0] == '\1') {
                Free(it->second);
                it = textImages_.erase(it);
            } else {
                ++it;
            }
        }
    }
    vertices_.clear();
    indices_.clear();
    clipped_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (surface_ != nullptr) {
        // Black until something is drawn: a first pass clearing the whole surface makes it so.
        pendingClear_ = true;
        return;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

// The software renderer clears four bytes at a time, and a frame of a phone-sized surface cleared
// twice (the frame, then its camera) was a third of an off-screen frame. On the surface itself the
// same colour is written whole rows at a time.
void SdlBackend::FillSurface(const SDL_Rect& r, const SDL_Color& col) {
    Flush();
    SDL_RenderFlush(renderer_);  // what the renderer holds goes first
    const SDL_Rect whole{0, 0, surface_->w, surface_->h};
    SDL_Rect area;
    if (!SDL_IntersectRect(&r, &whole, &area)) return;
    const Uint32 pixel = SDL_MapRGBA(surface_->format, col.r, col.g, col.b, col.a);
    auto* pixels = static_cast<uint8_t*>(surface_->pixels);
    const auto rowAt = [&](int y) {
        return pixels + static_cast<size_t>(y) * surface_->pitch + static_cast<size_t>(area.x) * 4;
    };
    // The first row pixel by pixel, the others copied from it.
    std::fill_n(reinterpret_cast<Uint32*>(rowAt(area.y)), area.w, pixel);
    for (int y = area.y + 1; y < area.y + area.h; ++y)
        std::memcpy(rowAt(y), rowAt(area.y), static_cast<size_t>(area.w) * 4);
}

void SdlBackend::ClearIfPending() {
    if (!pendingClear_) return;
    pendingClear_ = false;
    FillSurface({0, 0, surface_->w, surface_->h}, {0, 0, 0, 255});
}

void SdlBackend::BeginPass(const RenderPass& pass) {
    Flush();
    skipPass_ = false;
    if (pass.target != nullptr) {
        // A camera drawing into a texture: its pass goes to an SDL target of the texture's size,
        // which images showing that texture then copy.
        SDL_Texture* target = TargetFor(*pass.target);
        if (target == nullptr || SDL_SetRenderTarget(renderer_, target) != 0) {
            skipPass_ = true;
            return;
        }
        inTarget_ = true;
        SDL_RenderGetScale(renderer_, &screenScaleX_, &screenScaleY_);
        SDL_RenderSetScale(renderer_, 1, 1);
        screenHeight_ = height_;
        height_ = pass.target->height();
        SDL_RenderSetClipRect(renderer_, nullptr);
        clipped_ = false;
        if (pass.clear) {
            const SDL_Color c = ToSdl(pass.clearColor);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderClear(renderer_);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        return;
    }
    if (!pass.clear) {
        if (surface_ != nullptr) ClearIfPending();
        return;
    }
    SDL_Rect r{static_cast<int>(pass.viewport.x), height_ - static_cast<int>(pass.viewport.yMax()),
               static_cast<int>(pass.viewport.width), static_cast<int>(pass.viewport.height)};
    const SDL_Color c = ToSdl(pass.clearColor);
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipped_ = false;
    if (surface_ != nullptr) {
        // A pass over the whole surface replaces every pixel of the frame's black.
        if (r.x <= 0 && r.y <= 0 && r.x + r.w >= surface_->w && r.y + r.h >= surface_->h)
            pendingClear_ = false;
        ClearIfPending();
        FillSurface(r, {c.r, c.g, c.b, 255});
        return;
    }
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    // A clear replaces what is there: no blending, which is most of a software frame's cost.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlBackend::EndPass() {
    Flush();
    skipPass_ = false;
    if (inTarget_) {
        inTarget_ = false;
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetScale(renderer_, screenScaleX_, screenScaleY_);
        height_ = screenHeight_;
        clipped_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

SDL_Texture* SdlBackend::TargetFor(const RenderTexture& texture) {
    auto it = targets_.find(&texture);
    if (it != targets_.end()) {
        if (it->second.id == texture.uniqueId() && it->second.width == texture.width() &&
            it->second.height == texture.height())
            return it->second.texture;
        SDL_DestroyTexture(it->second.texture);
        targets_.erase(it);
    }
    if (texture.width() < 1 || texture.height() < 1) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                       texture.width(), texture.height());
    if (t == nullptr) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    targets_[&texture] = {texture.uniqueId(), t, texture.width(), texture.height()};
    return t;
}

void SdlBackend::EndFrame() {
    Flush();
    if (surface_ != nullptr) ClearIfPending();
    // Labels not drawn for a while (changed texts, closed windows) give their pictures back.
    if (framesDrawn_ % 60 == 0) {
        for (auto it = textImages_.begin(); it != textImages_.end();) {
            if (framesDrawn_ - it->second.lastFrame > 120) {
                Free(it->second);
                it = textImages_.erase(it);
            } else {
                ++it;
            }
        }
    }
    ++framesDrawn_;
    if (window_ != nullptr) SDL_RenderPresent(renderer_);
}

void SdlBackend::Free(TextImage& image) {
    SDL_DestroyTexture(image.texture);
    image = {};
}

// The software renderer blends every pixel of a copied picture, clear or not; most of an
// off-screen frame of placeholders went there. A placeholder picture is only fully clear or fully
// solid pixels, so copying its solid runs and skipping the rest lights the very same pixels for a
// fraction of the work (SDL's own run-length coded blit spent more on each run than the copy).
// Only on the off-screen surface itself, unclipped and untinted: everything else goes through the
// renderer.
bool SdlBackend::CopyRuns(const TextImage& image, const SDL_Rect& at) {
    if (image.runs == nullptr || surface_ == nullptr || inTarget_ || clipped_) return false;
    Flush();
    SDL_RenderFlush(renderer_);  // what the renderer holds goes first
    auto* pixels = static_cast<uint8_t*>(surface_->pixels);
    const Uint32* from = image.runs->pixels.data();
    for (const SolidRuns::Run& run : image.runs->runs) {
        const int y = at.y + run.y;
        if (y < 0 || y >= surface_->h) continue;
        const int x0 = std::max(at.x + run.x, 0), x1 = std::min(at.x + run.x + run.length, surface_->w);
        if (x1 <= x0) continue;
        std::memcpy(pixels + static_cast<size_t>(y) * surface_->pitch + static_cast<size_t>(x0) * 4,
                    from + run.at + (x0 - at.x - run.x), static_cast<size_t>(x1 - x0) * 4);
    }
    return true;
}

// SDL's software renderer blends a fill on a surface of our pixel format one pixel at a time
// through its generic format look-ups; a see-through panel of the interface cost more than all the
// placeholders of a farm. The same sums on the bytes, only on the off-screen surface itself: the
// colour premultiplied by its alpha, each channel (alpha too) kept at (255 - alpha) / 255 of itself
// and the colour added, every division rounded down, as SDL does, so each pixel comes out the same.
bool SdlBackend::FillBlended(const SDL_Rect& r, const SDL_Color& col) {
    if (surface_ == nullptr || inTarget_ || surface_->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    Flush();
    SDL_RenderFlush(renderer_);  // what the renderer holds goes first
    const SDL_Rect whole{0, 0, surface_->w, surface_->h};
    SDL_Rect area;
    if (!SDL_IntersectRect(&r, &whole, &area)) return true;
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer_, &clip);
        if (!SDL_IntersectRect(&area, &clip, &area)) return true;
    }
    const unsigned a = col.a;
    const uint16_t keep = static_cast<uint16_t>(255 - a);
    const uint8_t add[4] = {static_cast<uint8_t>(col.r * a / 255), static_cast<uint8_t>(col.g * a / 255),
                            static_cast<uint8_t>(col.b * a / 255), static_cast<uint8_t>(a)};
    // A row of what is added, so the loop below is the same sum on every byte (and vectorised).
    const size_t rowBytes = static_cast<size_t>(area.w) * 4;
    fillRow_.resize(rowBytes);
    for (size_t i = 0; i < rowBytes; ++i) fillRow_[i] = add[i & 3];
    const uint8_t* adds = fillRow_.data();
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint8_t* p = static_cast<uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch +
                     static_cast<size_t>(area.x) * 4;
        for (size_t i = 0; i < rowBytes; ++i) {
            // x / 255 rounded down, exact for every x up to 255 * 255.
            const auto x = static_cast<uint16_t>(keep * p[i]);
            p[i] = static_cast<uint8_t>(((x + 1 + (x >> 8)) >> 8) + adds[i]);
        }
    }
    return true;
}

void SdlBackend::SetClip(const DrawCommand& c) {
    if (!c.clipped) {
        if (!clipped_) return;
        Flush();
        clipped_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    Flush();
    clipped_ = true;
    clip_ = c.clipRect;
    RestoreClip();
}

void SdlBackend::RestoreClip() {
    if (!clipped_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& c = clip_;
    SDL_Rect r{static_cast<int>(std::floor(c.x)), height_ - static_cast<int>(std::ceil(c.yMax())),
               static_cast<int>(std::ceil(c.width)), static_cast<int>(std::ceil(c.height))};
    if (r.w <= 0 || r.h <= 0) r = {0, 0, 0, 0};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlBackend::Draw(const DrawCommand& c) {
    if (skipPass_ || c.color.a <= 0.0f) return;
    if (pendingClear_ && !inTarget_) ClearIfPending();
    if (c.clipped && (c.clipRect.width <= 0 || c.clipRect.height <= 0)) return;
    // A quad with no area shows nothing (a window shrunk to nothing while hidden). Drawn anyway,
    // the software renderer still lights pixels along it, and a label in a box of no width wraps
    // after every glyph at the smallest size: a dotted line down from the middle of the screen.
    const Vector2 ax = c.quad[3] - c.quad[0], ay = c.quad[1] - c.quad[0];
    if (std::abs(ax.x * ay.y - ax.y * ay.x) < 1e-3f) return;
    SetClip(c);
    if (c.kind == DrawKind::Text) {
        DrawLabel(c);
        return;
    }
    const Texture* texture = c.texture;
    if (const auto* rt = dynamic_cast<const RenderTexture*>(texture)) {
        // What a camera drew into it this frame (or an earlier one); nothing before the first.
        auto it = targets_.find(rt);
        if (it != targets_.end() && it->second.id == rt->uniqueId())
            DrawTextured(c, it->second.texture, rt->width(), rt->height());
        return;
    }
    if (texture != nullptr && !texture->isPlaceholder()) {
        if (SDL_Texture* t = TextureFor(*texture)) {
            DrawTextured(c, t, texture->width(), texture->height());
            return;
        }
    }
    if (c.kind == DrawKind::Sprite || (c.sprite && c.sprite->isPlaceholder())) {
        DrawPlaceholder(c);
        return;
    }
    // An image without a picture is its colour, as in the toolkit.
    DrawTextured(c, nullptr, 1, 1);
}

SDL_Texture* SdlBackend::TextureFor(const Texture& texture) {
    const auto* t2d = dynamic_cast<const Texture2D*>(&texture);
    if (t2d == nullptr || !t2d->hasPixels()) return nullptr;
    auto it = textures_.find(&texture);
    if (it != textures_.end()) {
        if (it->second.id == texture.uniqueId()) return it->second.texture;
        SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
    }
    const int w = t2d->width(), h = t2d->height();
    SDL_Texture* up = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (up == nullptr) return nullptr;
    // Rows bottom-up in the engine, top-down in SDL.
    std::vector<Color32> flipped(static_cast<size_t>(w) * static_cast<size_t>(h));
    const auto& pixels = t2d->pixels();
    for (int y = 0; y < h; ++y)
        std::memcpy(&flipped[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w)],
                    &pixels[static_cast<size_t>(y) * static_cast<size_t>(w)], static_cast<size_t>(w) * 4);
    SDL_UpdateTexture(up, nullptr, flipped.data(), w * 4);
    SDL_SetTextureBlendMode(up, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(
        up, texture.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    textures_[&texture] = {texture.uniqueId(), up};
    return up;
}

void SdlBackend::DrawTextured(const DrawCommand& c, SDL_Texture* texture, int tw, int th) {
    Flush();
    // Corners bottom-left, top-left, top-right, bottom-right; uv in texture pixels, bottom-up.
    std::array<Vector2, 4> q = c.quad;
    float u0 = c.textureRect.x / static_cast<float>(tw), u1 = c.textureRect.xMax() / static_cast<float>(tw);
    float v0 = c.textureRect.y / static_cast<float>(th), v1 = c.textureRect.yMax() / static_cast<float>(th);
    if (texture == nullptr) u0 = v0 = 0, u1 = v1 = 1;
    if (c.flipX) std::swap(u0, u1);
    if (c.flipY) std::swap(v0, v1);
    if ((c.imageType == ImageType::Sliced || c.imageType == ImageType::Tiled) && texture != nullptr &&
        c.sprite != nullptr && (c.sprite->border().any() || c.imageType == ImageType::Tiled)) {
        DrawSlicedOrTiled(c, texture, tw, th);
        return;
    }
    // Linear fills cut the quad and its uv alike; radial fills are a fan over the quad.
    if (c.imageType == ImageType::Filled && c.fillAmount < 1.0f) {
        const float f = std::clamp(c.fillAmount, 0.0f, 1.0f);
        if (f <= 0.0f) return;
        if (c.fillMethod == FillMethod::Radial90 || c.fillMethod == FillMethod::Radial180 ||
            c.fillMethod == FillMethod::Radial360) {
            DrawRadial(c, texture, f, u0, u1, v0, v1);
            return;
        }
        const bool vertical = c.fillMethod != FillMethod::Horizontal;
        const bool fromEnd = c.fillOrigin == 1;
        auto lerp = [](Vector2 a, Vector2 b, float t) { return a + (b - a) * t; };
        if (!vertical) {
            if (!fromEnd) {
                q[2] = lerp(q[1], q[2], f), q[3] = lerp(q[0], q[3], f), u1 = u0 + (u1 - u0) * f;
            } else {
                q[1] = lerp(q[2], q[1], f), q[0] = lerp(q[3], q[0], f), u0 = u1 - (u1 - u0) * f;
            }
        } else {
            if (!fromEnd) {
                q[1] = lerp(q[0], q[1], f), q[2] = lerp(q[3], q[2], f), v1 = v0 + (v1 - v0) * f;
            } else {
                q[0] = lerp(q[1], q[0], f), q[3] = lerp(q[2], q[3], f), v0 = v1 - (v1 - v0) * f;
            }
        }
    }
    const SDL_Color col = ToSdl(c.color);
    // An upright textured quad is a plain scaled copy: quicker in software, and exact for tiny
    // pictures, which SDL's software triangles sample wrongly.
    if (texture != nullptr && q[0].x == q[1].x && q[1].y == q[2].y && q[2].x == q[3].x && q[3].y == q[0].y &&
        q[0].x < q[3].x && q[0].y < q[1].y) {
        const int flip = (u0 > u1 ? SDL_FLIP_HORIZONTAL : 0) | (v0 > v1 ? SDL_FLIP_VERTICAL : 0);
        const float su0 = std::min(u0, u1) * static_cast<float>(tw),
                    su1 = std::max(u0, u1) * static_cast<float>(tw);
        const float sv0 = std::min(v0, v1) * static_cast<float>(th),
                    sv1 = std::max(v0, v1) * static_cast<float>(th);
        const SDL_Rect src{
            static_cast<int>(std::lround(su0)), static_cast<int>(std::lround(static_cast<float>(th) - sv1)),
            static_cast<int>(std::lround(su1 - su0)), static_cast<int>(std::lround(sv1 - sv0))};
        const SDL_FRect dst{q[0].x, static_cast<float>(height_) - q[1].y, q[3].x - q[0].x, q[1].y - q[0].y};
        SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(texture, col.a);
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // An upright plain colour fills whole pixels, its edges rounded: the software renderer's
    // triangles light a row on both sides of an edge they share, so two see-through pieces that
    // meet (the tutorial's veil round its cut-out) would show a darker line where they do.
    if (texture == nullptr && q[0].x == q[1].x && q[1].y == q[2].y && q[2].x == q[3].x && q[3].y == q[0].y) {
        const float left = std::min(q[0].x, q[3].x), right = std::max(q[0].x, q[3].x);
        const float bottom = std::min(q[0].y, q[1].y), top = std::max(q[0].y, q[1].y);
        const int x0 = static_cast<int>(std::lround(left)), x1 = static_cast<int>(std::lround(right));
        const int y0 = height_ - static_cast<int>(std::lround(top)),
                  y1 = height_ - static_cast<int>(std::lround(bottom));
        if (x1 <= x0 || y1 <= y0) return;
        const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
        if (FillBlended(r, col)) return;
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        SDL_RenderFillRect(renderer_, &r);
        return;
    }
    if (texture != nullptr) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    const float uv[4][2] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {q[static_cast<size_t>(i)].x,
                         static_cast<float>(height_) - q[static_cast<size_t>(i)].y};
        v[i].color = col;
        v[i].tex_coord = {uv[i][0], 1.0f - uv[i][1]};
    }
    static const int kIndices[6] = {0, 1, 2, 2, 3, 0};
    SDL_RenderGeometry(renderer_, texture, v, 4, kIndices, 6);
}

// Nine parts: the corners keep their size, the edges stretch along, the middle stretches (sliced)
// or repeats at the sprite's own size, cut at the far edges (tiled).
void SdlBackend::DrawSlicedOrTiled(const DrawCommand& c, SDL_Texture* texture, int tw, int th) {
    const auto& q = c.quad;
    const Vector2 ax = q[3] - q[0], ay = q[1] - q[0];
    const float w = ax.magnitude(), h = ay.magnitude();
    if (w <= 0 || h <= 0) return;
    const SpriteBorder& b = c.sprite->border();
    const Rect r = c.sprite->textureRect();
    // Target pixels per sprite pixel.
    const float k = c.pixelScale / std::max(1e-6f, c.spritePixelsPerUnit);
    float left = b.left * k, right = b.right * k, bottom = b.bottom * k, top = b.top * k;
    // Borders wider than the image shrink together, as the toolkit does.
    if (left + right > w) {
        const float f = w / (left + right);
        left *= f, right *= f;
    }
    if (bottom + top > h) {
        const float f = h / (bottom + top);
        bottom *= f, top *= f;
    }
    const float xs[4] = {0, left / w, 1 - right / w, 1};
    const float ys[4] = {0, bottom / h, 1 - top / h, 1};
    const float us[4] = {r.x / static_cast<float>(tw), (r.x + b.left) / static_cast<float>(tw),
                         (r.xMax() - b.right) / static_cast<float>(tw), r.xMax() / static_cast<float>(tw)};
    const float vs[4] = {r.y / static_cast<float>(th), (r.y + b.bottom) / static_cast<float>(th),
                         (r.yMax() - b.top) / static_cast<float>(th), r.yMax() / static_cast<float>(th)};
    const SDL_Color col = ToSdl(c.color);
    const float screenH = static_cast<float>(height_);
    Flush();
    auto part = [&](float s0, float s1, float t0, float t1, float u0, float u1, float v0, float v1) {
        if (s1 <= s0 || t1 <= t0) return;
        const int first = static_cast<int>(vertices_.size());
        const float st[4][2] = {{s0, t0}, {s0, t1}, {s1, t1}, {s1, t0}};
        const float uv[4][2] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
        for (int i = 0; i < 4; ++i) {
            const Vector2 p = q[0] + ax * st[i][0] + ay * st[i][1];
            vertices_.push_back({{p.x, screenH - p.y}, col, {uv[i][0], 1.0f - uv[i][1]}});
        }
        indices_.insert(indices_.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
    };
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (c.imageType != ImageType::Tiled || i != 1 || j != 1) {
                part(xs[i], xs[i + 1], ys[j], ys[j + 1], us[i], us[i + 1], vs[j], vs[j + 1]);
                continue;
            }
            // The middle's tiles, in fractions of the image; a huge count is capped by growing them.
            float tileW = (r.width - b.left - b.right) * k / w, tileH = (r.height - b.bottom - b.top) * k / h;
            const float spanX = xs[2] - xs[1], spanY = ys[2] - ys[1];
            if (tileW <= 0) tileW = spanX;
            if (tileH <= 0) tileH = spanY;
            constexpr float kMaxTiles = 4096;
            const float count = std::ceil(spanX / tileW) * std::ceil(spanY / tileH);
            if (count > kMaxTiles) {
                const float grow = std::sqrt(count / kMaxTiles);
                tileW *= grow, tileH *= grow;
            }
            for (float t0 = ys[1]; t0 < ys[2] - 1e-6f; t0 += tileH) {
                const float t1 = std::min(ys[2], t0 + tileH);
                const float vCut = vs[1] + (vs[2] - vs[1]) * (t1 - t0) / tileH;
                for (float s0 = xs[1]; s0 < xs[2] - 1e-6f; s0 += tileW) {
                    const float s1 = std::min(xs[2], s0 + tileW);
                    part(s0, s1, t0, t1, us[1], us[1] + (us[2] - us[1]) * (s1 - s0) / tileW, vs[1], vCut);
                }
            }
        }
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    if (!indices_.empty())
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

void SdlBackend::DrawRadial(const DrawCommand& c, SDL_Texture* texture, float f, float u0, float u1, float v0,
                            float v1) {
    // In the quad's own 0..1 square: the fan's centre, where it starts, which way and how far.
    constexpr float kPi = 3.14159265f;
    const int origin = std::clamp(c.fillOrigin, 0, 3);
    float cx = 0.5f, cy = 0.5f, start = 0, sweep = 2 * kPi;
    if (c.fillMethod == FillMethod::Radial360) {
        const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
        start = starts[origin];
    } else if (c.fillMethod == FillMethod::Radial180) {
        const float centres[4][2] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};  // bottom, left, top, right
        const float starts[4] = {kPi, kPi / 2, 0, -kPi / 2};
        cx = centres[origin][0], cy = centres[origin][1], start = starts[origin], sweep = kPi;
    } else {
        const float centres[4][2] = {
            {0, 0}, {0, 1}, {1, 1}, {1, 0}};  // bottom-left, top-left, top-right, bottom-right
        const float starts[4] = {kPi / 2, 0, -kPi / 2, kPi};
        cx = centres[origin][0], cy = centres[origin][1], start = starts[origin], sweep = kPi / 2;
    }
    float a0 = start, a1 = start - sweep * f;  // clockwise: the angle falls
    if (!c.fillClockwise) {
        a0 = c.fillMethod == FillMethod::Radial360 ? start : start - sweep;
        a1 = a0 + sweep * f;
    }
    auto edgePoint = [&](float angle) {
        const float dx = std::cos(angle), dy = std::sin(angle);
        float t = 1e9f;
        if (dx > 1e-6f) t = std::min(t, (1 - cx) / dx);
        if (dx < -1e-6f) t = std::min(t, -cx / dx);
        if (dy > 1e-6f) t = std::min(t, (1 - cy) / dy);
        if (dy < -1e-6f) t = std::min(t, -cy / dy);
        return std::pair{std::clamp(cx + dx * t, 0.0f, 1.0f), std::clamp(cy + dy * t, 0.0f, 1.0f)};
    };
    const SDL_Color col = ToSdl(c.color);
    const auto& q = c.quad;
    const float h = static_cast<float>(height_);
    auto vertex = [&](float s, float t) {
        const Vector2 p = q[0] + (q[3] - q[0]) * s + (q[1] - q[0]) * t;
        return SDL_Vertex{{p.x, h - p.y}, col, {u0 + (u1 - u0) * s, 1.0f - (v0 + (v1 - v0) * t)}};
    };
    Flush();
    vertices_.push_back(vertex(cx, cy));
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(a1 - a0) / (kPi / 90))));
    for (int i = 0; i <= steps; ++i) {
        const auto [s, t] = edgePoint(a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps));
        vertices_.push_back(vertex(s, t));
        if (i > 0) indices_.insert(indices_.end(), {0, i, i + 1});
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

void SdlBackend::FillPolygon(std::initializer_list<std::pair<float, float>> points, Color color) {
    FillPolygon(std::span(points.begin(), points.size()), color);
}

// Shapes are gathered into one list of coloured triangles and drawn together: the software
// renderer's cost is mostly per call, not per pixel.
void SdlBackend::FillPolygon(std::span<const std::pair<float, float>> points, Color color) {
    if (points.size() < 3) return;
    const SDL_Color col = ToSdl(color);
    const float h = static_cast<float>(height_);
    const int first = static_cast<int>(vertices_.size());
    for (auto [x, y] : points) vertices_.push_back({{x, h - y}, col, {0, 0}});
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
        indices_.insert(indices_.end(), {first, first + i, first + i + 1});
}

void SdlBackend::Flush() {
    if (indices_.empty()) return;
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

void SdlBackend::DrawPlaceholder(const DrawCommand& c) {
    // A loaded placeholder's texture is named by its whole path, which tells its kind and item.
    const std::string_view name = !c.sprite             ? c.objectName
                                  : c.sprite->texture() ? std::string_view(c.sprite->texture()->name)
                                                        : std::string_view(c.sprite->name);
    const auto& q = c.quad;
    const bool upright = q[0].x == q[1].x && q[1].y == q[2].y && q[2].x == q[3].x && q[3].y == q[0].y &&
                         q[0].x < q[3].x && q[0].y < q[1].y;
    const int w = static_cast<int>(std::lround(q[3].x - q[0].x)),
              h = static_cast<int>(std::lround(q[1].y - q[0].y));
    if (upright && w >= 1 && h >= 1 && w <= 512 && h <= 512) {
        // Upright shapes are drawn once per name and size into a picture, then copied (tinted):
        // a copy costs the software renderer far less than the triangles.
        textBuffer_.assign("\1");
        textBuffer_ += name;
        textBuffer_ += '\0';
        textBuffer_ += std::to_string(w) + "x" + std::to_string(h);
        // Painted ground is drawn white and takes its colour from the tint at each copy.
        const bool painted = PaintedGround(c, name);
        if (painted) textBuffer_ += "\2";
        auto it = textImages_.find(textBuffer_);
        if (it == textImages_.end()) {
            Flush();
            SDL_Texture* t =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
            float scaleX = 1, scaleY = 1;
            SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
            SDL_Texture* drawingInto =
                SDL_GetRenderTarget(renderer_);  // a render texture's pass, or the screen
            if (t != nullptr && SDL_SetRenderTarget(renderer_, t) == 0) {
                SDL_RenderSetScale(renderer_, 1, 1);
                SDL_RenderSetClipRect(renderer_, nullptr);
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
                SDL_RenderClear(renderer_);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                DrawCommand local = c;
                local.quad = {Vector2(0, 0), Vector2(0, static_cast<float>(h)),
                              Vector2(static_cast<float>(w), static_cast<float>(h)),
                              Vector2(static_cast<float>(w), 0)};
                local.color = Color::white;
                const int screenHeight = height_;
                height_ = h;
                DrawShape(local, name, painted);
                Flush();
                TextImage made{t, w, h, framesDrawn_, nullptr};
                if (surface_ != nullptr) made.runs = ReadRuns(renderer_, w, h);
                height_ = screenHeight;
                SDL_SetRenderTarget(renderer_, drawingInto);
                SDL_RenderSetScale(renderer_, scaleX, scaleY);
                RestoreClip();
                it = textImages_.emplace(textBuffer_, made).first;
            } else if (t != nullptr) {
                SDL_DestroyTexture(t);
            }
        }
        if (it != textImages_.end()) {
            Flush();
            it->second.lastFrame = framesDrawn_;
            const SDL_Color tint = ToSdl(c.color);
            // On whole pixels: the software renderer leaves seams between neighbours placed at fractions.
            const SDL_FRect dst{std::round(q[0].x), std::round(static_cast<float>(height_) - q[1].y),
                                static_cast<float>(w), static_cast<float>(h)};
            const bool untinted = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
            if (!untinted ||
                !CopyRuns(it->second, {static_cast<int>(dst.x), static_cast<int>(dst.y), w, h})) {
                SDL_SetTextureColorMod(it->second.texture, tint.r, tint.g, tint.b);
                SDL_SetTextureAlphaMod(it->second.texture, tint.a);
                SDL_RenderCopyF(renderer_, it->second.texture, nullptr, &dst);
            }
            DrawShapeLabel(c, name);
            return;
        }
    }
    DrawShape(c, name);
    DrawShapeLabel(c, name);
}

PlaceholderShape SdlBackend::CachedShape(std::string_view name) {
    auto known = shapes_.find(name);
    if (known == shapes_.end()) known = shapes_.emplace(std::string(name), PlaceholderShapes::Of(name)).first;
    return known->second;
}

// Ground painted with a colour of its own (grass, soil, a selected cell) shows that colour rather
// than the one its name gives.
bool SdlBackend::PaintedGround(const DrawCommand& c, std::string_view name) {
    const bool tinted = c.color.r != 1.0f || c.color.g != 1.0f || c.color.b != 1.0f;
    return tinted && PlaceholderShapes::IsGround(CachedShape(name));
}

void SdlBackend::DrawShape(const DrawCommand& c, std::string_view name, bool whiteBase) {
    const PlaceholderShape shape = CachedShape(name);
    Color base = c.sprite && c.sprite->texture() ? c.sprite->texture()->placeholderColor()
                                                 : Sprite::PlaceholderColor(name);
    if (whiteBase) {
        base = c.color;
    } else if (PaintedGround(c, name)) {
        base = c.color;
    } else {
        base = Color(base.r * c.color.r, base.g * c.color.g, base.b * c.color.b, base.a * c.color.a);
    }
    const auto& q = c.quad;
    // The quad's centre and half axes, so shapes follow flips, rotation and scale.
    const Vector2 centre = (q[0] + q[2]) * 0.5f;
    const Vector2 ax = (q[3] - q[0]) * 0.5f, ay = (q[1] - q[0]) * 0.5f;
    auto at = [&](float x, float y) {
        Vector2 p = centre + ax * x + ay * y;
        return std::pair{p.x, p.y};
    };
    auto ellipse = [&](float cx, float cy, float rx, float ry, Color col) {
        std::array<std::pair<float, float>, 16> pts;
        for (size_t i = 0; i < pts.size(); ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(pts.size());
            pts[i] = at(cx + rx * std::cos(a), cy + ry * std::sin(a));
        }
        FillPolygon(std::span<const std::pair<float, float>>(pts), col);
    };
    const Color dark = Scale(base, 0.6f);
    switch (shape) {
        case PlaceholderShape::Diamond:
            // A slightly darker rim, so neighbouring tiles read as a board.
            FillPolygon({at(-1, 0), at(0, 1), at(1, 0), at(0, -1)}, Scale(base, 0.88f));
            FillPolygon({at(-0.92f, 0), at(0, 0.92f), at(0.92f, 0), at(0, -0.92f)}, base);
            break;
        case PlaceholderShape::SunkenDiamond:
            FillPolygon({at(-1, 0), at(0, 1), at(1, 0), at(0, -1)}, dark);
            FillPolygon({at(-0.8f, 0), at(0, 0.8f), at(0.8f, 0), at(0, -0.8f)}, Scale(base, 0.8f));
            break;
        case PlaceholderShape::Bush: {
            // Still growing: a green bush on its stem with a small bud of its colour.
            const Color leaf{0.3f, 0.6f, 0.2f, base.a};
            FillPolygon({at(-0.06f, -0.9f), at(-0.06f, 0.1f), at(0.06f, 0.1f), at(0.06f, -0.9f)}, leaf);
            ellipse(0, 0.3f, 0.5f, 0.5f, leaf);
            ellipse(0, 0.45f, 0.2f, 0.2f, base);
            break;
        }
        case PlaceholderShape::Bulb:
            // Ripe: the same outline, all of its colour, rimmed and shining.
            FillPolygon({at(-0.06f, -0.9f), at(-0.06f, 0.1f), at(0.06f, 0.1f), at(0.06f, -0.9f)},
                        {0.3f, 0.6f, 0.2f, base.a});
            ellipse(0, 0.3f, 0.5f, 0.5f, dark);
            ellipse(0, 0.3f, 0.42f, 0.42f, base);
            ellipse(-0.15f, 0.45f, 0.1f, 0.1f, {1.0f, 1.0f, 1.0f, base.a});
            break;
        case PlaceholderShape::Tree:
            FillPolygon({at(-0.15f, -1), at(-0.15f, -0.3f), at(0.15f, -0.3f), at(0.15f, -1)},
                        {0.45f, 0.3f, 0.15f, base.a});
            FillPolygon({at(-0.9f, -0.4f), at(0, 1), at(0.9f, -0.4f)}, base);
            break;
        case PlaceholderShape::Box:
            FillPolygon({at(-1, -1), at(-1, 1), at(1, 1), at(1, -1)}, dark);
            FillPolygon({at(-0.85f, -0.85f), at(-0.85f, 0.85f), at(0.85f, 0.85f), at(0.85f, -0.85f)}, base);
            break;
        case PlaceholderShape::Frame: {
            FillPolygon({at(-1, -1), at(-1, 1), at(1, 1), at(1, -1)}, dark);
            // A border of a few pixels whatever the size.
            const float bx = std::min(0.3f, 4.0f / std::max(1.0f, ax.magnitude()));
            const float by = std::min(0.3f, 4.0f / std::max(1.0f, ay.magnitude()));
            FillPolygon({at(-1 + bx, -1 + by), at(-1 + bx, 1 - by), at(1 - bx, 1 - by), at(1 - bx, -1 + by)},
                        base);
            break;
        }
        case PlaceholderShape::Disc:
            ellipse(0, 0, 1, 1, dark);
            ellipse(0, 0, 0.8f, 0.8f, base);
            break;
        case PlaceholderShape::Square:
            FillPolygon({at(-1, -1), at(-1, 1), at(1, 1), at(1, -1)}, base);
            break;
    }
}

void SdlBackend::DrawShapeLabel(const DrawCommand& c, std::string_view name) {
    // A short label on world objects big enough to read it.
    const Vector2 centre = (c.quad[0] + c.quad[2]) * 0.5f;
    const float w = (c.quad[3] - c.quad[0]).magnitude(), h = (c.quad[1] - c.quad[0]).magnitude();
    // Ground goes without: a board of repeated names reads worse than none.
    if (c.kind == DrawKind::Sprite && w >= 48 && h >= 24 && !name.empty() &&
        !PlaceholderShapes::IsGround(CachedShape(name))) {
        // What the game calls the thing, if anything: the name of the look is an id.
        const std::string caption = Sprite::PlaceholderCaption(name);
        if (caption.empty()) return;
        // Broken between words only: a single word runs over a narrow shape rather than in two.
        const bool words = caption.find(' ') != std::string::npos;
        DrawString(caption, centre.x - w / 2, centre.y - h / 2, w, h, TextAnchor::MiddleCenter,
                   {0.1f, 0.1f, 0.1f, c.color.a}, std::clamp(static_cast<int>(h / 5), 9, 16), false, words);
    }
}

TTF_Font* SdlBackend::FontFor(int pixelSize, bool bold, bool italic) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    auto key = std::tuple{pixelSize, bold, italic};
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) return nullptr;
    const char* face = italic ? (bold ? kFaceBoldItalic : kFaceItalic) : (bold ? kFaceBold : kFaceRegular);
    TTF_Font* f = TTF_OpenFont(face, pixelSize);
    if (f == nullptr) {
        Debug::LogError(std::string("SdlBackend: no DejaVu face: ") + TTF_GetError());
        return nullptr;
    }
    fonts_[key] = f;
    return f;
}

float SdlBackend::MeasureLine(std::string_view line, float pixelSize, bool bold) {
    if (line.empty() || !(pixelSize > 0)) return 0.0f;
    // Measured at a whole size and scaled, so every size shares the faces opened for drawing.
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 256);
    TTF_Font* font = FontFor(size, bold);
    if (font == nullptr) return 0.0f;
    const std::string terminated(line);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, terminated.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w) * pixelSize / static_cast<float>(size);
}

void SdlBackend::DrawString(std::string_view text, float x, float y, float w, float h, TextAnchor anchor,
                            Color color, int pixelSize, bool bold, bool wrap) {
    if (text.empty()) return;
    TTF_Font* font = FontFor(pixelSize, bold);
    if (font == nullptr) return;
    const int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    // The key: what the picture depends on (the colour is applied when drawing).
    textBuffer_.assign(text);
    textBuffer_ += '\0';
    textBuffer_ += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(col) + "/" +
                   (wrap ? std::to_string(static_cast<int>(std::max(1.0f, w))) : std::string("-"));
    TextImage* image = nullptr;
    if (auto it = textImages_.find(textBuffer_); it != textImages_.end()) {
        image = &it->second;
    } else {
        TTF_SetFontWrappedAlign(font, col == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : col == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                 : TTF_WRAPPED_ALIGN_RIGHT);
        const std::string terminated(text);  // SDL_ttf wants a terminated string
        // Unwrapped, a line breaks only at its own line ends (width 0 asks for just that).
        SDL_Surface* s =
            TTF_RenderUTF8_Blended_Wrapped(font, terminated.c_str(), SDL_Color{255, 255, 255, 255},
                                           wrap ? static_cast<Uint32>(std::max(1.0f, w)) : 0u);
        if (s == nullptr) return;
        TextImage made{SDL_CreateTextureFromSurface(renderer_, s), s->w, s->h, framesDrawn_, nullptr};
        SDL_FreeSurface(s);
        if (made.texture == nullptr) return;
        image = &textImages_.emplace(textBuffer_, made).first->second;
    }
    image->lastFrame = framesDrawn_;
    Flush();
    const SDL_Color tint = ToSdl(color);
    SDL_SetTextureColorMod(image->texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(image->texture, tint.a);
    const float top = static_cast<float>(height_) - (y + h);  // SDL y of the box's top
    SDL_FRect dst{x, top, static_cast<float>(image->width), static_cast<float>(image->height)};
    if (col == 1) dst.x = x + (w - dst.w) / 2;
    if (col == 2) dst.x = x + w - dst.w;
    if (row == 1) dst.y = top + (h - dst.h) / 2;
    if (row == 2) dst.y = top + h - dst.h;
    SDL_RenderCopyF(renderer_, image->texture, nullptr, &dst);
}

void SdlBackend::DrawLabel(const DrawCommand& c) {
    const auto& q = c.quad;
    const float x = std::min(q[0].x, q[1].x), y = std::min(q[0].y, q[3].y);
    const float w = std::abs(q[3].x - q[0].x), h = std::abs(q[1].y - q[0].y);
    if (c.richText && c.text.find('<') != std::string_view::npos) {
        DrawRichLabel(c, x, y, w, h);
        return;
    }
    const std::string_view shown = c.visibleText.empty() ? c.text : c.visibleText;
    DrawString(shown, x, y, w, h, c.alignment, c.color,
               static_cast<int>(std::lround(c.fontSize * c.pixelScale)), Contains(c.font, "bold"),
               c.wordWrap);
}

// One run of a rich label's line: one face, size and colour.
struct SdlBackend::RichSegment {
    std::string text;
    int size;
    bool bold;
    bool italic;
    Color color;
    float width;
};

struct SdlBackend::RichLine {
    std::vector<RichSegment> segments;
    float width = 0;
    int ascent = 0;
    int height = 0;
};

// The label's runs wrapped at spaces within `w`, a word at a time, neighbouring words of one style
// joined into one segment. False when a face is missing (nothing is drawn then).
bool SdlBackend::LayOutRichLines(const DrawCommand& c, float w, std::vector<RichLine>& lines) {
    const int baseSize = static_cast<int>(std::lround(c.fontSize * c.pixelScale));
    const bool baseBold = Contains(c.font, "bold");
    lines.assign(1, RichLine{});
    for (const RichRun& run : ParseRichText(c.text)) {
        RichSegment style{
            {},
            run.size > 0 ? static_cast<int>(std::lround(run.size * c.pixelScale)) : baseSize,
            run.bold || baseBold,
            run.italic,
            run.coloured ? Color(run.color.r, run.color.g, run.color.b, run.color.a * c.color.a) : c.color,
            0};
        TTF_Font* font = FontFor(style.size, style.bold, style.italic);
        if (font == nullptr) return false;
        std::string_view rest = run.text;
        while (!rest.empty()) {
            if (rest[0] == '\n') {
                lines.emplace_back();
                rest.remove_prefix(1);
                continue;
            }
            // A word with the spaces after it.
            size_t end = rest.find_first_of(" \n");
            if (end == std::string_view::npos) end = rest.size();
            while (end < rest.size() && rest[end] == ' ') ++end;
            const std::string token(rest.substr(0, end));
            rest.remove_prefix(end);
            int tw = 0, th = 0;
            TTF_SizeUTF8(font, token.c_str(), &tw, &th);
            if (lines.back().width > 0 && lines.back().width + static_cast<float>(tw) > w)
                lines.emplace_back();
            RichLine& line = lines.back();
            if (!line.segments.empty() && line.segments.back().size == style.size &&
                line.segments.back().bold == style.bold && line.segments.back().italic == style.italic &&
                line.segments.back().color == style.color) {
                line.segments.back().text += token;
                int mw = 0, mh = 0;
                TTF_SizeUTF8(font, line.segments.back().text.c_str(), &mw, &mh);
                line.width += static_cast<float>(mw) - line.segments.back().width;
                line.segments.back().width = static_cast<float>(mw);
            } else {
                RichSegment seg = style;
                seg.text = token;
                seg.width = static_cast<float>(tw);
                line.segments.push_back(std::move(seg));
                line.width += static_cast<float>(tw);
            }
            line.ascent = std::max(line.ascent, TTF_FontAscent(font));
            line.height = std::max(line.height, TTF_FontLineSkip(font));
        }
    }
    // An empty line is as tall as the label's own face.
    for (RichLine& line : lines) {
        if (line.height == 0) {
            if (TTF_Font* font = FontFor(baseSize, baseBold, false)) {
                line.height = TTF_FontLineSkip(font);
                line.ascent = TTF_FontAscent(font);
            }
        }
    }
    return true;
}

// The segment's text rendered white, from the cache or made now; null when it cannot be made.
SdlBackend::TextImage* SdlBackend::RichSegmentImage(const RichSegment& seg, TTF_Font* font) {
    textBuffer_.assign("\3");
    textBuffer_ += seg.text;
    textBuffer_ += '\0';
    textBuffer_ += std::to_string(seg.size) + (seg.bold ? "b" : "r") + (seg.italic ? "i" : "u");
    TextImage* image = nullptr;
    if (auto it = textImages_.find(textBuffer_); it != textImages_.end()) {
        image = &it->second;
    } else {
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, seg.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (surface == nullptr) return nullptr;
        TextImage made{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h, framesDrawn_,
                       nullptr};
        SDL_FreeSurface(surface);
        if (made.texture == nullptr) return nullptr;
        image = &textImages_.emplace(textBuffer_, made).first->second;
    }
    image->lastFrame = framesDrawn_;
    return image;
}

// A label with tags: runs of one style each, measured with their own face and size, wrapped at
// spaces within the box and lined up on a shared baseline per line.
void SdlBackend::DrawRichLabel(const DrawCommand& c, float x, float y, float w, float h) {
    std::vector<RichLine> lines;
    if (!LayOutRichLines(c, w, lines)) return;
    float total = 0;
    for (const RichLine& line : lines) total += static_cast<float>(line.height);
    const int col = static_cast<int>(c.alignment) % 3, row = static_cast<int>(c.alignment) / 3;
    float top = static_cast<float>(height_) - (y + h);  // SDL y of the box's top
    if (row == 1) top += (h - total) / 2;
    if (row == 2) top += h - total;
    Flush();
    for (const RichLine& line : lines) {
        float at = x;
        if (col == 1) at = x + (w - line.width) / 2;
        if (col == 2) at = x + w - line.width;
        for (const RichSegment& seg : line.segments) {
            TTF_Font* font = FontFor(seg.size, seg.bold, seg.italic);
            if (font == nullptr) continue;
            TextImage* image = RichSegmentImage(seg, font);
            if (image == nullptr) continue;
            const SDL_Color tint = ToSdl(seg.color);
            SDL_SetTextureColorMod(image->texture, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(image->texture, tint.a);
            const SDL_FRect dst{at, top + static_cast<float>(line.ascent - TTF_FontAscent(font)),
                                static_cast<float>(image->width), static_cast<float>(image->height)};
            SDL_RenderCopyF(renderer_, image->texture, nullptr, &dst);
            at += seg.width;
        }
        top += static_cast<float>(line.height);
    }
}

std::string SdlBackend::ScreenshotPng() const {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (shot == nullptr) return {};
    std::string bytes;
    if (surface_ != nullptr) {
        SDL_BlitSurface(surface_, nullptr, shot, nullptr);
        bytes = EncodeSurfaceToPng(shot);
    } else if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) ==
               0) {
        bytes = EncodeSurfaceToPng(shot);
    }
    SDL_FreeSurface(shot);
    return bytes;
}

Color32 SdlBackend::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    Uint32 pixel = 0;
    SDL_Rect r{x, y, 1, 1};
    if (surface_ != nullptr) {
        const auto* p = static_cast<const uint8_t*>(surface_->pixels) +
                        static_cast<size_t>(y) * surface_->pitch + static_cast<size_t>(x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, &pixel, 4) != 0) return {};
    const auto* p = reinterpret_cast<const uint8_t*>(&pixel);
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace engine
