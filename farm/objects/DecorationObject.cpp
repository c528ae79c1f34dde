/*
 * Implements the furniture, fences and floor pieces of the farm on top of FarmObject. Placing a
 * piece subscribes it to its tilemap, whose content changes decide whether a floor piece can be
 * touched. A picture update picks the sprite and scale from the saved direction, starts a load if
 * the sprite differs, and the finished load rebuilds the collider and shows the piece. Touching a
 * piece that isn't selected accepts the edit in progress and opens the edit window for this one;
 * dragging the selected piece hides it, frees its tiles and hands its save data to the builder.
 */
#include "farm/objects/DecorationObject.h"

#include "core/util/TutorialState.h"
#include "economy/inventory/InventoryDataController.h"
#include "engine/base/Debug.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Transform.h"
#include "farm/objects/FarmObjectWindows.h"
#include "farm/tilemap/FarmObjectBuilder.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "progression/tutorial/SunnyAcreTutorial.h"

using TesseraFramework::Tilemap2D::Tilemap2D;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_Direction;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData;

std::shared_ptr<DecorationData> DecorationObject::Data() const {
    return std::dynamic_pointer_cast<DecorationData>(FarmData());
}

// The kind comes from the type of the record, so a piece without a record is neither fence nor
// floor.
bool DecorationObject::IsFence() const { return std::dynamic_pointer_cast<FenceData>(FarmData()) != nullptr; }
bool DecorationObject::IsFloor() const { return std::dynamic_pointer_cast<FloorData>(FarmData()) != nullptr; }

// The object can be initialised again for another piece, so the old tilemap subscription is
// dropped and a missing back picture may be reported afresh.
void DecorationObject::Initialize(std::shared_ptr<Tilemap2D_GO_SaveData> saveData, State initialState) {
    StopListeningToTilemap();
    warnedNoBackPicture_ = false;
    FarmObject::Initialize(std::move(saveData), initialState);
}

// A fence fills its tile differently depending on which way it runs, so its content follows the
// saved direction. StartDragging takes the piece off the tilemap by this same value.
DecorationObject::Tile2DContent DecorationObject::TileContent() const {
    if (auto fence = std::dynamic_pointer_cast<FenceData>(FarmData())) {
        const Tilemap2D_GO_Direction d = MySaveData()->Direction();
        if (d == Tilemap2D_GO_Direction::FrontLeft || d == Tilemap2D_GO_Direction::BackRight)
            return fence->verticalTileContent;
        return fence->tileContent;
    }
    return FarmObject::TileContent();
}

void DecorationObject::ApplyStateEffect() {
    if (engine::SpriteRenderer* renderer = MyGameobjectRenderer()) renderer->SetColor(normalColor);
}

void DecorationObject::Place(engine::Vector3Int coord, Tilemap2D* tilemap, DropObjectState state) {
    FarmObject::Place(coord, tilemap, state);
    // One subscription per object, whatever the number of placings (moves place again).
    if (listeningTilemap_.get() != tilemap) {
        StopListeningToTilemap();
        if (tilemap != nullptr) {
            tilemap->OnTilemapContentUpdate +=
                engine::Delegate<void()>::Bind<&DecorationObject::OnTilemapContentUpdate>(this);
            listeningTilemap_ = tilemap;
        }
    }
    if (FarmObjectSceneController* scene = FarmObjectSceneController::Instance())
        scene->rawCoordSelected = MySaveData()->OriginCoord();
    // Only the first placing plays the feedback and opens the edit window; placing again after a
    // move does neither.
    if (state == DropObjectState::FirstTime) {
        if (placeFurniFeedback) placeFurniFeedback->PlayFeedbacks(transform()->position());
        OpenRearrangeUI();
    }
}

// If the tilemap is already gone there is nothing to unsubscribe from. Emptying the reference is
// what lets a later Place subscribe again, even to the same tilemap.
void DecorationObject::StopListeningToTilemap() {
    if (Tilemap2D* tilemap = listeningTilemap_.get())
        tilemap->OnTilemapContentUpdate -=
            engine::Delegate<void()>::Bind<&DecorationObject::OnTilemapContentUpdate>(this);
    listeningTilemap_.reset();
}

