/*
 * Holds the camera inside the bounds of its current place and offers pan, pinch zoom and a move to
 * a revealed collectible. A place change picks the bounds, which turn the camera's size into
 * position limits, and LateUpdate clamps the camera to them. Two flags, canMoveRoom and
 * isMovingCamera, decide whether panning and clamping run, so code that clears the first must see
 * that it is set again. Two smaller components follow: one derives the camera's size from the
 * screen's aspect, the other carries a position from one camera's view into another's.
 */
#include "farm/camera/CameraBoundsController.h"

#include <algorithm>

#include "core/util/TutorialState.h"
#include "engine/base/Mathf.h"
#include "engine/base/ResetRegistry.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/input/Selectable.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenShortcuts.h"
#include "farm/camera/MoveCameraController.h"
#include "farm/tilemap/DraggablesContainerUI.h"
#include "farm/tilemap/FarmObjectBuilder.h"
#include "presentation/windows/MenuController.h"

namespace {

TesseraFramework::MenuController* Menus() {
    return engine::FindObjectOfType<TesseraFramework::MenuController>();
}

bool WindowShowing(TesseraFramework::MenuController* menus, const char* id) {
    // The dictionary is checked before the controller is asked, so an id with no entry counts as
    // not showing, as does a null controller.
    return menus != nullptr && menus->menuWindowsDictionary.count(id) != 0 && menus->IsWindowShowing(id);
}

}  // namespace

void CameraBoundsController::RegisterInvokables() {
    // The name must match the string TapUpEvent passes to Invoke.
    engine::MonoBehaviour::RegisterInvokable("ResetMovement", &CameraBoundsController::ResetMovement);
}

void CameraBoundsController::Start() {
    // The camera has to be found before UseBounds, which hands it to the bounds for calculating
    // the limits.
    if (!currentCamera) currentCamera = gameObject()->GetComponent<engine::Camera>();
    moveCameraController = MoveCameraController::instance();
    UseBounds(farmBounds.get());
    if (MoveCameraController* move = moveCameraController.get())
        move->CameraPositionChange +=
            engine::Delegate<void(CameraPositions)>::Bind<&CameraBoundsController::OnCameraPositionChange>(
                this);
    if (TesseraFramework::MenuController* menus = Menus()) {
        if (menus->menuWindowsDictionary.count("Inventory") != 0)
            inventoryUI = menus->GetWindowByID("Inventory");
    }
    ListenToBuilder();
}

void CameraBoundsController::ListenToBuilder() {
    // LateUpdate calls this again and again until the builder exists; without the flag the
    // handlers would be added on every call.
    if (subscribed_) return;
    if (FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance()) {
        builder->OnStartMovingObject +=
            engine::Delegate<void()>::Bind<&CameraBoundsController::OnStartMovingObject>(this);
        builder->OnStopMovingObject +=
            engine::Delegate<void()>::Bind<&CameraBoundsController::OnStopMovingObject>(this);
        subscribed_ = true;
    }
}

void CameraBoundsController::OnDestroy() {
    // The delegates are bound to this object, so they are taken off both publishers before it
    // goes. The builder is skipped if it was never subscribed to.
    if (MoveCameraController* move = moveCameraController.get())
        move->CameraPositionChange -=
            engine::Delegate<void(CameraPositions)>::Bind<&CameraBoundsController::OnCameraPositionChange>(
                this);
    if (!subscribed_) return;
    if (FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance()) {
        builder->OnStartMovingObject -=
            engine::Delegate<void()>::Bind<&CameraBoundsController::OnStartMovingObject>(this);
        builder->OnStopMovingObject -=
            engine::Delegate<void()>::Bind<&CameraBoundsController::OnStopMovingObject>(this);
    }
}

void CameraBoundsController::UseBounds(CameraBounds2D* bounds) {
    currentBounds = bounds;
    // With null bounds the previous limits stay in maxXPositions and maxYPositions.
    if (bounds == nullptr) return;
    bounds->Initialize(currentCamera.get());
    maxXPositions = bounds->maxXlimit;
    maxYPositions = bounds->maxYlimit;
}

