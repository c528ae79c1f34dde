#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/StringHash.h"
#include "engine/render/HeadlessBackend.h"

// Keeps the last frame's draw commands, as the headless backend does, while the backend in use
// (headless, or SDL in a window or off-screen) goes on drawing it: tests read from it what a
// player would see (PlayerView.h). Being a HeadlessBackend it also answers Graphics::headless()
// and that backend's queries, so tests that read the frame that way keep working beside it.
//
// With each command it notes the outline the SDL backend gives it, worked out while the
// command's sprite and texture handles are still valid (they may not be once the frame is over):
// a picture with pixels, a plain image or a label fills its quad; a sprite without pixels is a
// placeholder shape (diamond tiles and plots, round icons, crops, trees, boxes).
namespace engine {
class SdlBackend;
}

namespace engine::testing {

class FrameRecorder : public HeadlessBackend {
public:
    // The part of a command's quad that is painted, in the quad's own square.
    enum class Shape : uint8_t { Quad, Diamond, Ellipse, Crop, Tree };

    // Draws each frame through `inner` as well (null: records only).
    explicit FrameRecorder(std::shared_ptr<RenderBackend> inner);

    // The recorder in use, put around Graphics' backend when that is not one already. A reset of
    // the engine's statics (each test's start and end) goes back to a bare headless backend.
    static FrameRecorder& Install();
    // The recorder in use, or null.
    static FrameRecorder* installed();

    RenderBackend* inner() const { return inner_.get(); }
    // The SDL backend drawn through, or null.
    SdlBackend* sdl() const;

    // The outline of each command of the last frame, in drawing order across passes (as
    // commands() lists them).
    const std::vector<Shape>& shapes() const { return shapes_; }

    void BeginFrame(int screenWidth, int screenHeight) override;
    void BeginPass(const RenderPass& pass) override;
    void Draw(const DrawCommand& command) override;
    void EndPass() override;
    void EndFrame() override;

private:
    Shape ShapeOf(const DrawCommand& command);

    std::shared_ptr<RenderBackend> inner_;
    std::vector<Shape> shapes_;
    // Placeholder outlines by name, worked out once (thousands of tiles share a few names).
    StringMap<Shape> placeholderShapes_;
    uint64_t placeholderShapesStamp_ = 0;
};

}  // namespace engine::testing
