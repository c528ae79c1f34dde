// How a sale stand shows itself: the state's icons and countdown, the sell button's pulse, its
// sprite for the facing, and its canvas placed over the sprite.
#include <memory>
#include <string>

#include "core/catalogue/AddressablesManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenShortcuts.h"
#include "presentation/windows/MenuController.h"
#include "selling/stands/SaleStandObject.h"

using TesseraFramework::Tilemap2D::Tilemap2D_GO_Direction;
namespace tw = engine::tween;

namespace {

const char* CategoryName(HarvestableConstants::ProductCategory category) {
    using C = HarvestableConstants::ProductCategory;
    // There is no default case, so a compiler that checks switches can point out a category added
    // without a name. A value outside the list reaches the return below.
    switch (category) {
        case C::Vegetable:
            return "Vegetable";
        case C::Fruit:
            return "Fruit";
        case C::Cereal:
            return "Cereal";
        case C::Spice:
            return "Spice";
        case C::Nuts:
            return "Nuts";
        case C::Flower:
            return "Flower";
        case C::Tree:
            return "Tree";
        case C::Other:
            return "Other";
    }
    return "";
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* object = go.get()) object->SetActive(on);
}

}  // namespace

void SaleStandObject::SetStandTitle() {
    if (const std::shared_ptr<SaleStandData> d = Data(); d && typeProductsTxt)
        typeProductsTxt->SetText(CategoryName(d->acceptedProdcuts));
}

// The condition reads timerShowAt_ again whenever it is tested, so ActivateStateFeedback can put
// the moment off without starting a second routine.
engine::Routine SaleStandObject::ShowTimerLater() {
    co_await engine::WaitUntil{[this] { return engine::Time::timeAsDouble() >= timerShowAt_; }};
    // The stand may have become usable during the wait; showing the countdown then would cover the
    // sell icons.
    if (_standState != StandStates::Waiting) co_return;
    SetActive(timerContainer, true);
    SetActive(AddIconRectTransform, VideoAvailable());
}

// Switches the icons to match _standState. Waiting hides the selling parts at once but leaves the
// countdown to ShowTimerLater; Usable hides the countdown and shows either the ready sign or the
// indicator, depending on CanSellProducts. The argument is not used.
void SaleStandObject::ActivateStateFeedback(FarmObjectData*) {
    const bool showLater = _standState == StandStates::Waiting && isActiveAndEnabled();
    // A countdown still due is dropped when the stand has left Waiting or is not active, so it
    // can't appear over a later state.
    if (!showLater && timerShow_.IsRunning()) StopRoutine(timerShow_);
    if (_standState == StandStates::Waiting) {
        SetActive(sellIcon, false);
        SetActive(sellReadyGO, false);
        SetActive(indicatorGO, false);
        StopButtonTweenSequence();
        if (showLater) {
            // Feedback at 10.0 s sets the moment to 10.6; another at 10.4 moves it to 11.0, and
            // the routine already running shows the countdown then.
            timerShowAt_ = engine::Time::timeAsDouble() + static_cast<double>(kTimerShowDelay);
            if (!timerShow_.IsRunning()) timerShow_ = StartRoutine(ShowTimerLater());
        }
    } else if (_standState == StandStates::Usable) {
        SetActive(sellIcon, true);
        SetActive(timerContainer, false);
        SetActive(AddIconRectTransform, false);
        if (CanSellProducts()) {
            SetActive(indicatorGO, false);
            SetActive(sellReadyGO, true);
            StartButtonTweenSequence();
        } else {
            SetActive(sellReadyGO, false);
            SetActive(indicatorGO, true);
            StopButtonTweenSequence();
        }
    }
    // Outside the branches on purpose of the state: the count is refreshed for None as well.
    UpdateShowProductsNeeded(nullptr);
}

void SaleStandObject::UpdateShowProductsNeeded(FarmObjectData*) {
    // The stored record holds the stock shown, also if the game quits now. Answering a products
    // event, this write joins the one the inventory makes once all the listeners have run.
    InventoryDataController::Instance()->Sync();
    const std::shared_ptr<SaleStandData> d = Data();
    // The second number is x, while SellAactionButton caps a sale at y. With 3 units stored, x = 5
    // and y = 10, the text is "3/5".
    if (d && countProductsTxt)
        countProductsTxt->SetText(std::to_string(Stock(*d)) + "/" + std::to_string(d->minMaxProducts.x));
}

void SaleStandObject::StartButtonTweenSequence() {
    // Usable feedback can come repeatedly; a pulse already running is kept, so it neither restarts
    // nor stacks with a second one.
    if (hasSellTween_ && sellButtonTweenSequence.IsActive()) return;
    engine::GameObject* icon = sellIcon.get();
    if (icon == nullptr) return;
    engine::Transform* t = icon->transform();
    sellButtonTweenSequence = tw::NewSequence();
    sellButtonTweenSequence.Append(tw::DOScale(t, 1.1f, 0.5f).SetEase(tw::Ease::Linear));
    sellButtonTweenSequence.Append(tw::DOScale(t, 1.0f, 0.5f).SetEase(tw::Ease::Linear));
    // A pulse grows for 0.5 s and shrinks for 0.5 s, and repeats until StopButtonTweenSequence
    // kills it.
    sellButtonTweenSequence.SetDelay(0.5f).SetLoops(-1);
    hasSellTween_ = true;
}