void CameraBoundsController::OnCameraPositionChange(CameraPositions place) {
    // Any place other than the sale area falls back to the farm's bounds.
    UseBounds(place == CameraPositions::SellArea ? sellAreaBounds.get() : farmBounds.get());
}

void CameraBoundsController::OnStartMovingObject() {
    // Before the tutorial is finished the drag component keeps whatever state it has; the matching
    // check in OnStopMovingObject keeps this code from enabling it then.
    if (!tutorial_state::IsFinished()) return;
    if (engine::input::DragCamera* drag = cameraDragController.get()) drag->SetEnabled(false);
}

void CameraBoundsController::OnStopMovingObject() {
    if (!tutorial_state::IsFinished()) return;
    if (engine::input::DragCamera* drag = cameraDragController.get()) drag->SetEnabled(true);
}

void CameraBoundsController::LateUpdate() {
    // The farm scene, with its builder, comes in after the game scene that holds the camera.
    ListenToBuilder();
    ClampPosition();
}

void CameraBoundsController::ClampPosition() {
    // The clamp rests only when both flags are off, as during a pinch. While the camera travels to
    // a collectible, canMoveRoom is off but isMovingCamera is on, so the limits still hold.
    if (!canMoveRoom && !isMovingCamera) return;
    engine::Camera* camera = currentCamera.get();
    if (camera == nullptr) return;
    // The limits are worked out anew here because they depend on the camera's size, which zooming
    // or a jump to another place may have changed since the last clamp.
    UseBounds(currentBounds.get());
    const engine::Vector3 at = camera->transform()->position();
    // The depth is written as -10 whatever it was before, so a move that changed z is undone here.
    camera->transform()->SetPosition({engine::Mathf::Clamp(at.x, maxXPositions.x, maxXPositions.y),
                                      engine::Mathf::Clamp(at.y, maxYPositions.x, maxYPositions.y), -10.0f});
}

void CameraBoundsController::CheckForMovingTiles() {
    const auto fingers = engine::input::Gestures::GetFingers();
    if (fingers.size() < 2) {
        // Dropping below two fingers ends the pinch and gives panning back.
        canMoveRoom = true;
        return;
    }
    // Panning stops for as long as two fingers are down, even when an open window keeps the zoom
    // itself from running.
    canMoveRoom = false;
    TesseraFramework::MenuController* menus = Menus();
    if (menus == nullptr || !menus->IsAnyWindowShowing())
        ZoomCamera(engine::input::Gestures::GetPinchScale(fingers));
}

void CameraBoundsController::ZoomCamera(float scale) {
    engine::Camera* camera = currentCamera.get();
    // A zero scale is refused because the size is divided by it below.
    if (camera == nullptr || scale == 0.0f) return;
    // Spreading the fingers gives a scale above 1 and so a smaller view: size 6 at scale 1.2
    // becomes 5.
    camera->SetOrthographicSize(camera->orthographicSize() / scale);
    if (CameraBounds2D* bounds = currentBounds.get()) {
        const float change = scale <= 1.0f ? cameraSizeSpeed : -cameraSizeSpeed;
        bounds->scaleBound.x += change;
        bounds->scaleBound.y += change;
        bounds->Initialize(camera);
    }
    // The zoom range is applied last. With the default limits, a size of 5 is raised to 5.18 and
    // one of 10 is lowered to 9.18.
    camera->SetOrthographicSize(engine::Mathf::Clamp(camera->orthographicSize(), minZoom, maxZoom));
}

void CameraBoundsController::TapUpEvent() { Invoke("ResetMovement", 0.3f); }

bool CameraBoundsController::PanAllowedByWindows() const {
    // No menu controller or no open window leaves panning free. Otherwise the rearrange or
    // inventory window must be among those showing, since the farm is still worked on behind them.
    TesseraFramework::MenuController* menus = Menus();
    if (menus == nullptr || !menus->IsAnyWindowShowing()) return true;
    return WindowShowing(menus, "Rearrange") || WindowShowing(menus, "Inventory");
}