// Enabling the object again doesn't restore the subscription; that takes another Place.
void DecorationObject::OnDisable() {
    StopListeningToTilemap();
    FarmObject::OnDisable();
}

void DecorationObject::TurnRight() {
    if (rotateFurniFeedback) rotateFurniFeedback->PlayFeedbacks(transform()->position());
    FarmObject::TurnRight();
}

void DecorationObject::Remove() {
    StopListeningToTilemap();
    const std::shared_ptr<DecorationData> d = Data();
    // Crediting the piece needs both an inventory and save data, while the removal below goes
    // ahead in either case.
    if (InventoryDataController* inventory = InventoryDataController::Instance(); inventory && MySaveData()) {
        inventory->MyInventoryData().AddDecoration(MySaveData()->DataId(), 1);
        inventory->SendProductsUpdateEvent(d.get());
        // Saved at once: the piece is the player's again even if the game closes now.
        inventory->Sync();
    }
    RemoveWithFeedback();
}

// A piece other than a fence has four looks from two pictures: FrontRight is the front one,
// FrontLeft the front one mirrored, BackRight the back one and BackLeft the back one mirrored. A
// fence has two, one for each way it can run: FrontRight and BackLeft share the front picture,
// FrontLeft and BackRight the back one, the same pairs as in TileContent.
void DecorationObject::UpdateGameobjectSprite() {
    const State state = BuildingState();
    if (state != State::Dragging && state != State::Positioning && state != State::Placed) return;
    const std::shared_ptr<DecorationData> d = Data();
    engine::SpriteRenderer* renderer = MyGameobjectRenderer();
    if (!d || renderer == nullptr) return;
    const bool fence = IsFence();
    const engine::AssetReferenceSprite* reference = &d->gameFrontSprite;
    engine::Vector3 scale = facingRightScale;
    switch (MySaveData()->Direction()) {
        case Tilemap2D_GO_Direction::FrontRight:
            break;
        case Tilemap2D_GO_Direction::FrontLeft:
            if (fence) {
                reference = &d->gameBackSprite;
            } else {
                scale = facingLeftScale;
            }
            break;
        case Tilemap2D_GO_Direction::BackLeft:
            if (!fence) {
                reference = &d->gameBackSprite;
                scale = facingLeftScale;
            }
            break;
        case Tilemap2D_GO_Direction::BackRight:
            reference = &d->gameBackSprite;
            break;
    }
    if (reference != &d->gameFrontSprite && !reference->RuntimeKeyIsValid()) {
        // Without its back picture the object would be invisible and out of reach of a touch, so
        // it could never be moved or put back: the front one, mirrored, stands in for it.
        if (!warnedNoBackPicture_) {
            warnedNoBackPicture_ = true;
            engine::Debug::LogWarning("DecorationObject: \"" + d->ID() +
                                          "\" has no back picture; its front picture is drawn mirrored",
                                      this);
        }
        reference = &d->gameFrontSprite;
        scale = facingLeftScale;
    }
    renderer->transform()->SetLocalScale(scale);
    // Without a usable front picture either, only the scale has changed; sorting, offsets and
    // visibility stay as they were.
    if (!reference->RuntimeKeyIsValid()) return;

    if (TesseraFramework::Utility::SortingController* sorting = MySortingController())
        sorting->SortingOrder(state == State::Placed ? d->mainSpriteSortingOrder() : kDraggingSortingOrder);
    UpdateSorting();
    SetOverlayBlocksSorting(d->gridOverlaySortingOrder());
    // Reads the renderer's bounds, so it has to follow the scale set above.
    CalculateMySpriteOffset();

    // A turn can change the scale alone: a chair going from FrontRight to FrontLeft keeps its
    // front picture, so it is shown at once with no load.
    if (*reference == currentSpriteReference) {
        SetVisible(true);
        return;
    }
    // Hidden while loading, or the old picture would be seen at the new scale;
    // OnCompleteLoadingSpriteOperation shows the piece again.
    SetVisible(false);
    LoadGameobjectSprite(*reference);
}

