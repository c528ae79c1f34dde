#pragma once

#include <string_view>
#include <vector>

#include "engine/base/Color.h"

// The rich-text tags labels draw: <b>, <i>, <color=#RRGGBB[AA]> or <color=name>, <size=N> (in
// the label's units) and their closing forms, nested. Anything else between '<' and '>' is text,
// as is a closing tag with nothing open.
namespace engine {

struct RichRun {
    std::string_view text;
    bool bold = false;
    bool italic = false;
    bool coloured = false;
    Color color = Color::white;  // when coloured; else the label's
    float size = 0.0f;           // 0: the label's own
};

// Splits `text` into runs of one style each (the views point into `text`).
std::vector<RichRun> ParseRichText(std::string_view text);

}  // namespace engine
