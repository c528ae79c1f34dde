/*
 * Measures lines of text through one shared, replaceable function, or by a fixed estimate while
 * none is set, and makes Font objects from asset paths. Loading only looks for a file and records
 * its path.
 */
#include "engine/ui/Font.h"

#include <filesystem>

#include "engine/base/ResetRegistry.h"
#include "engine/base/Text.h"
#include "engine/storage/Files.h"

namespace engine::ui {

namespace {

Font::LineMeasure& Measure() {
    static Font::LineMeasure measure;
    return measure;
}

// The registered action clears the measure, which puts MeasureLine back on the estimate.
const engine::AutoReset kReset{engine::QualifiedTypeName<engine::ui::Font>(), [] { Measure() = nullptr; }};

}  // namespace

void Font::SetLineMeasure(LineMeasure measure) { Measure() = std::move(measure); }

float Font::MeasureLine(std::string_view line, float size, bool bold) {
    if (Measure()) return Measure()(line, size, bold);
    // Ten characters at size 20 come to 10 * 20 * 0.5 = 100 units; bold changes nothing here.
    return static_cast<float>(engine::text::Length(line)) * size * 0.5f;
}

std::shared_ptr<Font> Font::Default() {
    static const auto font = std::make_shared<Font>("Default");
    return font;
}

}  // namespace engine::ui

namespace engine {

std::shared_ptr<ui::Font> AssetLoader<ui::Font>::Load(const std::string& path) {
    namespace fs = std::filesystem;
    // Tried in order, so a .ttf wins over an .otf at the same path.
    for (const auto& extension : Extensions()) {
        fs::path file = fs::path(Files::AssetRoot()) / (path + extension);
        if (Files::Exists(file)) return std::make_shared<ui::Font>(Resources::AssetName(path), file.string());
    }
    return std::make_shared<ui::Font>(Resources::AssetName(path));
}

}  // namespace engine
