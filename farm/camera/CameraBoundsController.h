#pragma once

#include <optional>

#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/input/DragCamera.h"
#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "farm/camera/CameraBounds2D.h"
#include "farm/camera/CameraPositions.h"
#include "presentation/windows/MenuWindow.h"

class MoveCameraController;
class DraggablesContainerUI;

// Keeps the main camera inside the rectangle of the place it is at, and switches the finger pan
// off while an object is dragged once the tutorial is over.
class CameraBoundsController : public engine::MonoBehaviour {
public:
    engine::Ref<CameraBounds2D> farmBounds;
    engine::Ref<CameraBounds2D> sellAreaBounds;
    engine::Ref<CameraBounds2D> currentBounds;
    engine::Vector2 maxXPositions{};
    engine::Vector2 maxYPositions{};
    engine::Ref<engine::Camera> currentCamera;
    engine::Ref<MoveCameraController> moveCameraController;
    engine::Ref<TesseraFramework::MenuWindow> inventoryUI;
    // The inventory's item grid, asked whether an item is being dragged out of it.
    engine::Ref<DraggablesContainerUI> inventoryItems;
    engine::Ref<engine::input::DragCamera> cameraDragController;
    bool canMoveRoom = true;
    bool isMovingCamera = false;
    float minZoom = 5.18f;
    float maxZoom = 9.18f;
    float cameraSizeSpeed = 0.5f;
    float dragSpeed = 2.0f;
    float timeMovingToCollectible = 1.0f;
    engine::Vector3 openedInventoryPosition{};
    engine::Vector3 closeInventoryPosition{};
    std::optional<engine::Vector2> oldTouchPositions[2];
    engine::Vector2 oldTouchVector{};
    float oldTouchDistance = 0.0f;
    bool isWindowOpen = false;
    engine::Ref<engine::GameObject> objectToReveal;
    engine::Vector3 dragOrigin{};

    void OnCameraPositionChange(CameraPositions place);
    void OnStartMovingObject();
    void OnStopMovingObject();
    void ClampPosition();

    // Pan and zoom of the controller's own; the scene binds them to input where it wants them.
    void CheckForMovingTiles();
    void ZoomCamera(float scale);
    void TapUpEvent();
    // Names the scene's buttons call by, registered at start-up (the game's module list).
    static void RegisterInvokables();
    void ResetMovement() { canMoveRoom = true; }
    void MoveCameraByTouch();
    void MoveCameraByClick();
    void OnCollectibleRevealed(engine::Vector3 position, bool atStart, engine::GameObject* object);
    void OnOpenInventory();
    void OnCloseInventory();

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void UseBounds(CameraBounds2D* bounds);
    void ListenToBuilder();
    bool PanAllowedByWindows() const;
    bool InventoryDraggingItem() const;
    engine::Routine MoveToCollectible(engine::Vector3 position);
    void OnMovingToCollectibleEnd();

    bool subscribed_ = false;
};

// Sets the main camera's size from the screen's aspect against a reference screen.
class MainCameraScaler : public engine::MonoBehaviour {
public:
    enum class ScaleType : int32_t { Width = 0, Height = 1, Middle = 2, AspectRatioDepending = 3 };

    static MainCameraScaler* Instance();

    bool IsEnabled = true;
    engine::Ref<engine::Camera> myCamera;
    int32_t targetWidth = 750;
    int32_t targetHeight = 1334;
    ScaleType type = ScaleType::Width;
    float normalAspect = 0.0f;
    float currentAspect = 0.0f;
    float currentOrthographicSize = 0.0f;
    bool viewOnUpdate = true;

    float OrthographicSize() const { return orthographicSize; }
    void OrthographicSize(float value) {
        orthographicSize = value;
        UpdateScale();
    }
    void UpdateScale();
    float ScaleWidth() const;
    float ScaleHeight() const;
    float ScaleMiddle() const;

protected:
    void Awake() override;
    void Start() override { UpdateScale(); }

private:
    float orthographicSize = 5.0f;
};

// Puts its object where a reference object of another camera's view appears on this camera.
class TranslateCameraPosition : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> fromTransformReference;
    engine::Ref<engine::Camera> fromCamera;
    engine::Ref<engine::Camera> toCamera;
    bool viewOnUpdate = true;

    void TranslatePosition();

protected:
    void Start() override { TranslatePosition(); }
};