void SaleStandObject::StopButtonTweenSequence() {
    if (hasSellTween_) sellButtonTweenSequence.Kill();
    hasSellTween_ = false;
    // Killing the sequence can leave the icon between 1.0 and 1.1, so its scale is put back by
    // hand.
    if (engine::GameObject* icon = sellIcon.get()) icon->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
}

// With neither window showing, the canvas is turned on. With one open, it is hidden only if
// standCallFurniActions marks this stand; otherwise the canvas stays as it is.
void SaleStandObject::HandleCanvasState() {
    auto* menus = TesseraFramework::MenuController::Instance();
    auto showing = [menus](const char* id) {
        // The dictionary is asked first, so an unregistered window, like a null controller, counts
        // as closed.
        return menus != nullptr && menus->menuWindowsDictionary.contains(id) && menus->IsWindowShowing(id);
    };
    const bool menuOpen = showing("FurniAction") || showing("Rearrange");
    if (myCanvas) {
        if (!menuOpen)
            myCanvas->gameObject()->SetActive(true);
        else if (standCallFurniActions)
            myCanvas->gameObject()->SetActive(false);
    }
    // The mark serves one call; it must be set again before the next window that should hide this
    // canvas.
    standCallFurniActions = false;
}

void SaleStandObject::ShowHandTutorial() { SetActive(handTutorialGO, false); }

// newState only filters out None. The three steps read BuildingState(), so that has to hold the
// new state before this runs.
void SaleStandObject::HandleStateChange(State newState) {
    if (newState == State::None) return;
    ApplyStateEffect();
    UpdateGameobjectSprite();
    UpdateInventoryItem();
}

void SaleStandObject::ApplyStateEffect() {
    if (engine::SpriteRenderer* renderer = MyGameobjectRenderer())
        renderer->SetColor(BuildingState() == State::Positioning ? positioningColor : normalColor);
}

void SaleStandObject::UpdateInventoryItem() {
    TesseraFramework::Tilemap2D::Tilemap2D_InventoryItem* item = InventoryItem();
    if (item == nullptr) return;
    switch (BuildingState()) {
        case State::Dragging:
        case State::Positioning:
            // The draggable item stands for the sale stand while dragging, when
            // UpdateGameobjectSprite turns the renderer off; in Positioning the item is hidden
            // instead.
            item->SetDraggableVisible(BuildingState() == State::Dragging);
            if (myCanvas) myCanvas->gameObject()->SetActive(false);
            break;
        case State::Placed:
            item->SetDraggableVisible(true);
            if (myCanvas) myCanvas->gameObject()->SetActive(true);
            // Placing sets the icons straight from _standState, without the delay that
            // ActivateStateFeedback gives the countdown.
            SetActive(sellIcon, _standState == StandStates::Usable);
            SetActive(timerContainer, _standState == StandStates::Waiting);
            SetActive(AddIconRectTransform, _standState == StandStates::Waiting && VideoAvailable());
            myInventoryItem.reset();
            break;
        default:
            break;
    }
}

// Fits the renderer to the building state and facing. Both facings use the same front sprite and
// differ in scale, so the scale is set before the checks that may end the method early.
void SaleStandObject::UpdateGameobjectSprite() {
    const State state = BuildingState();
    engine::SpriteRenderer* renderer = MyGameobjectRenderer();
    if (renderer == nullptr) return;
    if (state == State::Dragging) {
        renderer->SetEnabled(false);
        return;
    }
    if (state != State::Positioning && state != State::Placed) return;
    const std::shared_ptr<SaleStandData> d = Data();
    if (!d) return;
    engine::Vector3 scale = renderer->transform()->localScale();
    switch (MySaveData()->Direction()) {
        case Tilemap2D_GO_Direction::FrontLeft:
            scale = facingLeftScale;
            break;
        case Tilemap2D_GO_Direction::FrontRight:
            scale = facingRightScale;
            break;
        default:
            break;
    }
    renderer->transform()->SetLocalScale(scale);
    if (!d->gameFrontSprite.RuntimeKeyIsValid()) return;
    // Turning a stand changes only its scale: with the same sprite reference there is nothing to
    // load, and the collider and canvas are not rebuilt here.
    if (d->gameFrontSprite == currentSpriteReference) {
        SetVisible(true);
        return;
    }
    // Hidden until OnCompleteLoadingSpriteOperation shows it again, so the former sprite isn't
    // seen with the new scale and sorting.
    SetVisible(false);
    currenticonProductReference = d->productIcon;
    if (productTypeImage && d->productIcon.RuntimeKeyIsValid()) {
        // The callback holds its own reference to the image instead of the stand, and checks it
        // again because the image may be gone when the icon arrives.
        engine::Ref<engine::ui::Image> image = productTypeImage;
        AddressablesManager::LoadAddressableAsset<engine::Sprite>(d->productIcon,
                                                                  [image](std::shared_ptr<engine::Sprite> s) {
                                                                      if (image && s)
                                                                          image->SetSprite(std::move(s));
                                                                  });
    }
    if (TesseraFramework::Utility::SortingController* sorting = MySortingController())
        sorting->SortingOrder(d->mainSpriteSortingOrder());
    UpdateSorting();
    SetOverlayBlocksSorting(d->gridOverlaySortingOrder());
    LoadGameobjectSprite(d->gameFrontSprite);
}

