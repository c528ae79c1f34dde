/*
 * Connects the buttons of a prompt to callbacks stored on it. Start adds the listeners once, and a
 * click runs whichever callback is stored at that moment, so a callback may be set or replaced
 * after Start.
 */
#include "presentation/hub/AlertPopup.h"

#include "engine/base/Debug.h"
#include "engine/base/TypeName.h"
#include "engine/runtime/GameObject.h"

namespace Corvane::CentrilizedManager {

void AlertPopup::Start() {
    NavigationItem::Start();
    if (!acceptButton) {
        engine::Debug::LogWarning("No Accept button attached to " + gameObject()->name() + " (" +
                                      engine::QualifiedTypeName(typeid(*this)) + ")",
                                  this);
        return;
    }
    acceptButton->onClick.AddListener(engine::Delegate<void()>::Bind<&AlertPopup::OnAcceptButton>(this));
}

void AlertPopup::OnAcceptButton() {
    if (onAcceptButton) onAcceptButton();
}

void ConfirmationPopup::Start() {
    // The early return for a missing accept button leaves only the base Start, so the cancel
    // button is still connected.
    AlertPopup::Start();
    if (cancelButton)
        cancelButton->onClick.AddListener(
            engine::Delegate<void()>::Bind<&ConfirmationPopup::OnCancelButton>(this));
}

void ConfirmationPopup::OnCancelButton() {
    if (onCancelButton) onCancelButton();
}

}  // namespace Corvane::CentrilizedManager
