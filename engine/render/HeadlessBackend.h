#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

// Draws nothing and remembers the last frame: its passes and commands in drawing order, so tests
// can check what would be on screen and in which order.
namespace engine {

class HeadlessBackend : public RenderBackend {
public:
    struct RecordedPass {
        RenderPass pass;
        std::vector<DrawCommand> commands;
    };

    void BeginFrame(int screenWidth, int screenHeight) override;
    void BeginPass(const RenderPass& pass) override;
    void Draw(const DrawCommand& command) override;
    void EndPass() override {}
    void EndFrame() override { ++framesDrawn_; }

    // The last frame.
    const std::vector<RecordedPass>& passes() const { return passes_; }
    // Every command of the last frame, in drawing order, across passes.
    std::vector<DrawCommand> commands() const;
    // The object names of those commands, in order (handy in test expectations).
    std::vector<std::string> drawnNames() const;
    // The last command drawn by the object of that name, or null.
    const DrawCommand* Find(const std::string& objectName) const;
    int framesDrawn() const { return framesDrawn_; }
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

private:
    std::vector<RecordedPass> passes_;
    int framesDrawn_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
