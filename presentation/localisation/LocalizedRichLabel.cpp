/*
 * Builds the shown text in SetText: it picks a base text, wraps it in the tags of the effects that
 * are on, and adds or removes the animation components to match. After that it settles the
 * material slot, applies the font and writes the label. State kept between calls lets a repeated
 * call start again from the untagged text and reuse the slot already found.
 */
#include "presentation/localisation/LocalizedRichLabel.h"

#include <array>
#include <utility>

#include "engine/base/Text.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "presentation/localisation/TextEffectComponents.h"

namespace Lexicana {

bool LocalizedRichLabel::EffectsOn() const {
    return pendulumBool || dangleBool || fadeBool || rainbowBool || rotationBool || bounceBool || slideBool ||
           swingBool || waveBool || increaseBool || shakeBool || wiggleBool || !customTextEffects.empty();
}

void LocalizedRichLabel::SetText(engine::ui::Text* label, std::string value, bool fallbackText) {
    if (label == nullptr) return;
    std::string s = std::move(value);
    const bool effects = EffectsOn();
    if (effects) {
        // With textApply off the looked-up value is dropped and the label's own text is wrapped
        // instead.
        if (!textApply) {
            // The label's text as authored, before any tags of ours: re-read only when someone
            // else has changed it since we last wrote it.
            if (!hasBase_ || label->text() != lastShown_) {
                baseText_ = label->text();
                hasBase_ = true;
            }
            s = baseText_;
        }
        const std::array<std::pair<bool, const char*>, 12> tags{{
            {pendulumBool, "pend"},
            {dangleBool, "dangle"},
            {fadeBool, "fade"},
            {rainbowBool, "rainb"},
            {rotationBool, "rot"},
            {bounceBool, "bounce"},
            {slideBool, "slide"},
            {swingBool, "swing"},
            {waveBool, "wave"},
            {increaseBool, "incr"},
            {shakeBool, "shake"},
            {wiggleBool, "wiggle"},
        }};
        // Each later effect wraps the earlier ones: "Hi" with fadeBool and waveBool set becomes
        // "<wave><fade>Hi</fade></wave>", and custom effects go outside these.
        for (const auto& [on, tag] : tags)
            if (on) s = std::string("<") + tag + ">" + s + "</" + tag + ">";
        for (const auto& name : customTextEffects) s = "<" + name + ">" + s + "</" + name + ">";
        if (!gameObject()->GetComponent<TextEffectAnimator>())
            gameObject()->AddComponent<TextEffectAnimator>();
        if (!gameObject()->GetComponent<TextEffectPlayer>()) gameObject()->AddComponent<TextEffectPlayer>();
    } else {
        // With no effect on, both components are removed, so an object that was animated before
        // stops being so.
        if (auto* animator = gameObject()->GetComponent<TextEffectAnimator>())
            engine::Object::DestroyImmediate(animator);
        if (auto* player = gameObject()->GetComponent<TextEffectPlayer>())
            engine::Object::DestroyImmediate(player);
    }

    const Localization* settings = Localization::Instance();
    // A MaterialId of -1 means the slot is not known yet. While there is no Localization instance
    // it stays -1, so a later call tries again.
    if (fontApply && MaterialId == -1 && settings != nullptr) {
        // The slot is found once, by the second word of the authored material's name
        // ("DejaVuSans Outline" -> "Outline"); a name of one word keeps slot 0.
        MaterialId = 0;
        // The name has to be read before ApplyRichFont below, which may replace the authored
        // material.
        if (const auto& material = label->material(); material && settings->FallbackFontMaterial) {
            const auto words = engine::text::Split(material->name, ' ');
            if (words.size() > 1) MaterialId = settings->FallbackFontMaterial->GetMaterialIndex(words[1]);
        }
    }
    if (fontApply) ApplyRichFont(label, MaterialId, fallbackText);
    if (textApply || effects) {
        label->SetText(s);
        // If the label still holds this text at the next call, baseText_ is kept; reading the
        // label then would take the tags in as part of the base.
        lastShown_ = s;
    }
}

}  // namespace Lexicana
