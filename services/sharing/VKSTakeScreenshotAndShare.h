#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

// Takes one kind of picture for sharing: hides and shows the set interface pieces, captures,
// flashes, puts the pieces back and hands the picture with a share line to the sheet.
class VKSTakeScreenshotAndShare : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> goToHide;
    std::vector<engine::Ref<engine::GameObject>> goToShow;
    std::vector<engine::Ref<engine::ui::CanvasGroup>> canvasToHide;
    engine::Ref<engine::ui::RectTransform> screeenShotArea;
    std::string toShare;
    std::array<std::string, 5> messagesScreen;
    std::array<std::string, 3> messagesDiary;
    engine::Ref<engine::ui::CanvasGroup> toDisableAtEnd;
    engine::Ref<engine::Camera> screenshotCamera;
    engine::Ref<engine::Camera> mainCamera;
    std::shared_ptr<engine::RenderTexture> renderTexture;

    void TakeScreenshot();
    void TakeRectScreenshot();
    void TakeSecondCameraScreenShot();
    void ImageTaken(std::shared_ptr<engine::Texture2D> texture);

    // One of the screen lines at random, a blank, and the project's share text.
    std::string ShareMessage() const;

protected:
    void Awake() override;
    void Start() override;

private:
    void HidePieces();
    void RestorePieces();
    engine::Routine ImageTakenCo(std::shared_ptr<engine::Texture2D> texture);
    engine::Routine SecondCameraTakenCo(int width, int height);
};
