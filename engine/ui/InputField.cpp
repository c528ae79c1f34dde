/*
 * Holds the text of an entry field, filters what goes into it, and reports changes and the end of
 * an edit. Text set from code goes through Apply, while typed text goes through OnUpdateSelected
 * to Append; both use Filter, store the result, refresh the label and then raise onValueChanged.
 * The focus flag decides whether typing is taken and makes onEndEdit fire once for each edit,
 * however the edit ends.
 */
#include "engine/ui/InputField.h"

#include "engine/base/Text.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Letters beyond ASCII ("ñ", "é") count as letters for names.
bool IsLetter(char32_t c) { return IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7); }

}  // namespace

// Returns only the accepted part of the input; the current text just supplies the count, the last
// character and whether a dot exists. With limit 5, "abc" and input "defg" give "de".
std::string InputField::Filter(std::string_view current, std::string_view input) const {
    std::u32string have = engine::text::DecodeUtf8(current);
    std::string out;
    int32_t count = static_cast<int32_t>(have.size());
    bool hasDot = have.find(U'.') != std::u32string::npos;
    char32_t previous = have.empty() ? 0 : have.back();
    for (char32_t c : engine::text::DecodeUtf8(input)) {
        if (characterLimit_ > 0 && count >= characterLimit_) break;
        bool first = count == 0;
        bool ok = true;
        switch (contentType_) {
            case ContentType::IntegerNumber:
                // A minus sign is taken only as the very first character, so "-5-3" becomes "-53".
                ok = IsDigit(c) || (c == '-' && first);
                break;
            case ContentType::DecimalNumber:
                // Only one dot may stand in the whole text: "1.2.3" becomes "1.23".
                ok = IsDigit(c) || (c == '-' && first) || (c == '.' && !hasDot);
                break;
            case ContentType::Pin:
                ok = IsDigit(c);
                break;
            case ContentType::Alphanumeric:
                ok = IsDigit(c) || IsAsciiLetter(c);
                break;
            case ContentType::Name:
                // "ann  o'neil" with two spaces becomes "Ann O'neil": the second space is dropped,
                // and an apostrophe does not start a new word.
                ok = IsLetter(c) || (c == ' ' && !first && previous != ' ') || (c == '\'' && !first);
                // Each word starts with a capital, as names are written.
                if (ok && IsLetter(c) && (first || previous == ' ')) c = engine::text::ToUpperInvariant(c);
                break;
            case ContentType::EmailAddress:
                ok = IsDigit(c) || IsAsciiLetter(c) ||
                     std::u32string_view(U"@.-_+!#$%&'*/=?^`{|}~").find(c) != std::u32string_view::npos;
                break;
            default:
                ok = c != '\n' || lineType_ != LineType::SingleLine;
                break;
        }
        // A dropped character leaves the count and the previous character as they were, so it uses
        // up none of the limit.
        if (!ok) continue;
        if (c == '.') hasDot = true;
        out += engine::text::EncodeUtf8(c);
        previous = c;
        ++count;
    }
    return out;
}

// Filters the whole value as if typed into an empty field. The label is refreshed even when the
// text stays the same, but the event needs a real change, so a listener that sets the same text
// again does not loop.
void InputField::Apply(std::string value, bool notify) {
    std::string filtered = Filter("", value);
    if (filtered == text_) {
        UpdateLabel();
        return;
    }
    text_ = std::move(filtered);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view value) { Apply(std::string(value), true); }
void InputField::SetTextWithoutNotify(std::string_view value) { Apply(std::string(value), false); }

void InputField::SetContentType(ContentType t) {
    contentType_ = t;
    // The text already held must meet the new rules: "a1b2" switched to IntegerNumber becomes "12"
    // and raises onValueChanged.
    Apply(text_, true);
}

void InputField::SetCharacterLimit(int limit) {
    // A negative limit is stored as 0, which means no limit.
    characterLimit_ = limit < 0 ? 0 : limit;
    Apply(text_, true);
}

void InputField::SetTextComponent(Text* t) {
    textComponent_ = t;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (textComponent_) {
        if (contentType_ == ContentType::Password || contentType_ == ContentType::Pin) {
            // One star per character, not per byte, so "é" shows a single star.
            textComponent_->SetText(std::string(static_cast<size_t>(engine::text::Length(text_)), '*'));
        } else {
            textComponent_->SetText(text_);
        }
    }
    // The placeholder shows only while the text is empty, even when the field has focus.
    if (placeholder_) placeholder_->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable() || readOnly_) return;
    focused_ = true;
    // Selection is asked for only when this object does not hold it already.
    if (EventSystem* es = EventSystem::current();
        es != nullptr && es->currentSelectedGameObject() != gameObject())
        es->SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener or a later deselect that comes back here does not
    // raise onEndEdit again.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
    DeactivateInputField();
    Selectable::OnDeselect(e);
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnSubmit(BaseEventData&) {
    // A submit on an unfocused field starts the edit; the next one ends it, with onSubmit before
    // onEndEdit.
    if (!focused_) {
        ActivateInputField();
        return;
    }
    onSubmit.Invoke(text_);
    DeactivateInputField();
}

// Edits a local copy and stores it at the end, so one batch raises onValueChanged at most once.
// Typing "ab", a backspace and "c" into an empty field reports just "ac".
void InputField::Append(std::string_view typed) {
    std::string next = text_;
    std::string pending;
    // Filters the waiting characters against the text built so far; it must run before an erase or
    // a line end so that those see everything typed earlier.
    auto flush = [&] {
        next += Filter(next, pending);
        pending.clear();
    };
    // Bytes can be compared singly because in UTF-8 these control characters never occur inside a
    // longer character.
    for (char c : typed) {
        if (c == '\b') {
            flush();
            // Decoded so that a backspace removes a whole character and not just its last byte.
            std::u32string cps = engine::text::DecodeUtf8(next);
            if (!cps.empty()) {
                cps.pop_back();
                next.clear();
                for (char32_t cp : cps) next += engine::text::EncodeUtf8(cp);
            }
        } else if ((c == '\n' || c == '\r') && lineType_ != LineType::MultiLineNewline) {
            flush();
            // The text is stored and reported first, so onSubmit listeners read the final value.
            if (next != text_) {
                text_ = next;
                UpdateLabel();
                onValueChanged.Invoke(text_);
            }
            onSubmit.Invoke(text_);
            // Focus ends before the selection is cleared, so the deselect that follows finds no
            // edit to end. The selection is left alone if a listener has moved it elsewhere.
            DeactivateInputField();
            if (EventSystem* es = EventSystem::current();
                es != nullptr && es->currentSelectedGameObject() == gameObject())
                es->SetSelectedGameObject(nullptr);
            // Whatever was typed after the line end in the same batch is dropped.
            return;
        } else {
            // A carriage return gets this far only in MultiLineNewline and is kept as a newline.
            pending += c == '\r' ? '\n' : c;
        }
    }
    flush();
    if (next != text_) {
        text_ = std::move(next);
        UpdateLabel();
        onValueChanged.Invoke(text_);
    }
}

void InputField::OnUpdateSelected(BaseEventData&) {
    if (!focused_ || readOnly_ || !IsInteractable()) return;
    const std::string& typed = input::Input::inputString();
    if (!typed.empty()) Append(typed);
}

}  // namespace engine::ui