// Finishes a sprite load: swaps the sprite, rebuilds the collider from the footprint and then
// places the interface. A null sprite keeps the one shown, but the remaining steps still run.
void SaleStandObject::OnCompleteLoadingSpriteOperation(std::shared_ptr<engine::Sprite> sprite) {
    engine::SpriteRenderer* renderer = MyGameobjectRenderer();
    if (renderer == nullptr) return;
    // Destroyed immediately, because a deferred destroy would leave two colliders on the object
    // for the rest of the frame.
    if (engine::physics::PolygonCollider2D* old = MyCollider2D()) engine::Object::DestroyImmediate(old);
    _myCollider2D.reset();
    if (sprite) renderer->SetSprite(std::move(sprite));
    auto* polygon = renderer->gameObject()->AddComponent<engine::physics::PolygonCollider2D>();
    polygon->SetIsTrigger(true);
    polygon->SetPoints(CalculateColliderPoints(DynamicSize()));
    _myCollider2D = polygon;
    renderer->SetEnabled(true);
    SetVisible(true);
    // Both calls read the renderer's bounds, so they have to follow SetSprite.
    CalculateMySpriteOffset();
    PlaceUIStand();
}

// Derives the interface anchors from the sprite's bounds. With center (2, 3), half height 0.5 and
// hightSpriteOffset 0.25, posStatUI is (2, 3.75). coordOffset becomes (2, 2.6) facing right and
// (1.8, 2.8) facing left. Without a record the extra height is 0.
void SaleStandObject::CalculateMySpriteOffset() {
    engine::SpriteRenderer* renderer = MyGameobjectRenderer();
    if (renderer == nullptr) return;
    const engine::Bounds b = renderer->bounds();
    const std::shared_ptr<SaleStandData> d = Data();
    const float h = d ? d->hightSpriteOffset : 0.0f;
    posStatUI = {b.center.x, b.center.y + b.extents.y + h, b.center.z};
    posRearrangeUI = posStatUI;
    PositionStatUI = posStatUI;
    PositionReaUI = posRearrangeUI;
    coordOffset = b.center;
    if (MySaveData()) {
        if (MySaveData()->Direction() == Tilemap2D_GO_Direction::FrontRight) coordOffset.y -= 0.4f;
        if (MySaveData()->Direction() == Tilemap2D_GO_Direction::FrontLeft) {
            coordOffset.x -= 0.2f;
            coordOffset.y -= 0.2f;
        }
    }
}

// Moves the canvas to a spot chosen by facing and footprint. With center (2, 3), y0 is 2.85: a 1x2
// stand facing right gets (1.92, 2.77), a 1x1 stand facing left (2.05, 2.75). Other combinations
// leave the canvas where it was.
void SaleStandObject::PlaceUIStand() {
    engine::SpriteRenderer* renderer = MyGameobjectRenderer();
    if (renderer == nullptr || !myCanvas || !MySaveData()) return;
    const engine::Bounds b = renderer->bounds();
    const float y0 = b.center.y - 0.15f;
    const engine::Vector2Int size = DynamicSize();
    const Tilemap2D_GO_Direction dir = MySaveData()->Direction();
    engine::Transform* panel = myCanvas->transform();
    auto put = [&](float x, float y) { panel->SetPosition({x, y, b.center.z}); };
    // A two-cell stand lies along y facing right and along x facing left (the footprint swaps
    // its sides with the facing), so those are the footprints the long-stand rows look for.
    if (dir == Tilemap2D_GO_Direction::FrontRight && size.y == 2)
        put(b.center.x - 0.08f, y0 - 0.08f);
    else if (dir == Tilemap2D_GO_Direction::FrontLeft && size.x == 2)
        put(b.center.x + 0.1f, y0 - 0.08f);
    else if (dir == Tilemap2D_GO_Direction::FrontRight && size.x == 1 && size.y == 1)
        put(b.center.x - 0.05f, y0 - 0.1f);
    else if (dir == Tilemap2D_GO_Direction::FrontLeft && size.x == 1 && size.y == 1)
        put(b.center.x + 0.05f, y0 - 0.1f);
}
