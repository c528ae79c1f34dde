/*
 * Estimates a label's size for layouts and fills its draw command. Both work from the parsed text,
 * so tags take up no room.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/base/Text.h"

namespace engine::ui {

std::string Text::GetParsedText() const { return richText_ ? Debug::StripRichText(text_) : text_; }

float Text::preferredWidth() const {
    std::string shown = GetParsedText();
    const bool bold = fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic;
    float longest = 0;
    size_t start = 0;
    // Using <= gives an empty last line its own pass. For "ab\ncd" the lines are 0 to 2 and 3 to
    // 5; start then becomes 6, past the size of 5, and the loop ends.
    while (start <= shown.size()) {
        size_t end = shown.find('\n', start);
        if (end == std::string::npos) end = shown.size();
        longest = std::max(
            longest, Font::MeasureLine(std::string_view(shown).substr(start, end - start), fontSize_, bold));
        start = end + 1;
    }
    return longest;
}

float Text::preferredHeight() const {
    std::string shown = GetParsedText();
    if (shown.empty()) return 0.0f;
    // Counts only explicit line breaks, not wrapped lines: two lines at size 14 and spacing 1 give
    // 2 * 14 * 1.2 = 33.6.
    auto lines = 1 + std::count(shown.begin(), shown.end(), '\n');
    return static_cast<float>(lines) * fontSize_ * 1.2f * lineSpacing_;
}

void Text::Populate(DrawCommand& c) const {
    Graphic::Populate(c);
    c.kind = DrawKind::Text;
    c.text = text_;
    shownText_ = GetParsedText();  // kept here so the command can point at it for the frame
    c.visibleText = shownText_;
    c.font = font_ ? std::string_view(font_->name) : std::string_view();
    c.fontSize = fontSize_;
    c.alignment = alignment_;
    c.richText = richText_;
    c.wordWrap = wordWrapping_;
}

}  // namespace engine::ui
