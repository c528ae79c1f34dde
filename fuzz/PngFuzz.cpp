// Feeds arbitrary bytes to the PNG reader. It may refuse them (ArgumentException) but never crash
// or leak, and a texture it answers must have the size its header claims, within the cap, with
// exactly one colour per pixel, and encode back to a PNG that decodes to the same pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/base/Exceptions.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::Texture2D;
    int headerWidth = 0, headerHeight = 0;
    const bool header = engine::ReadPngSize(std::string_view(reinterpret_cast<const char*>(data), size),
                                            headerWidth, headerHeight);
    std::shared_ptr<Texture2D> texture;
    try {
        texture = Texture2D::DecodePng("fuzz", {}, std::span(data, size));
    } catch (const engine::ArgumentException&) {
        return 0;
    }
    if (!header) std::abort();  // decoded what the header check refuses
    if (texture->width() != headerWidth || texture->height() != headerHeight) std::abort();
    if (texture->width() > Texture2D::kMaxPngSide || texture->height() > Texture2D::kMaxPngSide) std::abort();
    if (texture->pixels().size() !=
        static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height()))
        std::abort();
    const std::string again = texture->EncodeToPNG();
    if (again.empty()) std::abort();
    auto back = Texture2D::DecodePng("again", {},
                                     std::span(reinterpret_cast<const uint8_t*>(again.data()), again.size()));
    if (back->pixels() != texture->pixels()) std::abort();
    return 0;
}
