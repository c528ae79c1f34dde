#include "engine/render/HeadlessBackend.h"

namespace engine {

void HeadlessBackend::BeginFrame(int screenWidth, int screenHeight) {
    passes_.clear();
    width_ = screenWidth;
    height_ = screenHeight;
}

void HeadlessBackend::BeginPass(const RenderPass& pass) { passes_.push_back({pass, {}}); }

void HeadlessBackend::Draw(const DrawCommand& command) {
    if (passes_.empty()) passes_.push_back({});
    passes_.back().commands.push_back(command);
}

std::vector<DrawCommand> HeadlessBackend::commands() const {
    std::vector<DrawCommand> out;
    for (const auto& p : passes_) out.insert(out.end(), p.commands.begin(), p.commands.end());
    return out;
}

std::vector<std::string> HeadlessBackend::drawnNames() const {
    std::vector<std::string> out;
    for (const auto& p : passes_)
        for (const auto& c : p.commands) out.push_back(c.objectName);
    return out;
}

const DrawCommand* HeadlessBackend::Find(const std::string& objectName) const {
    const DrawCommand* found = nullptr;
    for (const auto& p : passes_)
        for (const auto& c : p.commands)
            if (c.objectName == objectName) found = &c;
    return found;
}

}  // namespace engine