bool CameraBoundsController::InventoryDraggingItem() const {
    const DraggablesContainerUI* items = inventoryItems.get();
    return items != nullptr && items->IsMovingObject();
}

void CameraBoundsController::MoveCameraByTouch() {
    // Panning gives way to a pinch or collectible move through canMoveRoom, and to any selected
    // interface object.
    if (!canMoveRoom || engine::input::Selectable::IsSelectedCount() > 0) return;
    const int touches = engine::input::Input::touchCount();
    if (touches == 0) {
        // Lifting the finger forgets the last position, so the next touch starts a new pan instead
        // of jumping by the gap between the two.
        oldTouchPositions[0].reset();
        oldTouchPositions[1].reset();
        return;
    }
    if (touches != 1) return;
    const engine::input::Touch touch = engine::input::Input::GetTouch(0);
    if (engine::input::Gestures::IsOverGui(touch.position, touch.fingerId)) return;
    if (!PanAllowedByWindows() || InventoryDraggingItem()) return;
    engine::Camera* camera = currentCamera.get();
    if (camera == nullptr) return;
    // A remembered position means the pan is under way; the first accepted touch takes the else
    // branch, which records where it began and moves nothing.
    if (oldTouchPositions[0] && !oldTouchPositions[1]) {
        // Pixels become world units through the view's height, which is twice the orthographic
        // size. At size 5 and 1000 pixels high, a finger moved 100 pixels up gives -1 unit, so the
        // camera goes down and the ground follows the finger. The max keeps a zero pixel height
        // from dividing.
        const engine::Vector2 delta = (*oldTouchPositions[0] - touch.position) * camera->orthographicSize() *
                                      2.0f / static_cast<float>(std::max(1, camera->pixelHeight()));
        camera->transform()->SetPosition(camera->transform()->position() +
                                         camera->transform()->TransformDirection({delta.x, delta.y, 0.0f}));
        // The current position becomes the base for the next call, so each step covers just the
        // movement since the last one.
        oldTouchPositions[0] = touch.position;
    } else {
        oldTouchPositions[0] = touch.position;
        oldTouchPositions[1].reset();
    }
}

void CameraBoundsController::MoveCameraByClick() {
    if (!canMoveRoom) return;
    engine::Camera* camera = currentCamera.get();
    if (camera == nullptr) return;
    if (engine::input::Input::GetMouseButtonDown(0)) {
        // The press point stays the origin for the whole drag; it is not moved along as in the
        // touch pan.
        dragOrigin = engine::input::Input::mousePosition();
        return;
    }
    if (!engine::input::Input::GetMouseButton(0)) return;
    if (!PanAllowedByWindows() || InventoryDraggingItem()) return;
    // The distance from the press point is taken as a share of the view. At the default dragSpeed
    // of 2, a quarter of the width moves the camera 0.5 units the opposite way, and that step is
    // repeated on every call while the button is held.
    const engine::Vector3 offset =
        camera->ScreenToViewportPoint(engine::input::Input::mousePosition() - dragOrigin);
    camera->transform()->SetPosition(camera->transform()->position() -
                                     engine::Vector3{offset.x * dragSpeed, offset.y * dragSpeed, 0.0f});
}

void CameraBoundsController::OnCollectibleRevealed(engine::Vector3 position, bool atStart,
                                                   engine::GameObject* object) {
    // Collectibles reported at start neither hide their object nor move the camera.
    if (atStart) return;
    objectToReveal = object;
    if (object != nullptr) object->SetActive(false);
    StartRoutine(MoveToCollectible(position));
}

