#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/Resources.h"

// A typeface by name. Fonts are data/<path>.ttf (or .otf); a font without a file keeps its name
// and the windowed backend draws it with its default face.
namespace engine::ui {

class Font {
public:
    Font() = default;
    explicit Font(std::string name, std::string filePath = {})
        : name(std::move(name)), filePath(std::move(filePath)) {}

    std::string name;
    std::string filePath;  // empty without a file

    // The face labels use when none is set.
    static std::shared_ptr<Font> Default();

    // The width of one line of text at a size (layout units). Headless it is half the size per
    // character; the desktop front end installs the real glyph measures of the faces it draws
    // with. Null goes back to the estimate.
    using LineMeasure = std::function<float(std::string_view line, float size, bool bold)>;
    static void SetLineMeasure(LineMeasure measure);
    static float MeasureLine(std::string_view line, float size, bool bold);
};

}  // namespace engine::ui

namespace engine {
template <>
struct AssetLoader<ui::Font> {
    static std::vector<std::string> Extensions() { return {".ttf", ".otf"}; }
    static std::shared_ptr<ui::Font> Load(const std::string& path);
};
}  // namespace engine
