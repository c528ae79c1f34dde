#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/JsonUtility.h"
#include "engine/ui/Font.h"
#include "presentation/localisation/AssetLink.h"

// A font asset of the localisation: data/<path>.json naming the face file it draws with and the
// characters it covers. The face is looked up in the asset folder first, then in the folders of
// the setting "fonts.folders" (the system's font folders on the desktop), so the shipped assets
// map onto the DejaVu faces without copying them:
//
//     {"face": "DejaVuSans.ttf", "characterRanges": [[32, 126], [160, 591]]}
//
// A face that is found nowhere leaves the font without a file; the headless build needs none.
namespace Lexicana {

class FontAsset : public engine::ui::Font {
public:
    std::string face;
    // Inclusive code-point ranges the face has glyphs for; empty means unknown (nothing covered).
    std::vector<std::array<int32_t, 2>> characterRanges;

    bool HasCharacter(char32_t c) const;

    // The font asset behind a font handed to a label, or null for a plain engine font.
    static const FontAsset* Of(const engine::ui::Font* font);

    // Loads data/<path>.json as a font asset (name = the path's last part, file resolved), else
    // the engine's plain font at that path.
    static std::shared_ptr<engine::ui::Font> Load(const std::string& path);
};
ENGINE_RECORD(FontAsset, face, characterRanges)

template <>
struct LinkLoader<engine::ui::Font> {
    static std::shared_ptr<engine::ui::Font> Load(const std::string& path) { return FontAsset::Load(path); }
};

}  // namespace Lexicana
