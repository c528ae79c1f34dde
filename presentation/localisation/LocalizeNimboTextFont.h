#pragma once

#include <cstdint>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Text.h"

// Gives a label the selected language's rich-text font and material when enabled; the text is
// left alone, and later language changes are not followed.
namespace Lexicana {

class LocalizeNimboTextFont : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Text> text;
    int32_t MaterialId = 0;

    void SetFont();

protected:
    void OnEnable() override;
};

}  // namespace Lexicana
