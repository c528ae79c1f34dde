/*
 * Starts the hub's three kinds of picture and passes finished ones on to SocialShareState.
 * ShareManager only forwards a capture to the component set for it; hiding pieces, choosing the
 * text and sharing happen there. SocialShareActions is reached through one shared reference, which
 * Awake fills and OnDestroy empties, and it keeps the last request so that it can be sent again.
 */
#include "services/sharing/ShareManager.h"

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "services/analytics/FirebaseManager.h"
#include "services/sharing/SocialShareState.h"

namespace {

engine::Ref<SocialShareActions>& SharedActions() {
    static engine::Ref<SocialShareActions> instance;
    return instance;
}

// Empties the shared reference when the statics are reset, so instance() does not answer with an
// object of the run before.
const engine::AutoReset kReset{engine::QualifiedTypeName<SocialShareActions>(),
                               [] { SharedActions().reset(); }};

}  // namespace

void ShareManager::TakeFullScreenshoot() {
    if (mainScreenshot) mainScreenshot->TakeScreenshot();
}

void ShareManager::TakeRectTransformScreenshoot() {
    if (rectTransform) rectTransform->TakeRectScreenshot();
}

void ShareManager::TakeSecondCameraScreenshoot() {
    // Checked before either camera is switched: the main camera is turned on again by this
    // component's routine, so without it the camera has to stay on.
    if (!secondCameraVKS) return;
    if (secondCamera) secondCamera->SetEnabled(true);
    if (engine::Camera* main = secondCameraVKS->mainCamera.get()) main->SetEnabled(false);
    secondCameraVKS->TakeSecondCameraScreenShot();
}

void ShareManager::ShareMediaDefaultMessage(std::shared_ptr<engine::Texture2D> texture, int ID) {
    ShareMediaCustomMessage(mainScreenshot ? mainScreenshot->toShare : std::string(), std::move(texture), ID);
}

void ShareManager::ShareMediaCustomMessage(const std::string& text,
                                           std::shared_ptr<engine::Texture2D> texture, int ID) {
    engine::Debug::Log(gameObject()->name() + "-ShareMedia");
    SocialShareState::ShareMedia(text, std::move(texture), nullptr, {});
    // Sent as soon as ShareMedia returns, so the event marks the request and not the player's
    // answer in the sheet.
    FirebaseManager::SendEvents("ShareIntent",
                                {FirebaseManager::Parameter("UIToShare", static_cast<int32_t>(ID))});
}

SocialShareActions* SocialShareActions::instance() { return SharedActions().get(); }

void SocialShareActions::Awake() {
    // The first component to wake stays the shared one. A second leaves it in place, and its
    // OnDestroy does not clear it either.
    if (!SharedActions()) SharedActions() = this;
}

void SocialShareActions::OnDestroy() {
    if (SharedActions().get() == this) SharedActions().reset();
}

void SocialShareActions::TryShareMedia(const std::string& caption, const std::string& message,
                                       std::shared_ptr<engine::Texture2D> texture) {
    engine::Debug::Log("TryShareMedia");
    captionHolder = caption;
    // Only the message and the picture go to the sheet; the caption is just kept.
    messageHolder = message;
    textureHolder = std::move(texture);
    SocialShareState::ShareMedia(messageHolder, textureHolder, nullptr, {});
}

void SocialShareActions::ShareMedia() {
    SocialShareState::ShareMedia(messageHolder, textureHolder, nullptr, {});
}

void SocialShareActions::VKSScreenCallBack(std::shared_ptr<engine::Texture2D>) {
    for (auto& go : DisableShareObjects)
        if (go) go->SetActive(true);
    for (auto& go : ShareObjects)
        if (go) go->SetActive(false);
}
