/*
 * Records a frame in place of drawing it, for later reading. BeginFrame empties the buffers, and
 * BeginPass and Draw append to them. The text buffer can move as it grows, so commands get their
 * final text views only in Settle, which EndFrame and the readers of commands call and which does
 * nothing until something new is recorded.
 */
#include "engine/render/HeadlessBackend.h"

namespace engine {

namespace {

// Draw and Settle both go through this table, so index i means the same text in both and in
// TextSpans.
std::string_view DrawCommand::*const kTextFields[4] = {&DrawCommand::objectName, &DrawCommand::text,
                                                       &DrawCommand::visibleText, &DrawCommand::font};

}  // namespace

void HeadlessBackend::BeginFrame(int screenWidth, int screenHeight) {
    // clear() keeps the buffers' room: after the first frames nothing is allocated.
    passInfo_.clear();
    passStart_.clear();
    commands_.clear();
    spans_.clear();
    texts_.clear();
    passes_.clear();
    settled_ = false;
    width_ = screenWidth;
    height_ = screenHeight;
}

void HeadlessBackend::BeginPass(const RenderPass& pass) {
    passInfo_.push_back(pass);
    passStart_.push_back(commands_.size());
    settled_ = false;
}

void HeadlessBackend::Draw(const DrawCommand& command) {
    // A command drawn before any pass opens a default one, so every command belongs to a pass.
    if (passInfo_.empty()) BeginPass({});
    commands_.push_back(command);
    TextSpans spans{};
    for (int i = 0; i < 4; ++i) {
        const std::string_view text = command.*kTextFields[i];
        spans.length[i] = static_cast<uint32_t>(text.size());
        // Runs of commands share their texts (thousands of sprites called "Sprite"): a text equal
        // to the previous command's is kept once.
        if (!spans_.empty()) {
            // With the other texts empty, "Sprite" twice and then "Tree" gives the offsets 0, 0
            // and 6.
            const TextSpans& last = spans_.back();
            if (last.length[i] == text.size() &&
                (text.empty() || text == std::string_view(texts_).substr(last.at[i], last.length[i]))) {
                spans.at[i] = last.at[i];
                continue;
            }
        }
        spans.at[i] = static_cast<uint32_t>(texts_.size());
        texts_.append(text);
    }
    spans_.push_back(spans);
    settled_ = false;
}

void HeadlessBackend::EndFrame() {
    Settle();
    ++framesDrawn_;
}

// Points the recorded texts at the frame's own copies and cuts the commands into passes.
void HeadlessBackend::Settle() const {
    if (settled_) return;
    settled_ = true;
    for (size_t c = 0; c < commands_.size(); ++c)
        for (int i = 0; i < 4; ++i)
            commands_[c].*kTextFields[i] =
                std::string_view(texts_).substr(spans_[c].at[i], spans_[c].length[i]);
    passes_.clear();
    for (size_t p = 0; p < passInfo_.size(); ++p) {
        // A pass ends where the next begins: starts 0 and 3 with five commands give 0 to 3 and 3
        // to 5.
        const size_t end = p + 1 < passStart_.size() ? passStart_[p + 1] : commands_.size();
        passes_.push_back({passInfo_[p], std::span<const DrawCommand>(commands_.data() + passStart_[p],
                                                                      end - passStart_[p])});
    }
}

const std::vector<HeadlessBackend::RecordedPass>& HeadlessBackend::passes() const {
    Settle();
    return passes_;
}

std::vector<DrawCommand> HeadlessBackend::commands() const {
    Settle();
    // The commands are copied but their texts are not: the views still point into this backend's
    // buffer and last only until the next frame begins.
    return commands_;
}

std::vector<std::string> HeadlessBackend::drawnNames() const {
    Settle();
    std::vector<std::string> out;
    out.reserve(commands_.size());
    for (const auto& c : commands_) out.emplace_back(c.objectName);
    return out;
}

const DrawCommand* HeadlessBackend::Find(std::string_view objectName) const {
    Settle();
    for (auto it = commands_.rbegin(); it != commands_.rend(); ++it)
        if (it->objectName == objectName) return &*it;
    return nullptr;
}

}  // namespace engine
