#pragma once

#include <string>
#include <utility>

#include "engine/render/RenderBackend.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Text.h"
#include "presentation/localisation/ILocalize.h"
#include "presentation/localisation/LanguageDirection.h"
#include "presentation/localisation/Localization.h"
#include "presentation/localisation/LocalizationValue.h"

// The base of the components that show a looked-up text on a label: they subscribe to the
// language change when enabled, and on every change look their key up (formatted with their
// parameters when they have any), hand the text to the concrete label, and mirror the label's
// horizontal alignment for right-to-left languages unless told to keep it.
namespace Lexicana {

// A label aligned left (or right) within its row.
inline bool IsAlignmentLeft(engine::TextAnchor a) {
    return a == engine::TextAnchor::UpperLeft || a == engine::TextAnchor::MiddleLeft ||
           a == engine::TextAnchor::LowerLeft;
}
inline bool IsAlignmentRight(engine::TextAnchor a) {
    return a == engine::TextAnchor::UpperRight || a == engine::TextAnchor::MiddleRight ||
           a == engine::TextAnchor::LowerRight;
}
// Whether the alignment reads against the language's direction.
inline bool IsOppositeDirection(engine::TextAnchor a, LanguageDirection direction) {
    return direction == LanguageDirection::RightToLeft ? IsAlignmentLeft(a) : IsAlignmentRight(a);
}
// Left and right swapped within the same row; everything else kept.
inline engine::TextAnchor MirrorAlignment(engine::TextAnchor a) {
    using A = engine::TextAnchor;
    switch (a) {
        case A::UpperLeft:
            return A::UpperRight;
        case A::UpperRight:
            return A::UpperLeft;
        case A::MiddleLeft:
            return A::MiddleRight;
        case A::MiddleRight:
            return A::MiddleLeft;
        case A::LowerLeft:
            return A::LowerRight;
        case A::LowerRight:
            return A::LowerLeft;
        default:
            return a;
    }
}

template <class T>
class LocalizedTextComponent : public engine::MonoBehaviour, public ILocalize {
public:
    engine::Ref<T> text;
    bool maintainTextAlignment = false;
    std::string key;
    LocalizationValues parameters;

    bool MaintainTextAlignment() const { return maintainTextAlignment; }
    void SetMaintainTextAlignment(bool value) { maintainTextAlignment = value; }
    const std::string& Key() const { return key; }
    void SetKey(std::string value) {
        key = std::move(value);
        keyHint_ = {};
    }
    const LocalizationValues& Parameters() const { return parameters; }

    void OnLocalize() override {
        bool fallbackText = false;
        std::string value = parameters.empty() ? Localization::Get(key, keyHint_, fallbackText, false, {})
                                               : Localization::GetFormat(key, fallbackText, parameters);
        SetText(text.get(), std::move(value), fallbackText);
        if (T* label = text.get(); label != nullptr && !maintainTextAlignment) {
            if (const Localization* settings = Localization::Instance())
                UpdateAlignment(label, settings->SelectedLanguageDirection());
        }
    }

    void ClearParameters() { parameters.clear(); }
    void AddParameter(LocalizationValue value) {
        parameters.push_back(std::move(value));
        OnLocalize();
    }

    // As the editor's reset does: the label on the same object.
    void Reset() { text = GetComponent<T>(); }

protected:
    void OnEnable() override {
        if (!text) Reset();
        if (Localization* settings = Localization::Instance()) settings->AddOnLocalizeEvent(this);
    }

    virtual void SetText(T* label, std::string value, bool fallbackText) = 0;
    virtual void UpdateAlignment(T* label, LanguageDirection direction) {
        if (IsOppositeDirection(label->alignment(), direction))
            label->SetAlignment(MirrorAlignment(label->alignment()));
    }

    // The selected (or fallback) language's rich-text font and the material of the slot.
    static void ApplyRichFont(T* label, int32_t materialId, bool fallbackText) {
        const Localization* settings = Localization::Instance();
        if (label == nullptr || settings == nullptr) return;
        const auto& font = fallbackText ? settings->FallbackTMPFont.shared() : settings->CurrentTMPFont;
        const FontMaterialPack* pack =
            fallbackText ? settings->FallbackFontMaterial.get() : settings->CurrentFontMaterial.get();
        // Mostly the label has them already: a language change of hundreds of labels should not
        // pay a shared hold for each.
        if (label->font() != font) label->SetFont(font);
        if (pack != nullptr) {
            if (const auto& material = pack->GetMaterial(materialId); label->material() != material)
                label->SetMaterial(material);
        }
    }

private:
    // Where the key was found the last time, so a language change does not look it up anew.
    IndexObject::KeyHint keyHint_;
};

}  // namespace Lexicana
