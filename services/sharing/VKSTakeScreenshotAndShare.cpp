/*
 * Leads a picture from the request to the share sheet in two ways. For the screen or an area,
 * HidePieces comes first, ScreenTaker hands the texture to ImageTaken, and ImageTakenCo flashes,
 * restores the pieces and shares. For the second camera, the view is drawn into renderTexture,
 * which SecondCameraTakenCo reads, shares and releases. Both ways take their text from
 * ShareMessage, so Awake and Start must have filled the lines by then.
 */
#include "services/sharing/VKSTakeScreenshotAndShare.h"

#include "engine/base/Debug.h"
#include "engine/base/Random.h"
#include "engine/services/ScreenCapture.h"
#include "presentation/localisation/Localization.h"
#include "qa/keys/KeysFile.h"
#include "services/sharing/FlashEffect.h"
#include "services/sharing/ScreenTaker.h"
#include "services/sharing/SocialShareState.h"

// Overwrites any text set on the component beforehand.
void VKSTakeScreenshotAndShare::Awake() { toShare = DuvorOvudoreva::KeysFile::DefaultShareText(); }

void VKSTakeScreenshotAndShare::Start() {
    // The keys count from 1: index 0 reads Share_Screen_1 and index 4 reads Share_Screen_5.
    for (size_t i = 0; i < messagesScreen.size(); ++i)
        messagesScreen[i] = Lexicana::Localization::Get("Share_Screen_" + std::to_string(i + 1));
    for (size_t i = 0; i < messagesDiary.size(); ++i)
        messagesDiary[i] = Lexicana::Localization::Get("Share_Diary_" + std::to_string(i + 1));
    // A camera set on the component wins over the scene's main camera.
    if (!mainCamera) mainCamera = engine::Camera::main();
}

std::string VKSTakeScreenshotAndShare::ShareMessage() const {
    // Draws an index into the five screen lines: a pick of 2 gives the text of Share_Screen_3, a
    // blank and toShare. The diary lines take no part.
    const int pick = engine::Random::Range(0, static_cast<int>(messagesScreen.size()));
    return messagesScreen[static_cast<size_t>(pick)] + " " + toShare;
}

void VKSTakeScreenshotAndShare::HidePieces() {
    for (auto& go : goToHide)
        if (go) go->SetActive(false);
    for (auto& go : goToShow)
        if (go) go->SetActive(true);
    // The groups become invisible and stop responding, but their objects stay active, unlike those
    // in goToHide.
    for (auto& group : canvasToHide) {
        if (!group) continue;
        group->SetAlpha(0.0f);
        group->SetInteractable(false);
    }
}

// Sets fixed states, not remembered ones: an object in goToHide ends active and a group ends at
// alpha 1, whatever they were before HidePieces. List only pieces whose normal state is that one.
void VKSTakeScreenshotAndShare::RestorePieces() {
    for (auto& go : goToHide)
        if (go) go->SetActive(true);
    for (auto& go : goToShow)
        if (go) go->SetActive(false);
    for (auto& group : canvasToHide) {
        if (!group) continue;
        group->SetAlpha(1.0f);
        group->SetInteractable(true);
    }
}

void VKSTakeScreenshotAndShare::TakeScreenshot() {
    const std::string self = gameObject()->name();
    engine::Debug::Log(self + "-TakeScreenshot A");
    ScreenTaker* taker = ScreenTaker::instance();
    // Must come before HidePieces: the pieces are put back in ImageTakenCo, which is reached only
    // through the taker's callback.
    if (taker == nullptr) {
        engine::Debug::LogError(self + ": no screen taker in the scene");
        return;
    }
    HidePieces();
    engine::Debug::Log(self + "-TakeScreenshot E");
    taker->CaptureScreen(
        [this](std::shared_ptr<engine::Texture2D> texture) { ImageTaken(std::move(texture)); },
        TextureFormat::RGB24);
}

