/*
 * Loads fonts described by data assets and recognises them again later from a bare engine font
 * pointer. Load enters each asset in a shared table of weak pointers, Of looks a pointer up there,
 * and HasCharacter answers from the asset's ranges. A font that did not come through Load is
 * therefore unknown to Of, whatever its type.
 */
#include "presentation/localisation/FontAsset.h"

#include <filesystem>
#include <map>

#include "engine/base/ResetRegistry.h"
#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Settings.h"

namespace Lexicana {

namespace fs = std::filesystem;

namespace {
// Fonts are plain engine objects without run-time type; the ones we loaded are remembered here.
std::map<const engine::ui::Font*, std::weak_ptr<FontAsset>>& Loaded() {
    static std::map<const engine::ui::Font*, std::weak_ptr<FontAsset>> loaded;
    return loaded;
}
const engine::AutoReset kReset{engine::QualifiedTypeName<Lexicana::FontAsset>(), [] { Loaded().clear(); }};
}  // namespace

const FontAsset* FontAsset::Of(const engine::ui::Font* font) {
    auto it = Loaded().find(font);
    if (it == Loaded().end()) return nullptr;
    // The weak pointer keeps no font alive: once the asset is gone the lock is null, so a new font
    // that has taken the old address is not mistaken for it.
    auto asset = it->second.lock();
    return asset.get() == font ? asset.get() : nullptr;
}

bool FontAsset::HasCharacter(char32_t c) const {
    // Both ends count: [32, 126] covers 32 and 126 but not 127.
    for (const auto& range : characterRanges)
        if (static_cast<int64_t>(c) >= range[0] && static_cast<int64_t>(c) <= range[1]) return true;
    return false;
}

std::shared_ptr<engine::ui::Font> FontAsset::Load(const std::string& path) {
    auto asset = engine::Resources::Load<FontAsset>(path);
    // With no font asset at the path, the plain engine font is returned and stays out of the
    // table.
    if (!asset) return engine::Resources::Load<engine::ui::Font>(path);
    Loaded()[asset.get()] = asset;
    if (asset->name.empty()) asset->name = engine::Resources::AssetName(path);
    // Only a plain file name may name the face: the asset must not reach elsewhere on disk.
    if (asset->filePath.empty() && engine::Files::IsPlainName(asset->face)) {
        std::vector<fs::path> folders{fs::path(engine::Files::AssetRoot()) / "Fonts"};
        for (const auto& folder : engine::Settings::Get<std::vector<std::string>>("fonts.folders", {}))
            folders.emplace_back(folder);
        for (const auto& folder : folders) {
            if (engine::Files::Exists(folder / asset->face)) {
                asset->filePath = (folder / asset->face).string();
                break;
            }
        }
    }
    return asset;
}

}  // namespace Lexicana
