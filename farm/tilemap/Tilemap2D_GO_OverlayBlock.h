/*
 * Holds what one footprint marker needs to be shown: its cell offset, its sorting values, a shown
 * flag and a validity flag. The placed object that owns the block decides both flags from its
 * footprint and building state. Switching the shown flag acts on the object at once, while new
 * sorting values reach the renderers only through UpdateSorting.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

namespace TesseraFramework::Tilemap2D {

// The marker of one footprint cell, shown while an object is being positioned.
class Tilemap2D_GO_OverlayBlock : public engine::MonoBehaviour {
public:
    static constexpr const char* PROPERTY_COLOR_LINES_01 = "Lines_Color_01";
    static constexpr const char* PROPERTY_COLOR_LINES_02 = "Lines_Color_02";
    static constexpr const char* PROPERTY_COLOR_BACKGROUND = "Outline_Color";

    engine::Vector2 Coord{};  // the cell offset inside the footprint
    std::shared_ptr<engine::Material> targetMaterial;
    int32_t sortingLayer = 0;
    int32_t sortingOrder = 0;
    std::vector<engine::Ref<engine::SpriteRenderer>> renderers;

    bool IsActived() const { return _isActived; }
    // Shows or hides the block's object at once.
    void IsActived(bool value) {
        _isActived = value;
        gameObject()->SetActive(value);
    }
    bool IsValidPos() const { return _isValidPos; }
    // Stores the flag and nothing more; no colour or renderer changes here.
    void IsValidPos(bool value) { _isValidPos = value; }

    void UpdateSorting() {
        // Renderer references that are empty are skipped, so the list may have gaps.
        for (const auto& renderer : renderers) {
            if (engine::SpriteRenderer* r = renderer.get()) {
                r->SetSortingLayerID(sortingLayer);
                r->SetSortingOrder(sortingOrder);
            }
        }
    }

private:
    bool _isActived = false;
    bool _isValidPos = false;
};

}  // namespace TesseraFramework::Tilemap2D
