/*
 * Shows a list of messages one at a time in a single label. Each show starts again from the first
 * message, each click moves on by one, and the click after the last hides the popup through the
 * menu controller.
 */
#include "presentation/windows/GenericMessagePopup.h"

#include "engine/base/Debug.h"
#include "presentation/localisation/Localization.h"
#include "presentation/windows/MenuController.h"

void GenericMessagePopup::Initialize() {
    MenuPopup::Initialize();
    // Once per popup even if initialised again: one page turn per show start.
    const auto handler = engine::Delegate<void()>::Bind<&GenericMessagePopup::HandleStartShowing>(this);
    OnStartShowingEvent -= handler;
    OnStartShowingEvent += handler;
}

void GenericMessagePopup::HandleStartShowing() {
    indexMessage = 0;
    ShowMessage();
}

void GenericMessagePopup::ShowMessage() {
    // Also covers an empty list, where even index 0 is out of range.
    if (indexMessage < 0 || indexMessage >= static_cast<int32_t>(messages.size())) {
        // A popup authored without messages shows its label as it is rather than failing.
        engine::Debug::LogWarning("GenericMessagePopup " + gameObject()->name() + " has no message " +
                                  std::to_string(indexMessage));
        return;
    }
    const std::string& entry = messages[static_cast<size_t>(indexMessage)];
    std::string text = Lexicana::Localization::KeyExist(entry) ? Lexicana::Localization::Get(entry) : entry;
    if (messageText) messageText->SetText(std::move(text));
}

void GenericMessagePopup::OnClick() {
    ++indexMessage;
    // With 3 messages, the first two clicks show indexes 1 and 2 and the third closes. With none,
    // the first click closes.
    if (indexMessage < static_cast<int32_t>(messages.size())) {
        ShowMessage();
    } else {
        Close();
    }
}

void GenericMessagePopup::Close() { TesseraFramework::MenuController::Instance()->HidePopup(this, -1); }
