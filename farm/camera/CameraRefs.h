#pragma once

#include "core/util/Singleton.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Ref.h"

// Where the farm's code finds its cameras.

// The camera of the farm's screen-to-world conversions (drags and taps on the ground); the
// scene's main camera while none is set.
class CameraRef : public Singleton<CameraRef> {
public:
    engine::Ref<engine::Camera> _mainCamera;
    engine::Camera* MainCamera() const;
};

// The gameplay camera; taken from its own object on the first read when not set.
class MainCameraRef : public Singleton<MainCameraRef> {
public:
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Camera> canvasCamera;
    int32_t defaultGameplayLayermask = 0;
    int32_t buildingLayermask = 0;
    engine::Camera* MainCamera();
};

// The interface camera, on which the inventory's draggable items follow the finger.
class MenuCameraRef : public Singleton<MenuCameraRef> {
public:
    engine::Ref<engine::Camera> _menuCamera;
    engine::Camera* MenuCamera() const { return _menuCamera.get(); }
};
