#include "engine/ui/Font.h"

#include <filesystem>

#include "engine/storage/Files.h"

namespace engine::ui {

std::shared_ptr<Font> Font::Default() {
    static const auto font = std::make_shared<Font>("Default");
    return font;
}

}  // namespace engine::ui

namespace engine {

std::shared_ptr<ui::Font> AssetLoader<ui::Font>::Load(const std::string& path) {
    namespace fs = std::filesystem;
    for (const auto& extension : Extensions()) {
        fs::path file = fs::path(Files::AssetRoot()) / (path + extension);
        if (Files::Exists(file)) return std::make_shared<ui::Font>(Resources::AssetName(path), file.string());
    }
    return std::make_shared<ui::Font>(Resources::AssetName(path));
}

}  // namespace engine