void VKSTakeScreenshotAndShare::TakeRectScreenshot() {
    ScreenTaker* taker = ScreenTaker::instance();
    // The same order as in TakeScreenshot: nothing is hidden until there is both a taker and an
    // area.
    if (taker == nullptr || !screeenShotArea) {
        engine::Debug::LogError(gameObject()->name() + ": no screen taker or area to capture");
        return;
    }
    HidePieces();
    taker->CaptureRect(
        screeenShotArea.get(),
        [this](std::shared_ptr<engine::Texture2D> texture) { ImageTaken(std::move(texture)); },
        TextureFormat::RGB24, mainCamera.get());
}

void VKSTakeScreenshotAndShare::ImageTaken(std::shared_ptr<engine::Texture2D> texture) {
    engine::Debug::Log(gameObject()->name() + "-ImageTaken");
    // The capture's callback runs inside the taker's routine; the share runs in ours.
    StartRoutine(ImageTakenCo(std::move(texture)));
}

engine::Routine VKSTakeScreenshotAndShare::ImageTakenCo(std::shared_ptr<engine::Texture2D> texture) {
    engine::Debug::Log(gameObject()->name() + "-ImageTakenCo A");
    // Without a flash effect the routine goes straight on. With one, the pieces stay hidden until
    // the flash has ended.
    if (FlashEffect* flash = FlashEffect::instance()) co_await flash->MakeFlashCo();
    engine::Debug::Log(gameObject()->name() + "-ImageTakenCo B");
    RestorePieces();
    SocialShareState::ShareMedia(ShareMessage(), std::move(texture), toDisableAtEnd.get(), {});
}

void VKSTakeScreenshotAndShare::TakeSecondCameraScreenShot() {
    engine::Debug::Log(gameObject()->name() + "-TakeSecondCameraScreenShot");
    engine::Camera* camera = screenshotCamera.get();
    if (camera == nullptr) return;
    // Read once and passed on to the routine, so the render texture and the rectangle read from it
    // have the same size.
    const int width = camera->pixelWidth();
    const int height = camera->pixelHeight();
    camera->gameObject()->SetActive(true);
    renderTexture = std::make_shared<engine::RenderTexture>(width, height, 100);
    camera->SetTargetTexture(renderTexture);
    // As the scene was made: the camera's orthographic size is set to its pixel height.
    camera->SetOrthographicSize(static_cast<float>(height));
    StartRoutine(SecondCameraTakenCo(width, height));
}

engine::Routine VKSTakeScreenshotAndShare::SecondCameraTakenCo(int width, int height) {
    const std::string self = gameObject()->name();
    engine::Debug::Log(self + "-SecondCameraTakenCo A");
    if (FlashEffect* flash = FlashEffect::instance()) co_await flash->MakeFlashCo();
    // The camera's drawing for this frame is finished only here; pixels read earlier could lack
    // the scene.
    co_await engine::WaitForEndOfFrame{};
    engine::Debug::Log(self + "-SecondCameraTakenCo B");
    std::shared_ptr<engine::Texture2D> texture =
        engine::services::ScreenCapture::ReadPixels({0, 0, width, height}, renderTexture.get());
    engine::Debug::Log(self + "-SecondCameraTakenCo C");
    engine::Debug::Log(self + "-SecondCameraTakenCo D");
    SocialShareState::ShareMedia(ShareMessage(), std::move(texture), nullptr, {});
    engine::Debug::Log(self + "-SecondCameraTakenCo E");
    // The camera lets go of its target before the texture is released, so it is not left drawing
    // into it. The picture being shared is a texture of its own and is not touched by this.
    if (engine::Camera* camera = screenshotCamera.get()) {
        camera->SetTargetTexture(nullptr);
        camera->SetEnabled(false);
    }
    if (renderTexture) renderTexture->Release();
    renderTexture.reset();
    // The counterpart of ShareManager::TakeSecondCameraScreenshoot, which switches this camera off
    // before the picture.
    if (engine::Camera* main = mainCamera.get()) main->SetEnabled(true);
}
