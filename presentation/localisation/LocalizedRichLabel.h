#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "presentation/localisation/LocalizedTextComponent.h"

// A looked-up text on an interface rich-text label that can animate: each set effect flag (and
// each custom effect name) wraps the text in its tags, and the label then carries the text
// animation components. With textApply off the label's own text is the base; it is remembered
// untagged, so refreshes wrap it once and never nest the tags.
namespace Lexicana {

class LocalizedRichLabel : public LocalizedTextComponent<engine::ui::Text> {
public:
    int32_t MaterialId = -1;
    bool textApply = true;
    bool fontApply = true;
    bool pendulumBool = false;
    bool dangleBool = false;
    bool fadeBool = false;
    bool rainbowBool = false;
    bool rotationBool = false;
    bool bounceBool = false;
    bool slideBool = false;
    bool swingBool = false;
    bool waveBool = false;
    bool increaseBool = false;
    bool shakeBool = false;
    bool wiggleBool = false;
    std::vector<std::string> customTextEffects;

    bool EffectsOn() const;

protected:
    void SetText(engine::ui::Text* label, std::string value, bool fallbackText) override;

private:
    std::string baseText_;
    std::string lastShown_;
    bool hasBase_ = false;
};

}  // namespace Lexicana
