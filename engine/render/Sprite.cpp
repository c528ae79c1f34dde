/*
 * Builds sprites from PNG files or from coloured placeholders, and turns their pixel geometry into
 * world units. Loading by path checks the path, then goes through Resources to the asset loader,
 * which reads and decodes the file; a missing or damaged file ends in a placeholder instead of an
 * error for the caller. Both routes finish in Create, which checks the rectangle and stores the
 * pivot in pixels. Bounds and outline are then worked out on demand from that pivot and the
 * pixels-per-unit. The caption source is the one piece of state shared by all sprites.
 */
#include "engine/render/Sprite.h"

#include <filesystem>
#include <span>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/storage/Addressables.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

// Needs four readable bytes at p. Each byte is widened to unsigned before shifting, because a byte
// of 0x80 or more shifted by 24 would not fit a signed int.
uint32_t ReadBigEndian(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

Sprite::CaptionSource& Captions() {
    static Sprite::CaptionSource source;
    return source;
}

const AutoReset kResetCaptions{QualifiedTypeName<Sprite>() + " captions", [] { Captions() = nullptr; }};

// FNV-1a: stable across runs and platforms, unlike std::hash.
uint32_t HashName(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

}  // namespace

// Sprites by key for Addressables: the key is the path under data/Sprites.
void Sprite::RegisterAddressablesLoader() {
    Addressables::RegisterLoader<Sprite>([](const std::string& key) { return Sprite::Load(key); });
}

bool ReadPngSize(std::string_view bytes, int& width, int& height) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each for width and height. With this check first, the fixed offsets below stay inside
    // the data.
    if (bytes.size() < 24) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (int i = 0; i < 8; ++i)
        if (p[i] != kSignature[i]) return false;
    if (ReadBigEndian(p + 8) != 13 || bytes.substr(12, 4) != "IHDR") return false;
    uint32_t w = ReadBigEndian(p + 16);
    uint32_t h = ReadBigEndian(p + 20);
    // The format allows up to 2^31 - 1; nothing the game draws comes near 16384.
    if (w == 0 || h == 0 || w > Texture2D::kMaxPngSide || h > Texture2D::kMaxPngSide) return false;
    // Written only after every check has passed, so a false answer leaves the caller's width and
    // height untouched.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    if (!texture) throw ArgumentNullException("Sprite::Create: texture is null");
    // Written as a negated comparison so that NaN is refused too.
    if (!(pixelsPerUnit > 0.0f)) throw ArgumentException("Sprite::Create: pixelsPerUnit must be above zero");
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
        rect.xMax() > static_cast<float>(texture->width()) ||
        rect.yMax() > static_cast<float>(texture->height()))
        throw ArgumentException("Sprite::Create: the rectangle is not inside the texture");
    auto s = std::shared_ptr<Sprite>(new Sprite());
    // The name is copied before the texture pointer is moved away on the next line.
    s->name = texture->name;
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    // From a normalised pivot to pixels: (0.5, 0.5) on a 64 by 32 rectangle becomes (32, 16). The
    // pivot is not range-checked, so it may lie outside the rectangle.
    s->pivotPixels_ = Vector2(pivot.x * rect.width, pivot.y * rect.height);
    s->pixelsPerUnit_ = pixelsPerUnit;
    return s;
}

Color Sprite::PlaceholderColor(std::string_view name) {
    // A hue from the name at fixed saturation and value, so neighbours stay distinguishable.
    uint32_t h = HashName(name);
    // Hue runs from 0 up to but not including 6; its whole part picks the sector and the rest
    // blends within it. A remainder of 90 gives hue 1.5, sector 1 and f 0.5, so the colour is
    // about (0.62, 0.85, 0.38).
    float hue = static_cast<float>(h % 360u) / 60.0f;
    int sector = static_cast<int>(hue);
    float f = hue - static_cast<float>(sector);
    const float v = 0.85f, s = 0.55f;
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1};
        case 1:
            return {q, v, p, 1};
        case 2:
            return {p, v, t, 1};
        case 3:
            return {p, q, v, 1};
        case 4:
            return {t, p, v, 1};
        // Sector 5, the last one, since hue stays below 6.
        default:
            return {v, p, q, 1};
    }
}

void Sprite::SetPlaceholderCaptions(CaptionSource source) { Captions() = std::move(source); }

std::string Sprite::PlaceholderCaption(std::string_view look) {
    return Captions() ? Captions()(look) : std::string();
}

