#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/JsonUtility.h"
#include "engine/render/Material.h"
#include "presentation/localisation/AssetLink.h"

// The material variants of one rich-text font (plain, outline, shadow, ...), by slot. As an
// asset: {"materials": ["Fonts/DejaVuSans/Materials/DejaVuSans Default", ...]}.
namespace Lexicana {

class FontMaterialPack {
public:
    std::vector<AssetLink<engine::Material>> materials;

    // The material at the slot; the first one for a slot past the end (or a negative one); null
    // for an empty pack.
    const std::shared_ptr<engine::Material>& GetMaterial(int32_t Index) const;
    // The first slot whose material's name contains the text; 0 when none does.
    int32_t GetMaterialIndex(std::string_view matFinalName) const;
};
ENGINE_RECORD(FontMaterialPack, materials)

}  // namespace Lexicana
