/*
 * Declares prompts whose buttons run delegates handed in by the caller. The labels are exposed so
 * that the caller can fill in the texts, and each click goes through a handler that ignores an
 * empty delegate.
 */
#pragma once

#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "presentation/hub/NavigationItem.h"

namespace Corvane::CentrilizedManager {

// A prompt with one button. The popup never pops itself: the caller's callback decides.
class AlertPopup : public NavigationItem {
public:
    engine::Ref<engine::ui::Button> acceptButton;
    engine::Ref<engine::ui::Text> title_;
    engine::Ref<engine::ui::Text> message_;
    engine::Ref<engine::ui::Text> acceptTitle_;
    OpenCloseEvent onAcceptButton;

    // Null while the label is not assigned, so callers check before they write a text.
    engine::ui::Text* title() const { return title_.get(); }
    engine::ui::Text* message() const { return message_.get(); }
    engine::ui::Text* acceptTitle() const { return acceptTitle_.get(); }

    // Replaces the earlier callback. It is not cleared after a click, unlike the open and close
    // callbacks of the base, so it runs again on every further click.
    void SetOnAccept(OpenCloseEvent onAccept) { onAcceptButton = std::move(onAccept); }
    void OnAcceptButton();

protected:
    void Start() override;
};

// A prompt with accept and cancel.
class ConfirmationPopup : public AlertPopup {
public:
    engine::Ref<engine::ui::Button> cancelButton;
    engine::Ref<engine::ui::Text> cancelTitle_;
    OpenCloseEvent onCancelButton;

    engine::ui::Text* cancelTitle() const { return cancelTitle_.get(); }

    void SetOnCancel(OpenCloseEvent onCancel) { onCancelButton = std::move(onCancel); }
    void OnCancelButton();

protected:
    void Start() override;
};

}  // namespace Corvane::CentrilizedManager
