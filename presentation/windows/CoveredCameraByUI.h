#pragma once

#include "engine/render/Camera.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

namespace TesseraFramework {

// Stops the farm camera drawing while a full-screen window covers it: the farm disappears
// once such a window has finished showing and comes back as the last one starts hiding.
class CoveredCameraByUI : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Camera> myCamera;
    int cameraDefaultCullingMask = 0;  // read from the camera when the component is created
    int cameraEmptyCullingMask = 0;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void HandleStartShowWindow() {}
    void HandleFinishShowWindow() { UpdateMask(); }
    void HandleStartHideWindow() { UpdateMask(); }
    void HandleFinishHideWindow() {}
    void UpdateMask();

    bool subscribed_ = false;
};

}  // namespace TesseraFramework