// The colliders go immediately, so that the old outline is off the object before the new one is
// added to it.
void DecorationObject::RemoveColliders() {
    if (engine::SpriteRenderer* renderer = MyGameobjectRenderer())
        for (engine::physics::Collider2D* collider :
             renderer->gameObject()->GetComponents<engine::physics::Collider2D>())
            engine::Object::DestroyImmediate(collider);
    _myCollider2D.reset();
}

// If no sprite arrives, the renderer keeps the one it had, and the piece still gets a collider and
// is shown, so it can still be touched.
void DecorationObject::OnCompleteLoadingSpriteOperation(std::shared_ptr<engine::Sprite> sprite) {
    engine::SpriteRenderer* renderer = MyGameobjectRenderer();
    if (renderer == nullptr) return;
    RemoveColliders();
    if (sprite) renderer->SetSprite(std::move(sprite));
    // Added after the sprite is set, because the outline a fence keeps is taken from that picture.
    auto* polygon = renderer->gameObject()->AddComponent<engine::physics::PolygonCollider2D>();
    polygon->SetIsTrigger(true);
    // A fence keeps the outline the engine takes from its picture.
    if (!IsFence()) polygon->SetPoints(CalculateColliderPoints(DynamicSize()));
    _myCollider2D = polygon;
    // The new collider knows nothing of what stands on the tile, so a floor piece has to be
    // checked again here.
    if (const std::shared_ptr<DecorationData> d = Data()) CheckDecorationCollider(*d);
    SetVisible(true);
}

// A floor piece gives way to furniture on the same tile, so that touches reach the furniture.
// Floor alone, or floor with other content, leaves the collider on; Floor together with Forniture
// turns it off, as does a tile with no floor content. Other kinds of piece are left alone.
void DecorationObject::CheckDecorationCollider(const DecorationData& data) {
    if (dynamic_cast<const FloorData*>(&data) == nullptr) return;
    Tilemap2D* tilemap = MyTilemap();
    engine::physics::PolygonCollider2D* collider = MyCollider2D();
    if (tilemap == nullptr || collider == nullptr) return;
    const Tile2DContent u = tilemap->GetContent(MyCoords());
    const bool floorOnly = u == Tile2DContent::Floor;
    const bool hasFloor = (u & Tile2DContent::Floor) != Tile2DContent::Empty;
    const bool hasFurniture = (u & Tile2DContent::Forniture) != Tile2DContent::Empty;
    collider->SetEnabled(floorOnly || (hasFloor && !hasFurniture));
}

void DecorationObject::OnTilemapContentUpdate() {
    if (const std::shared_ptr<DecorationData> d = Data()) CheckDecorationCollider(*d);
}

// Puts the window anchor above the top middle of the picture and the tile offset a little under
// its centre. With a centre y of 2, an extent of 0.5 and a record height of 0.3, the anchor is at
// 2.8 and the offset at 1.8. The values are a snapshot of the bounds, so they must be taken again
// after the piece moves, turns or changes its picture.
void DecorationObject::CalculateMySpriteOffset() {
    engine::SpriteRenderer* renderer = MyGameobjectRenderer();
    if (renderer == nullptr) return;
    const std::shared_ptr<DecorationData> d = Data();
    const engine::Bounds b = renderer->bounds();
    const float h = d ? d->hightSpriteOffset : 0.0f;
    posStatUI = {b.center.x, b.center.y + b.extents.y + h, b.center.z};
    posRearrangeUI = posStatUI;
    PositionStatUI = posStatUI;
    PositionReaUI = posRearrangeUI;
    _coordOffset = {b.center.x, b.center.y - 0.2f, 0.0f};
}

void DecorationObject::CalculateFenceSpriteOffset() {
    engine::SpriteRenderer* renderer = MyGameobjectRenderer();
    if (renderer == nullptr) return;
    const engine::Bounds b = renderer->bounds();
    _coordOffset = {b.center.x, b.center.y - 0.07f, 0.0f};
}