std::shared_ptr<Sprite> Sprite::Placeholder(std::string_view name, std::string_view look) {
    std::string n(name);
    // The look falls back to the name, so a placeholder made without a look still gets a steady
    // colour.
    const std::string_view l = look.empty() ? name : look;
    auto texture =
        Texture2D::Placeholder(std::string(l), kPlaceholderSize, kPlaceholderSize, PlaceholderColor(l));
    auto s = Create(std::move(texture), Rect(0, 0, kPlaceholderSize, kPlaceholderSize));
    // Create named the sprite after its texture, which carries the look; this puts the plain name
    // back.
    s->name = n;
    return s;
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view path) {
    std::string full = "Sprites/" + std::string(path);
    if (!Resources::IsValidPath(path)) {
        Debug::LogError("Sprite: \"" + std::string(path) + "\" is not a valid sprite path");
        // No look is passed here, so the colour comes from the asset name alone and not from the
        // refused path.
        return Placeholder(Resources::AssetName(path));
    }
    return Resources::Load<Sprite>(full);
}

std::shared_ptr<Sprite> AssetLoader<Sprite>::Load(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string name = Resources::AssetName(path);
    const fs::path file = fs::path(Files::AssetRoot()) / (path + ".png");
    std::shared_ptr<Texture2D> texture;
    try {
        auto bytes = Files::ReadAllText(file);
        // A missing file is an ordinary case and logs nothing here, unlike the damaged file
        // handled in the catch below.
        if (!bytes) return Sprite::Placeholder(name, path);
        texture = Texture2D::DecodePng(
            name, file.string(), std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    } catch (const std::exception& e) {
        Resources::LogDamaged(path, std::string(e.what()) + "; a placeholder is shown instead");
        return Sprite::Placeholder(name, path);
    }
    // Measured before the texture is moved into Create, because the pointer is empty afterwards.
    const Rect rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    auto sprite = Sprite::Create(std::move(texture), rect);
    sprite->name = name;
    return sprite;
}

void Sprite::SetBorder(SpriteBorder b) {
    if (b.left < 0 || b.bottom < 0 || b.right < 0 || b.top < 0)
        throw ArgumentException("Sprite::SetBorder: a border cannot be below zero");
    // Borders that exactly meet are allowed: 40 and 60 on a sprite 100 wide pass. Both checks come
    // before the assignment, so a refused border leaves the old one in place.
    if (b.left + b.right > rect_.width || b.bottom + b.top > rect_.height)
        throw ArgumentException("Sprite::SetBorder: the borders are wider than the sprite");
    border_ = b;
}

Vector2 Sprite::normalizedPivot() const {
    return {rect_.width > 0 ? pivotPixels_.x / rect_.width : 0.5f,
            rect_.height > 0 ? pivotPixels_.y / rect_.height : 0.5f};
}

Bounds Sprite::bounds() const {
    Vector2 size = rect_.size() / pixelsPerUnit_;
    // The offset from pivot to middle: a 100 by 100 sprite at 100 pixels per unit has centre (0,
    // 0) with a central pivot, and (0.5, 0.5) with the pivot at the bottom-left.
    Vector2 centre = (rect_.size() * 0.5f - pivotPixels_) / pixelsPerUnit_;
    return Bounds(Vector3(centre.x, centre.y, 0), Vector3(size.x, size.y, 0.2f));
}

// Everything is checked before either member changes, so an exception leaves the previous outline
// whole. Vertices lying exactly on the rectangle's edge are accepted.
void Sprite::OverrideGeometry(std::vector<Vector2> vertices, std::vector<uint16_t> triangles) {
    if (triangles.size() % 3 != 0) throw ArgumentException("OverrideGeometry: triangles come in threes");
    for (uint16_t index : triangles)
        if (index >= vertices.size())
            throw ArgumentException("OverrideGeometry: a triangle index is out of range");
    for (Vector2 v : vertices)
        if (v.x < 0 || v.y < 0 || v.x > rect_.width || v.y > rect_.height)
            throw ArgumentException("OverrideGeometry: a vertex lies outside the sprite's rectangle");
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
}

std::vector<Vector2> Sprite::vertices() const {
    std::vector<Vector2> out;
    if (vertices_.empty()) {
        // Bottom-left, top-left, top-right, bottom-right: the default triangles 0, 1, 2 and 2, 3,
        // 0 index the corners in this order.
        const Vector2 corners[4] = {{0, 0}, {0, rect_.height}, {rect_.width, rect_.height}, {rect_.width, 0}};
        for (Vector2 c : corners) out.push_back((c - pivotPixels_) / pixelsPerUnit_);
    } else {
        for (Vector2 v : vertices_) out.push_back((v - pivotPixels_) / pixelsPerUnit_);
    }
    return out;
}

}  // namespace engine
