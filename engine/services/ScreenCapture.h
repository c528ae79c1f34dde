#pragma once

#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/render/Texture.h"

// Reads the drawn picture back into textures (screenshots). Headless, the screen is a buffer
// of Screen::width() × Screen::height() opaque pixels that tests paint; a render texture reads
// back what the screen buffer holds at the same place. Rows run from the bottom up, as in
// textures. Main thread only.
namespace engine::services {

class ScreenCapture {
public:
    // The screen buffer, resized (and cleared to opaque black) when the resolution changed.
    static std::vector<Color32>& screen();
    static int screenWidth();
    static int screenHeight();
    static void Paint(int x, int y, Color32 color);
    static void Fill(RectInt area, Color32 color);

    // A new texture holding the area of the screen (or of `target`, when one is given); parts
    // outside the picture read as opaque black. Sizes below 1 are an ArgumentException.
    static std::shared_ptr<Texture2D> ReadPixels(RectInt area, const RenderTexture* target = nullptr);

    // Textures made by ReadPixels that someone still holds (tests: captures must not pile up).
    static int liveCaptures();

    static void Reset();
};

}  // namespace engine::services
