#pragma once

#include <functional>

#include "engine/base/Event.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/tween/Tween.h"
#include "farm/camera/CameraPositions.h"
#include "presentation/windows/ScreenEffectsManager.h"

// Moves the main camera: the jump between the farm and the sale area behind the overlay, glides,
// and bringing an object into view when a window opens over it.
class MoveCameraController : public engine::MonoBehaviour {
public:
    using Callback = std::function<void()>;

    static MoveCameraController* instance() { return instance_.get(); }

    engine::Vector3 farmCameraPosition{};
    float farmCameraSize = 5.0f;
    engine::Vector3 sellAreaCameraPosition{};
    float sellAreaCameraSize = 5.0f;
    float timeFading = 2.0f;
    engine::Ref<engine::Camera> myCamera;
    engine::Event<void(CameraPositions)> CameraPositionChange;
    engine::Ref<ScreenEffectsManager> screenEffectManager;

    CameraPositions CurrentPosition() const { return currentPosition; }
    bool IsCameraMoving() const { return isCameraMoving; }

    void MoveCameraToSellArea();
    void MoveCameraToFarmArea();
    void MoveCamerabyPosition(engine::Vector2 position, float timeOrSpeed, bool moveBySpeed = false,
                              float delay = 0.0f, Callback callback = {});
    void FocusIfNotVisible(engine::Vector3 target, float up, float right, float down, float left,
                           bool centreX, bool centreY);
    void FocusIfNotVisible(engine::Vector3 target, float width, float height, bool centreX, bool centreY);

    float GetViewportHorizontalUnitByWorldUnit();
    float GetViewportVerticalUnitByWorldUnit();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Jump(CameraPositions place, engine::Vector3 position, float size);
    void MeasureViewportUnits();
    engine::Camera* Camera() const;

    static inline engine::Ref<MoveCameraController> instance_;
    CameraPositions currentPosition = CameraPositions::Farm;
    bool isCameraMoving = false;
    float viewportHorizontalUnitsByWorldUnit = 0.0f;
    float viewportVerticalUnitsByWorldUnit = 0.0f;
    bool calculatedViewportUnitByWorldUnit = false;
    // The camera shape the measures were taken with; a change of either takes them again.
    float measuredSize_ = 0.0f;
    float measuredAspect_ = 0.0f;
    engine::tween::Tween glide_;
};

// The buttons that send the camera to the other place.
class MoveCameraButton : public engine::MonoBehaviour {
public:
    void ChangeToSellArea();
    void ChangeToFarmArea();
};
