#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/Text.h"
#include "presentation/localisation/LocalizedTextComponent.h"

// A looked-up text on a rich-text label in the world, in the language's rich-text font (the fallback
// language's font when the text came from there) with the material of slot MaterialId.
namespace Lexicana {

class LocalizeNimboRichText : public LocalizedTextComponent<engine::ui::Text> {
public:
    int32_t MaterialId = 0;

protected:
    void SetText(engine::ui::Text* label, std::string value, bool fallbackText) override;
};

}  // namespace Lexicana
