/*
 * Keeps a pixel buffer in place of a real display and cuts textures out of it. Public calls that
 * touch the buffer first match it to the current Screen size, then paint or copy. Captures are
 * tracked through weak pointers, so they live just as long as their holders keep them.
 */
#include "engine/services/ScreenCapture.h"

#include <algorithm>

#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/render/Screen.h"

namespace engine::services {

namespace {

struct State {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
    std::vector<std::weak_ptr<Texture2D>> captures;
};

State& S() {
    static State state;
    return state;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::services::ScreenCapture>(),
                               [] { ScreenCapture::Reset(); }};

// A size change turns the whole buffer opaque black and loses what was painted. Asking for the
// width or height is enough to trigger it.
void Fit() {
    State& s = S();
    if (s.width == Screen::width() && s.height == Screen::height()) return;
    s.width = Screen::width();
    s.height = Screen::height();
    s.pixels.assign(static_cast<size_t>(s.width) * static_cast<size_t>(s.height), Color32(0, 0, 0, 255));
}

}  // namespace

// The caller gets the buffer itself, so writes through the reference show up in later captures.
std::vector<Color32>& ScreenCapture::screen() {
    Fit();
    return S().pixels;
}

int ScreenCapture::screenWidth() {
    Fit();
    return S().width;
}

int ScreenCapture::screenHeight() {
    Fit();
    return S().height;
}

void ScreenCapture::Paint(int x, int y, Color32 color) {
    Fit();
    if (x < 0 || y < 0 || x >= S().width || y >= S().height) return;
    // Rows lie one after another: at width 4, the pixel x=1, y=2 is at index 2 * 4 + 1 = 9.
    S().pixels[static_cast<size_t>(y) * S().width + x] = color;
}

void ScreenCapture::Fill(RectInt area, Color32 color) {
    Fit();
    // Clipped to the screen: x=-2 with width 5 gives x0=0 and x1=3, so three pixels per row are
    // filled.
    const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
    const int x1 = std::min(area.x + area.width, S().width), y1 = std::min(area.y + area.height, S().height);
    for (int y = y0; y < y1; ++y)
        std::fill_n(S().pixels.begin() + static_cast<ptrdiff_t>(y) * S().width + x0, std::max(0, x1 - x0),
                    color);
}

namespace {

// The area's pixels, black outside the screen, written front to back in one pass.
std::vector<Color32> AreaOf(const State& s, RectInt area) {
    const Color32 black(0, 0, 0, 255);
    std::vector<Color32> out;
    out.reserve(static_cast<size_t>(area.width) * static_cast<size_t>(area.height));
    // On a screen 10 wide, x=8 with width 5 gives x0=8 and x1=10: no black on the left, two copied
    // pixels, then 8 + 5 - 10 = 3 black ones.
    const int x0 = std::clamp(area.x, 0, s.width), x1 = std::clamp(area.x + area.width, 0, s.width);
    for (int row = 0; row < area.height; ++row) {
        const int y = area.y + row;
        // This must come before the padding below. For an area wholly beside the screen, a padding
        // count would be negative and turn huge as size_t.
        if (y < 0 || y >= s.height || x1 <= x0) {
            out.insert(out.end(), static_cast<size_t>(area.width), black);
            continue;
        }
        out.insert(out.end(), static_cast<size_t>(x0 - area.x), black);
        const auto line = s.pixels.begin() + static_cast<ptrdiff_t>(y) * s.width;
        out.insert(out.end(), line + x0, line + x1);
        out.insert(out.end(), static_cast<size_t>(area.x + area.width - x1), black);
    }
    return out;
}

}  // namespace

std::shared_ptr<Texture2D> ScreenCapture::ReadPixels(RectInt area, const RenderTexture* target) {
    (void)target;  // headless, a render target shows what the screen buffer holds
    // Checked first because AreaOf converts both sizes to unsigned counts.
    if (area.width < 1 || area.height < 1)
        throw ArgumentException("A capture needs a width and a height of at least 1");
    Fit();
    const State& s = S();
    // Made without pixels (no file behind it either), so the copy below is the only pass over them.
    auto texture = Texture2D::FromFile("Capture", {}, area.width, area.height);
    if (area.x == 0 && area.y == 0 && area.width == s.width && area.height == s.height) {
        // The whole screen, as screenshots take it: the buffer is the picture, copied once.
        texture->SetPixels32(s.pixels);
    } else {
        texture->SetPixels32(AreaOf(s, area));
    }
    // Sweeping out released textures here keeps the list from growing with every capture.
    std::erase_if(S().captures, [](const std::weak_ptr<Texture2D>& w) { return w.expired(); });
    S().captures.push_back(texture);
    return texture;
}

int ScreenCapture::liveCaptures() {
    std::erase_if(S().captures, [](const std::weak_ptr<Texture2D>& w) { return w.expired(); });
    return static_cast<int>(S().captures.size());
}

// The size returns to zero, so the next use builds a black buffer again. Textures still held
// elsewhere survive but are no longer counted.
void ScreenCapture::Reset() { S() = State{}; }

}  // namespace engine::services
