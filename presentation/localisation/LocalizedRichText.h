#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/Text.h"
#include "presentation/localisation/LocalizedTextComponent.h"

// A looked-up text on a rich-text label in the world; the font and the text can each be left
// alone (fontApply, textApply) for labels whose text or look is set elsewhere.
namespace Lexicana {

class LocalizedRichText : public LocalizedTextComponent<engine::ui::Text> {
public:
    int32_t MaterialId = 0;
    bool textApply = true;
    bool fontApply = true;

protected:
    void SetText(engine::ui::Text* label, std::string value, bool fallbackText) override;
};

}  // namespace Lexicana
