#pragma once

#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

// A label: text with rich-text tags (<b>, <i>, <color=...>, <size=...>, ...), a font, a size, a
// colour and one of nine alignments. Headless there is no glyph layout, so the preferred size is
// an estimate (half the font size per character, 1.2 font sizes per line), enough for layouts
// to grow with their labels.
namespace engine::ui {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic, public ILayoutElement {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    // The text as shown: tags removed when rich text is on.
    std::string GetParsedText() const;

    const std::shared_ptr<Font>& font() const { return font_; }
    void SetFont(std::shared_ptr<Font> f) { font_ = f ? std::move(f) : Font::Default(); }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s) { fontStyle_ = s; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool richText() const { return richText_; }
    void SetRichText(bool v) { richText_ = v; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float v) { lineSpacing_ = v; }
    bool wordWrapping() const { return wordWrapping_; }
    void SetWordWrapping(bool v) { wordWrapping_ = v; }

    float preferredWidth() const override;
    float preferredHeight() const override;

    void Populate(DrawCommand& command) const override;

private:
    std::string text_;
    std::shared_ptr<Font> font_ = Font::Default();
    float fontSize_ = 14.0f;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    float lineSpacing_ = 1.0f;
    bool wordWrapping_ = true;
    mutable std::string shownText_;  // what the last drawn frame showed
};

}  // namespace engine::ui
