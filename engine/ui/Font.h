#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/storage/Resources.h"

// A typeface by name. Fonts are data/<path>.ttf (or .otf); a font without a file keeps its name
// and the windowed backend draws it with its default face.
namespace engine::ui {

class Font {
public:
    Font() = default;
    explicit Font(std::string name, std::string filePath = {}) : name(std::move(name)), filePath(std::move(filePath)) {}

    std::string name;
    std::string filePath;  // empty without a file

    // The face labels use when none is set.
    static std::shared_ptr<Font> Default();
};

}  // namespace engine::ui

namespace engine {
template <>
struct AssetLoader<ui::Font> {
    static std::vector<std::string> Extensions() { return {".ttf", ".otf"}; }
    static std::shared_ptr<ui::Font> Load(const std::string& path);
};
}  // namespace engine
