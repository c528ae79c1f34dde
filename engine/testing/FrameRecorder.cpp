/*
 * Each frame call is recorded by the headless base first and then passed to the inner backend when
 * there is one, so both get the same calls in the same order. Draw also works out the command's
 * outline on the spot and appends it, which keeps the outlines in step with the base's command
 * list. BeginFrame empties them, so they stay readable from the end of one frame until the next
 * begins.
 */
#include "engine/testing/FrameRecorder.h"

#include "engine/render/Graphics.h"
#include "engine/render/PlaceholderShapes.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine::testing {

FrameRecorder::FrameRecorder(std::shared_ptr<RenderBackend> inner) : inner_(std::move(inner)) {}

// Calling this again returns the recorder already in place, so recorders are not nested and no
// command is recorded twice. The new recorder shares ownership of the backend it wraps, which
// therefore outlives its replacement in Graphics.
FrameRecorder& FrameRecorder::Install() {
    if (FrameRecorder* recorder = installed()) return *recorder;
    auto recorder = std::make_shared<FrameRecorder>(Graphics::sharedBackend());
    Graphics::SetBackend(recorder);
    return *recorder;
}

FrameRecorder* FrameRecorder::installed() { return dynamic_cast<FrameRecorder*>(&Graphics::backend()); }

SdlBackend* FrameRecorder::sdl() const { return dynamic_cast<SdlBackend*>(inner_.get()); }

void FrameRecorder::BeginFrame(int screenWidth, int screenHeight) {
    HeadlessBackend::BeginFrame(screenWidth, screenHeight);
    shapes_.clear();
    if (inner_) inner_->BeginFrame(screenWidth, screenHeight);
}

void FrameRecorder::BeginPass(const RenderPass& pass) {
    HeadlessBackend::BeginPass(pass);
    if (inner_) inner_->BeginPass(pass);
}

void FrameRecorder::Draw(const DrawCommand& command) {
    HeadlessBackend::Draw(command);
    shapes_.push_back(ShapeOf(command));
    if (inner_) inner_->Draw(command);
}

void FrameRecorder::EndPass() {
    HeadlessBackend::EndPass();
    if (inner_) inner_->EndPass();
}

void FrameRecorder::EndFrame() {
    HeadlessBackend::EndFrame();
    if (inner_) inner_->EndFrame();
}

// As the SDL backend chooses: a texture with pixels (or a camera's picture) is drawn over the
// whole quad, and so is an image without one (its colour); a sprite without pixels, or an image
// showing a placeholder, is drawn as the shape the game gives its look.
FrameRecorder::Shape FrameRecorder::ShapeOf(const DrawCommand& c) {
    if (c.kind == DrawKind::Text || c.kind == DrawKind::RawImage) return Shape::Quad;
    const Texture* texture = c.texture;
    if (dynamic_cast<const RenderTexture*>(texture) != nullptr) return Shape::Quad;
    if (const auto* t2d = dynamic_cast<const Texture2D*>(texture);
        t2d != nullptr && !t2d->isPlaceholder() && t2d->hasPixels())
        return Shape::Quad;
    // Past this line the command is either a sprite without pixels or an image whose sprite is a
    // placeholder. Only the first kind can still have a null sprite, and it is then looked up by
    // its object name.
    if (c.kind != DrawKind::Sprite && (c.sprite == nullptr || !c.sprite->isPlaceholder())) return Shape::Quad;
    const std::string_view name = c.sprite == nullptr   ? c.objectName
                                  : c.sprite->texture() ? std::string_view(c.sprite->texture()->name)
                                                        : std::string_view(c.sprite->name);
    // Cached outlines hold for one stamp only. When the stamp moves, say from 3 to 4, the map is
    // emptied and each name is asked for again, so no outline from the earlier mapping is
    // returned.
    if (PlaceholderShapes::stamp() != placeholderShapesStamp_) {
        placeholderShapesStamp_ = PlaceholderShapes::stamp();
        placeholderShapes_.clear();
    }
    if (auto known = placeholderShapes_.find(name); known != placeholderShapes_.end()) return known->second;
    Shape shape = Shape::Quad;
    switch (PlaceholderShapes::Of(name)) {
        case PlaceholderShape::Diamond:
        case PlaceholderShape::SunkenDiamond:
            shape = Shape::Diamond;
            break;
        case PlaceholderShape::Disc:
            shape = Shape::Ellipse;
            break;
        case PlaceholderShape::Bush:
        case PlaceholderShape::Bulb:
            shape = Shape::Crop;
            break;
        case PlaceholderShape::Tree:
            shape = Shape::Tree;
            break;
        // These keep the Quad set before the switch, and that result is cached like the others.
        case PlaceholderShape::Box:
        case PlaceholderShape::Frame:
        case PlaceholderShape::Square:
            break;
    }
    placeholderShapes_.emplace(std::string(name), shape);
    return shape;
}

}  // namespace engine::testing