// False doesn't have to mean misplaced: a finished tutorial and a piece without one of the three
// tags give it too.
bool DecorationObject::IsFurniInTheCorrectPlaceForTutorial() const {
    if (tutorial_state::IsFinished()) return false;
    const std::string& tag = MySaveData()->ObjectTag();
    const engine::Vector2Int origin{MySaveData()->xOrigin(), MySaveData()->yOrigin()};
    if (tag == FURNITURE_1_TUTORIAL_TAG) return origin == SunnyAcreTutorial::firstFurniTutorialPosition;
    if (tag == FURNITURE_2_TUTORIAL_TAG) return origin == SunnyAcreTutorial::secondFurniTutorialPosition;
    if (tag == FURNITURE_3_TUTORIAL_TAG) return origin == SunnyAcreTutorial::thirdFurniTutorialPosition;
    return false;
}

void DecorationObject::SelectByFinger(engine::input::Finger* finger) { HandleFingerSelect(finger); }

void DecorationObject::HandleFingerSelect(engine::input::Finger* /*finger*/) {
    if (MyTilemap() == nullptr) return;
    if (FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance();
        builder && builder->IsDraggingObject())
        return;
    if (!tutorial_state::IsFinished()) {
        const std::string& tag = MySaveData()->ObjectTag();
        const char* gate = tag == FURNITURE_1_TUTORIAL_TAG   ? "MoveFurniture(1).Tutorial"
                           : tag == FURNITURE_2_TUTORIAL_TAG ? "MoveFurniture(2).Tutorial"
                           : tag == FURNITURE_3_TUTORIAL_TAG ? "MoveFurniture(3).Tutorial"
                                                             : nullptr;
        // During the tutorial a tagged piece responds only once the condition for its own step is
        // met; a piece without such a tag has no gate and goes on.
        if (gate != nullptr && !SunnyAcreTutorial::IsConditionalFullfilled(gate)) return;
    }
    FarmObjectSceneController* scene = FarmObjectSceneController::Instance();
    // Touching the selected piece again must not accept its own running edit.
    if (scene != nullptr && scene->SelectedFarmObject() == this) return;
    // The previous edit is closed before this piece takes over as the one to move.
    if (scene != nullptr) scene->AcceptMove();
    CalculateMySpriteOffset();
    OpenRearrangeUI();
}

void DecorationObject::OpenRearrangeUI() {
    // Place comes here directly, without the refresh HandleFingerSelect makes, and the window
    // needs a current anchor.
    CalculateMySpriteOffset();
    FarmObjectWindows::ShowRearrange(posRearrangeUI, FarmData(), false);
    if (FarmObjectSceneController* scene = FarmObjectSceneController::Instance()) {
        scene->SetDecorationToMove(this);
        scene->ShowEmptyLand();
    }
}

void DecorationObject::StartDragging(engine::input::Finger* finger) {
    FarmObjectSceneController* scene = FarmObjectSceneController::Instance();
    FarmObjectBuilder* builder = FarmObjectBuilder::farmBuilderInstance();
    // Only the piece being edited may be dragged, so a finger that starts on another one leaves it
    // in place.
    if (scene == nullptr || builder == nullptr || !scene->isOnEditorMode() ||
        scene->SelectedFarmObject() != this)
        return;
    EnableDecorationObject(false);
    // The piece gives up its own tiles, so they count as free when it is dropped partly over its
    // old place.
    if (Tilemap2D* tilemap = MyTilemap()) tilemap->RemoveContent(MyCoords(), TileContent());
    const std::shared_ptr<FarmObjectData> data = FarmData();
    if (!data) return;
    builder->BeginDrag(data->MyPoolKey(), MySaveData(), finger, InventoryItem());
    builder->SetFarmObjectData(data->MyPoolKey(), data, InventoryItem());
    scene->ShowEmptyLand();
}

void DecorationObject::EnableDecorationObject(bool on) {
    if (engine::SpriteRenderer* renderer = MyGameobjectRenderer()) renderer->SetEnabled(on);
}
