/*
 * Declares two components that lead to the same share sheet from different sides. ShareManager
 * holds one capture component for each kind of picture and tells it to start, while
 * SocialShareActions holds a finished request and can send it again. A capture component that is
 * not set makes its call do nothing.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "services/sharing/VKSTakeScreenshotAndShare.h"

// The hub's share component: the whole screen, one interface area, or a second camera's view.
class ShareManager : public engine::MonoBehaviour {
public:
    engine::Ref<VKSTakeScreenshotAndShare> rectTransform;
    engine::Ref<VKSTakeScreenshotAndShare> mainScreenshot;
    // Its mainCamera is switched off before the picture, and its own routine switches it on again
    // at the end.
    engine::Ref<VKSTakeScreenshotAndShare> secondCameraVKS;
    engine::Ref<engine::Camera> secondCamera;

    void TakeFullScreenshoot();
    void TakeRectTransformScreenshoot();
    void TakeSecondCameraScreenshoot();
    // Takes the text from mainScreenshot, or an empty one if that is not set. ID goes only into
    // the analytics event.
    void ShareMediaDefaultMessage(std::shared_ptr<engine::Texture2D> texture, int ID);
    void ShareMediaCustomMessage(const std::string& text, std::shared_ptr<engine::Texture2D> texture, int ID);
};

// The share buttons' helper of a scene: keeps the last request to share it again.
class SocialShareActions : public engine::MonoBehaviour {
public:
    // Hidden by VKSScreenCallBack, which shows DisableShareObjects at the same time.
    std::vector<engine::Ref<engine::GameObject>> ShareObjects;
    std::vector<engine::Ref<engine::GameObject>> DisableShareObjects;
    std::string captionHolder;
    std::string messageHolder;
    // A shared owner, so the picture is still there when ShareMedia repeats the request.
    std::shared_ptr<engine::Texture2D> textureHolder;
    bool vksShareArea = false;
    bool askingPermission = false;
    bool rewarded = true;

    static SocialShareActions* instance();

    void TryShareMedia(const std::string& caption, const std::string& message,
                       std::shared_ptr<engine::Texture2D> texture);
    void ShareMedia();
    void VKSScreenCallBack(std::shared_ptr<engine::Texture2D> texture);

protected:
    void Awake() override;
    void OnDestroy() override;
};
