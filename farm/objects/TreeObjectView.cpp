// How a tree shows itself: its four layers (base, trunk, crown and fruit) loaded for its stage,
// the colliders on the trunk and the crown, and the anchors of its menus over the crown.
#include <algorithm>
#include <memory>

#include "core/catalogue/AddressablesManager.h"
#include "engine/base/Debug.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "farm/objects/TreeObject.h"

// Drops a layer's load and forgets its reference together. With the reference cleared, a later
// comparison against a real sprite reference differs, so ChargeTreeSprites or
// UpdateGameobjectSprite loads the layer afresh. An invalid handle, as before the first load, is
// skipped.
void TreeObject::ReleaseLayer(Handle& handle, engine::AssetReferenceSprite& current) {
    if (handle.IsValid()) engine::Addressables::Release(handle);
    handle = {};
    current = {};
}

void TreeObject::LoadLayer(Handle& handle, engine::AssetReferenceSprite& current,
                           const engine::AssetReferenceSprite& reference,
                           void (TreeObject::*onLoaded)(std::shared_ptr<engine::Sprite>)) {
    // The old load goes first, so a layer holds at most one handle.
    ReleaseLayer(handle, current);
    // The reference is stored when the load starts, not when it ends. Callers compare against it,
    // so an update that comes while the sprite is still loading doesn't start the same load again.
    current = reference;
    // A reference without a valid key leaves the handle empty but stays recorded, and the renderer
    // keeps the sprite it had.
    if (!reference.RuntimeKeyIsValid()) return;
    // The tree can be destroyed before the load ends, so the callback holds a Ref and tests it
    // before calling the member. A load that yields no sprite is dropped there too.
    engine::Ref<TreeObject> self = this;
    handle = AddressablesManager::LoadAddressableAsset<engine::Sprite>(
        reference, [self, onLoaded](std::shared_ptr<engine::Sprite> sprite) {
            if (self && sprite) (self.get()->*onLoaded)(std::move(sprite));
        });
}

void TreeObject::CleanLoadOperation() {
    ReleaseLayer(cropLoadSpriteOperation, currentCropTreeSpriteReference);
    ReleaseLayer(trunkSpriteLoadOperation, currentTrunkSpriteReference);
    ReleaseLayer(bushSpriteLoadOperation, currentBushSpriteReference);
    ReleaseLayer(baseSpriteLoadOperation, currentBaseTreeSpriteReference);
    FarmObject::CleanLoadOperation();
}

// The base class's single sprite hook is treated as the trunk, so a sprite arriving this way also
// rebuilds the trunk collider.
void TreeObject::OnCompleteLoadingSpriteOperation(std::shared_ptr<engine::Sprite> sprite) {
    OnTrunkLoaded(std::move(sprite));
}

void TreeObject::OnBaseLoaded(std::shared_ptr<engine::Sprite> sprite) {
    if (baseTreeRenderer) baseTreeRenderer->SetSprite(std::move(sprite));
}

void TreeObject::OnTrunkLoaded(std::shared_ptr<engine::Sprite> sprite) {
    // The old collider is destroyed at once rather than at the end of the frame, so it never
    // overlaps with the one added below.
    if (engine::physics::PolygonCollider2D* old = MyCollider2D()) engine::Object::DestroyImmediate(old);
    if (trunkTreeRenderer) trunkTreeRenderer->SetSprite(std::move(sprite));
    if (engine::SpriteRenderer* main = MyGameobjectRenderer()) {
        auto* polygon = main->gameObject()->AddComponent<engine::physics::PolygonCollider2D>();
        polygon->SetIsTrigger(true);
        polygon->SetPoints(ColliderPoints1x1);
        _myCollider2D = polygon;
    }
}

// Fits the circle to the crown's current sprite and can be called repeatedly, since an existing
// collider is resized rather than doubled. The radius is the length of the renderer's half-extents
// less 0.25: extents of (0.6, 0.8, 0) have length 1.0 and give 0.75. A crown with a length under
// 0.25 gets 0, not a negative radius.
void TreeObject::MakeBushCollider() {
    engine::SpriteRenderer* bush = bushTreeRenderer.get();
    if (bush == nullptr || !bush->sprite()) return;
    if (!colliderBush) colliderBush = bush->gameObject()->AddComponent<engine::physics::CircleCollider2D>();
    const engine::Bounds local = bush->sprite()->bounds();
    colliderBush->SetOffset({local.center.x, local.center.y});
    colliderBush->SetRadius(std::max(0.0f, bush->bounds().extents.magnitude() - 0.25f));
    colliderBush->SetIsTrigger(true);
}

