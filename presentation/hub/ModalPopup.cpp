#include "presentation/hub/ModalPopup.h"

#include "engine/base/Debug.h"
#include "presentation/audio/ToolAudioManager.h"
#include "presentation/hub/Nimbo.h"

namespace Corvane::CentrilizedManager {

namespace {

// The facade of the scene's hub; a popup shown where there is no hub or no facade stays silent.
void PlayFromEffects(const std::string& clipName) {
    if (clipName.empty() || Nimbo::Instance() == nullptr) return;
    if (ToolAudioManager* audio = Nimbo::AudioManager())
        audio->PlaySoundFromCollection(ACollectionType::SFX, clipName);
}

}  // namespace

engine::ui::Text* ModalPopup::title() const {
    if (!title_) engine::Debug::LogWarning("Title text not set, but its trying to access it!", this);
    return title_.get();
}

engine::ui::Text* ModalPopup::message() const {
    if (!message_) engine::Debug::LogWarning("Message text not set, but its trying to access it!", this);
    return message_.get();
}

void ModalPopup::OnEnable() {
    NavigationItem::OnEnable();
    PlayFromEffects(openSFX);
}

void ModalPopup::OnDisable() {
    NavigationItem::OnDisable();
    PlayFromEffects(closeSFX);
}

void ModalPopup::Start() {
    // A member pointer to a virtual operation dispatches virtually, so a subclass's own accept handling runs.
    if (acceptButton)
        acceptButton->onClick.AddListener(engine::Delegate<void()>::Bind<&ModalPopup::OnAcceptButton>(this));
    NavigationItem::Start();
}

void ModalPopup::OnAcceptButton() {
    if (onAcceptButton) onAcceptButton();
}

void ModalWithClosePopup::Start() {
    if (closeButton)
        closeButton->onClick.AddListener(
            engine::Delegate<void()>::Bind<&ModalWithClosePopup::OnCloseButton>(this));
    ModalPopup::Start();
}

void ModalWithClosePopup::OnCloseButton() {
    if (onCloseButton) onCloseButton();
}

}  // namespace Corvane::CentrilizedManager
