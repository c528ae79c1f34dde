/*
 * Picks a font's material by slot or by part of its name, loading each linked material only when a
 * look-up reaches it.
 */
#include "presentation/localisation/FontMaterialPack.h"

namespace Lexicana {

const std::shared_ptr<engine::Material>& FontMaterialPack::GetMaterial(int32_t Index) const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::shared_ptr<engine::Material> none;
    if (materials.empty()) return none;
    if (Index >= 0 && static_cast<size_t>(Index) < materials.size())
        return materials[static_cast<size_t>(Index)].shared();
    return materials.front().shared();
}

int32_t FontMaterialPack::GetMaterialIndex(std::string_view matFinalName) const {
    for (size_t i = 0; i < materials.size(); ++i) {
        const auto* material = materials[i].get();
        if (material != nullptr && material->name.find(matFinalName) != std::string::npos)
            return static_cast<int32_t>(i);
    }
    // Zero also stands for a match in the first slot, so the result alone does not tell the two
    // apart.
    return 0;
}

}  // namespace Lexicana