void TreeObject::OnBushLoaded(std::shared_ptr<engine::Sprite> sprite) {
    if (colliderBush) engine::Object::DestroyImmediate(colliderBush.get());
    colliderBush.reset();
    // The sprite must be set before MakeBushCollider, which measures the renderer and its sprite.
    if (bushTreeRenderer) bushTreeRenderer->SetSprite(std::move(sprite));
    MakeBushCollider();
}

// Every fruit renderer shares the one loaded sprite, so it is copied to each and not moved.
void TreeObject::OnCropLoaded(std::shared_ptr<engine::Sprite> sprite) {
    for (const Renderer& fruit : cropTreesRenderers)
        if (fruit) fruit->SetSprite(sprite);
}

// Does nothing until the crown has a sprite. The polygon is added on the base layer only if the
// tree has no collider yet, so one made by OnTrunkLoaded is kept and merely set as a trigger.
void TreeObject::ChargeColliders() {
    if (!bushTreeRenderer || !bushTreeRenderer->sprite()) return;
    MakeBushCollider();
    if (!MyCollider2D() && baseTreeRenderer) {
        auto* polygon = baseTreeRenderer->gameObject()->AddComponent<engine::physics::PolygonCollider2D>();
        polygon->SetPoints(ColliderPoints2x2);
        _myCollider2D = polygon;
    }
    if (engine::physics::PolygonCollider2D* polygon = MyCollider2D()) polygon->SetIsTrigger(true);
}

// Picks trunk and crown from the saved flag alone, grown when it is set and seedling otherwise,
// and loads only the layers whose reference changed. The save data must exist: only the record is
// checked here.
void TreeObject::ChargeTreeSprites() {
    const std::shared_ptr<TreeData> d = Data();
    if (!d) return;
    if (!(d->baseTree == currentBaseTreeSpriteReference))
        LoadLayer(baseSpriteLoadOperation, currentBaseTreeSpriteReference, d->baseTree,
                  &TreeObject::OnBaseLoaded);
    const bool crops = MySaveData()->BoolState();
    const engine::AssetReferenceSprite& trunk = crops ? d->grownTrunkSprite : d->seedlingTrunkSprite;
    const engine::AssetReferenceSprite& bush = crops ? d->grownBushSprite : d->seedlingBushSprite;
    if (!(trunk == currentTrunkSpriteReference))
        LoadLayer(trunkSpriteLoadOperation, currentTrunkSpriteReference, trunk, &TreeObject::OnTrunkLoaded);
    if (!(bush == currentBushSpriteReference))
        LoadLayer(bushSpriteLoadOperation, currentBushSpriteReference, bush, &TreeObject::OnBushLoaded);
}

void TreeObject::SetCropsTreesVisible(bool visible) {
    for (const Renderer& fruit : cropTreesRenderers) {
        if (!fruit) continue;
        fruit->SetEnabled(visible);
        // A fruit left fully transparent is made opaque white again, since enabling its renderer
        // alone would not show it. Partly transparent fruits keep their colour.
        if (fruit->color().a == 0.0f) fruit->SetColor(engine::Color(1, 1, 1, 1));
    }
}

void TreeObject::SetTreeVisible(bool visible) {
    for (const Renderer& layer : fullTreeRenderers)
        if (layer) layer->SetEnabled(visible);
}