engine::Routine CameraBoundsController::MoveToCollectible(engine::Vector3 position) {
    co_await engine::WaitForSeconds{0.5f};
    // The flags change after the wait, so the player can still pan during the first half second.
    // From here the pan methods return early until OnMovingToCollectibleEnd.
    canMoveRoom = false;
    isMovingCamera = true;
    if (engine::Camera* camera = currentCamera.get()) {
        engine::tween::DOMove(camera->transform(), {position.x, position.y, -10.0f}, timeMovingToCollectible)
            .OnComplete(
                engine::tween::TweenCallback::Bind<&CameraBoundsController::OnMovingToCollectibleEnd>(this));
    } else {
        // Without a camera no tween will report completion, so the end is called directly;
        // otherwise canMoveRoom would stay off.
        OnMovingToCollectibleEnd();
    }
}

void CameraBoundsController::OnMovingToCollectibleEnd() {
    canMoveRoom = true;
    isMovingCamera = false;
}

void CameraBoundsController::OnOpenInventory() {
    if (engine::Camera* camera = currentCamera.get())
        camera->transform()->SetPosition(openedInventoryPosition);
}

void CameraBoundsController::OnCloseInventory() {
    if (engine::Camera* camera = currentCamera.get())
        camera->transform()->SetPosition(closeInventoryPosition);
}

namespace {
engine::Ref<MainCameraScaler>& ScalerShared() {
    static engine::Ref<MainCameraScaler> scaler;
    static const bool registered = [] {
        engine::ResetRegistry::Register(engine::QualifiedTypeName<MainCameraScaler>(),
                                        [] { scaler.reset(); });
        return true;
    }();
    (void)registered;
    return scaler;
}
}  // namespace

MainCameraScaler* MainCameraScaler::Instance() { return ScalerShared().get(); }

void MainCameraScaler::Awake() { ScalerShared() = this; }

// Keeps the visible width of the reference screen. For 750 by 1334 the aspect is about 0.562, so
// size 5 on a screen of aspect 0.5 becomes about 5.62. UpdateScale must have run first, because it
// fills both aspects, which start at 0.
float MainCameraScaler::ScaleWidth() const { return orthographicSize * normalAspect / currentAspect; }
float MainCameraScaler::ScaleHeight() const { return orthographicSize; }
float MainCameraScaler::ScaleMiddle() const { return (ScaleWidth() + ScaleHeight()) / 2.0f; }

void MainCameraScaler::UpdateScale() {
    // The casts matter: as whole numbers 750 / 1334 would be 0.
    normalAspect = static_cast<float>(targetWidth) / static_cast<float>(targetHeight);
    currentAspect =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    // The aspects are refreshed even when scaling is disabled, so the Scale methods can still be
    // read; the camera is then left alone.
    if (!IsEnabled) return;
    switch (type) {
        case ScaleType::Width:
            currentOrthographicSize = ScaleWidth();
            break;
        case ScaleType::Height:
            currentOrthographicSize = ScaleHeight();
            break;
        case ScaleType::Middle:
            currentOrthographicSize = ScaleMiddle();
            break;
        case ScaleType::AspectRatioDepending:
            // Screens of aspect 0.5 or wider keep the set size. A narrower one, say 0.45, gets the
            // width-keeping size, about 6.25 instead of 5, so the sides are not cut off.
            currentOrthographicSize = currentAspect >= 0.5f ? orthographicSize : ScaleWidth();
            break;
    }
    if (engine::Camera* camera = myCamera.get()) camera->SetOrthographicSize(currentOrthographicSize);
}

void TranslateCameraPosition::TranslatePosition() {
    engine::Transform* reference = fromTransformReference.get();
    engine::Camera* from = fromCamera.get();
    engine::Camera* to = toCamera.get();
    if (reference == nullptr || from == nullptr || to == nullptr) return;
    // Screen coordinates are the common ground between the two cameras. Only x and y are carried
    // over; the depth for the second camera is fixed at 10.
    const engine::Vector3 screen = from->WorldToScreenPoint(reference->position());
    transform()->SetPosition(to->ScreenToWorldPoint({screen.x, screen.y, 10.0f}));
}
