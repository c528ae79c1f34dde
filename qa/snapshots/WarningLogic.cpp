/*
 * Runs a notice box with a message and up to two buttons. SetCallBacks clears both buttons'
 * listeners, so it must come before ShowWarning, which adds the closing listener. CloseWarning
 * hides the box and clears the listeners again, so callbacks have to be set for each showing.
 */
#include "qa/snapshots/WarningLogic.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace DuvorOvudoreva::Cheats {

namespace {

void Label(engine::ui::Button* button, const std::string& text) {
    if (button == nullptr) return;
    // Empty text hides the button; otherwise the caption goes to the text on its first child.
    button->gameObject()->SetActive(!text.empty());
    if (text.empty() || button->transform()->childCount() == 0) return;
    if (auto* label = button->transform()->GetChild(0)->gameObject()->GetComponent<engine::ui::Text>())
        label->SetText(text);
}

}  // namespace

void WarningLogic::SetTexts(const std::string& text, const std::string& option1, const std::string& option2) {
    if (message) message->SetText(text);
    Label(yes.get(), option1);
    Label(no.get(), option2);
}

std::string WarningLogic::YesLabel() const {
    // A hidden button reads as an empty label, even if its text object still holds an earlier
    // caption.
    if (!yes || !yes->gameObject()->activeSelf() || yes->transform()->childCount() == 0) return {};
    auto* label = yes->transform()->GetChild(0)->gameObject()->GetComponent<engine::ui::Text>();
    return label ? label->text() : std::string();
}

void WarningLogic::ShowWarning() {
    auto close = engine::Delegate<void()>::Bind<&WarningLogic::CloseWarning>(this);
    if (yes) yes->onClick.AddListener(close);
    if (no) no->onClick.AddListener(close);
    gameObject()->SetActive(true);
}

void WarningLogic::CloseWarning() {
    gameObject()->SetActive(false);
    // Keeps this notice's actions from running on the next one.
    if (yes) yes->onClick.RemoveAllListeners();
    if (no) no->onClick.RemoveAllListeners();
}

void WarningLogic::SetCallBacks(std::function<void()> yesAction, std::function<void()> noAction) {
    if (yes) yes->onClick.RemoveAllListeners();
    if (no) no->onClick.RemoveAllListeners();
    // An empty function is skipped, which leaves a button that only closes the box once
    // ShowWarning has run.
    if (yes && yesAction) yes->onClick.AddListener(engine::Delegate<void()>(std::move(yesAction)));
    if (no && noAction) no->onClick.AddListener(engine::Delegate<void()>(std::move(noAction)));
}

}  // namespace DuvorOvudoreva::Cheats