void TreeObject::UpdateGameobjectSprite() {
    const std::shared_ptr<TreeData> d = Data();
    if (!d || !MySaveData()) return;
    if (engine::SpriteRenderer* main = MyGameobjectRenderer())
        main->transform()->SetLocalScale(facingRightScale);
    if (!(d->baseTree == currentBaseTreeSpriteReference))
        LoadLayer(baseSpriteLoadOperation, currentBaseTreeSpriteReference, d->baseTree,
                  &TreeObject::OnBaseLoaded);

    // The placement state decides first, and only a placed tree goes on to the choice by growth
    // stage. While it is dragged or positioned the fruit is hidden and the other layers are shown.
    switch (BuildingState()) {
        case State::None:
            if (_treeStates == TreeStates::TrunkGrowthWithCrop) SetCropsTreesVisible(true);
            return;
        case State::Dragging:
        case State::Positioning:
            SetCropsTreesVisible(false);
            for (Renderer* layer : {&trunkTreeRenderer, &bushTreeRenderer, &baseTreeRenderer})
                if (*layer) (*layer)->SetEnabled(true);
            ChargeTreeSprites();
            return;
        case State::Placed:
            break;
    }

    if (baseTreeRenderer) baseTreeRenderer->SetEnabled(true);
    const engine::AssetReferenceSprite* trunk = nullptr;
    const engine::AssetReferenceSprite* bush = nullptr;
    const engine::AssetReferenceSprite* fruit = nullptr;
    // The trunk stages name a trunk and a crown, the crop stages only a fruit, and
    // TrunkGrowthWithCrop names all three. What stays null is skipped by the two blocks below.
    switch (_treeStates) {
        case TreeStates::TrunkSeedling:
            trunk = &d->seedlingTrunkSprite;
            bush = &d->seedlingBushSprite;
            break;
        case TreeStates::TrunkVegetative:
            trunk = &d->vegetativeTrunkSprite;
            bush = &d->vegetativeBushSprite;
            break;
        case TreeStates::TrunkGrowthWithCrop:
            trunk = &d->grownTrunkSprite;
            bush = &d->grownBushSprite;
            fruit = &d->ripeningCropTreeSprite;
            break;
        case TreeStates::CropTreeSeedling:
            fruit = &d->seedlingCropTreeSprite;
            break;
        case TreeStates::CropTreeVegetative:
            fruit = &d->vegetativeCropTreeSprite;
            break;
        case TreeStates::CropTreeRipening:
            fruit = &d->ripeningCropTreeSprite;
            break;
        default:
            engine::Debug::LogError("Tree state should not be None");
            return;
    }
    // The crop stages need the saved flag before their fruit is loaded, while TrunkGrowthWithCrop
    // does not. ChargeTreeSprites runs here because the crop stages leave trunk and bush null and
    // would otherwise not load them.
    if (fruit != nullptr && (_treeStates == TreeStates::TrunkGrowthWithCrop || MySaveData()->BoolState())) {
        ChargeTreeSprites();
        if (!(*fruit == currentCropTreeSpriteReference)) {
            SetCropsTreesVisible(true);
            LoadLayer(cropLoadSpriteOperation, currentCropTreeSpriteReference, *fruit,
                      &TreeObject::OnCropLoaded);
        }
    }
    if (trunk != nullptr && bush != nullptr) {
        if (*trunk == currentTrunkSpriteReference || *bush == currentBushSpriteReference) {
            SetTreeVisible(true);
        } else {
            LoadLayer(trunkSpriteLoadOperation, currentTrunkSpriteReference, *trunk,
                      &TreeObject::OnTrunkLoaded);
            LoadLayer(bushSpriteLoadOperation, currentBushSpriteReference, *bush, &TreeObject::OnBushLoaded);
            CalculateMySpriteOffset();
        }
    }
}

// Places the menu anchors above the crown's top edge. With a top of 3.0, a treeFase below 2 puts
// both at 3.3. From 2 on, a hightSpriteOffsets of 0.5 gives 3.1 for the stats and 3.2 for the
// rearrange menu. Without a record the offset counts as 0, and without a crown renderer the
// anchors keep their last values.
void TreeObject::CalculateMySpriteOffset() {
    const std::shared_ptr<TreeData> d = Data();
    if (baseTreeRenderer) {
        const engine::Vector3 b = baseTreeRenderer->bounds().center;
        _coordOffset = {b.x, b.y, 0.0f};
    }
    if (!bushTreeRenderer) return;
    const engine::Bounds crown = bushTreeRenderer->bounds();
    const engine::Vector3 k = crown.center;
    const float top = k.y + crown.extents.y;
    float h;
    float r;
    if (treeFase < 2) {
        h = top + 0.3f;
        r = h;
    } else {
        h = top + ((d ? d->hightSpriteOffsets : 0.0f) - 0.4f);
        r = h + 0.1f;
    }
    posTreeStatsUi = {k.x, h, k.z};
    PositionStatUI = posTreeStatsUi;
    posRearrengeUI = {k.x, r, k.z};
    PositionReaUI = posRearrengeUI;
}
