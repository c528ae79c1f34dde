#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

// Draws nothing and remembers the last frame: its passes and commands in drawing order, so tests
// can check what would be on screen and in which order. The frame is kept in buffers reused from
// frame to frame; the commands' texts are copied into one of them, so names and labels stay
// readable after the objects that drew them are gone (the sprite, texture and material handles
// stay valid only while those live).
namespace engine {

class HeadlessBackend : public RenderBackend {
public:
    struct RecordedPass {
        RenderPass pass;
        std::span<const DrawCommand> commands;
    };

    void BeginFrame(int screenWidth, int screenHeight) override;
    void BeginPass(const RenderPass& pass) override;
    void Draw(const DrawCommand& command) override;
    void EndPass() override {}
    void EndFrame() override;

    // The last frame.
    const std::vector<RecordedPass>& passes() const;
    // Every command of the last frame, in drawing order, across passes.
    std::vector<DrawCommand> commands() const;
    // The object names of those commands, in order (handy in test expectations).
    std::vector<std::string> drawnNames() const;
    // The last command drawn by the object of that name, or null.
    const DrawCommand* Find(std::string_view objectName) const;
    int framesDrawn() const { return framesDrawn_; }
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

private:
    // Where a command's texts sit in the text buffer.
    struct TextSpans {
        uint32_t at[4];
        uint32_t length[4];
    };
    void Settle() const;

    std::vector<RenderPass> passInfo_;
    std::vector<size_t> passStart_;
    mutable std::vector<DrawCommand> commands_;
    std::vector<TextSpans> spans_;
    std::string texts_;
    mutable std::vector<RecordedPass> passes_;
    mutable bool settled_ = true;
    int framesDrawn_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
