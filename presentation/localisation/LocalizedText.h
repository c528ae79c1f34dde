#pragma once

#include <string>

#include "engine/ui/Text.h"
#include "presentation/localisation/LocalizedTextComponent.h"

// A looked-up text on a plain interface label, in the language's plain font.
namespace Lexicana {

class LocalizedText : public LocalizedTextComponent<engine::ui::Text> {
public:
    bool textApply = true;
    bool fontApply = true;

protected:
    void SetText(engine::ui::Text* label, std::string value, bool fallbackText) override;
};

}  // namespace Lexicana
