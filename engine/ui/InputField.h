#pragma once

#include <string>

#include "engine/runtime/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

// A one-line (or multi-line) text entry. A click focuses it; while focused it takes the frame's
// typed text (engine::input::Input::inputString: "\b" erases the last character, "\n" ends a
// single-line edit with onSubmit and onEndEdit). Characters the content type does not allow,
// and characters past the limit (counted in characters, not bytes), are dropped. Losing focus
// ends the edit (onEndEdit). Setting `text` from code applies the same rules and raises
// onValueChanged when the text changes.
namespace engine::ui {

class Graphic;
class Text;

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public IUpdateSelectedHandler,
                   public ISubmitHandler {
public:
    enum class ContentType {
        Standard,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin,
        Custom
    };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    UIEvent<void(const std::string&)> onValueChanged;
    UIEvent<void(const std::string&)> onEndEdit;
    UIEvent<void(const std::string&)> onSubmit;

    const std::string& text() const { return text_; }
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);

    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType t);
    LineType lineType() const { return lineType_; }
    void SetLineType(LineType t) { lineType_ = t; }
    // 0 for no limit.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    bool readOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }

    Text* textComponent() const { return textComponent_.get(); }
    void SetTextComponent(Text* t);
    Graphic* placeholder() const { return placeholder_.get(); }
    void SetPlaceholder(Graphic* g);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    // Keeps the characters of `input` that the content type allows, within the limit.
    std::string Filter(std::string_view current, std::string_view input) const;

protected:
    void OnDisable() override;

private:
    void Apply(std::string value, bool notify);
    void UpdateLabel();
    void Append(std::string_view typed);

    std::string text_;
    ContentType contentType_ = ContentType::Standard;
    LineType lineType_ = LineType::SingleLine;
    int characterLimit_ = 0;
    bool readOnly_ = false;
    bool focused_ = false;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
};

}  // namespace engine::ui
