/*
 * Drives a shop figure through its visit, from taking an order to going back into its pool.
 * SetHarvestableData stores the order, listens to the inventory and loads two icons; EnterSaleArea
 * and MoveInQueue then move the figure with tweens on its transform. Each phase passes through
 * SetState, which raises the static event, and a touch while idling fills and opens the sell
 * window. RetireCustomer gives up the inventory subscription and the shop place before the figure
 * walks out. Every new walk first kills the running one, so two never pull on the transform
 * together.
 */
#include "selling/customers/CustomerBehavior.h"

#include "core/catalogue/AddressablesManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "engine/base/Delegate.h"
#include "engine/base/ResetRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "selling/customers/SellUI.h"

namespace tw = engine::tween;

engine::Event<void(CustomerBehavior*)> CustomerBehavior::OnUpdateState;

namespace {

// The event is static and outlives the figures, so its listeners need a clear of their own.
const engine::AutoReset kReset{engine::QualifiedTypeName<CustomerBehavior>(),
                               [] { CustomerBehavior::OnUpdateState.Clear(); }};

// Leaves z out, so a difference in depth alone never counts as distance.
float Distance2D(engine::Vector3 a, engine::Vector3 b) {
    return engine::Vector2::Distance({a.x, a.y}, {b.x, b.y});
}

}  // namespace

// A reference that is already set is kept; the shared instance only fills an empty one.
void CustomerBehavior::OnEnable() {
    if (!customerLocations) customerLocations = CustomerLocations::instance();
}

void CustomerBehavior::OnDisable() { ReleaseIcons(); }

// Pending loads are forgotten first, so none can put a sprite back after the clearing. The image
// lets go of its sprite before that sprite is released, so it never shows a picture that was given
// back.
void CustomerBehavior::ReleaseIcons() {
    pictures_.Forget();
    if (cropImage) cropImage->SetSprite(nullptr);
    AddressablesManager::Release(task.harvestSprite);
    task.harvestSprite.reset();
    AddressablesManager::Release(uiSpriteIcon);
    uiSpriteIcon.reset();
}

// The inventory's delegate is bound to this figure and must be gone before the figure is.
void CustomerBehavior::OnDestroy() { Unsubscribe(); }

// The state is written before the event is raised, so listeners that read currentState already see
// the new value. Setting the same state again raises the event again.
void CustomerBehavior::SetState(CustomerStates state) {
    currentState = state;
    OnUpdateState.Invoke(this);
}

// The name is remembered even when there is no animator to play it.
void CustomerBehavior::PlayAnimation(const char* state) {
    lastAnimation_ = state;
    if (engine::anim::Animator* animator = customerAnimator.get()) animator->Play(state);
}

// Finds tweens by their target, which is why the walk sequences below set this transform as
// theirs.
void CustomerBehavior::StopTweens() { tw::TweenManager::Kill(transform()); }

void CustomerBehavior::ShowBubble(bool on) {
    if (engine::GameObject* bubble = bubbleObject.get()) bubble->SetActive(on);
}

int32_t CustomerBehavior::Stock() const {
    if (!harvestableData) return 0;
    return InventoryDataController::Instance()->MyInventoryData().GetProductAmount(harvestableData->ID());
}

// A figure can be given a second order while still subscribed; the flag keeps it from being bound
// twice and recounting twice for one update.
void CustomerBehavior::Subscribe() {
    if (subscribed_) return;
    InventoryDataController::Instance()->OnProductsUpdate +=
        engine::Delegate<void(FarmObjectData*)>::Bind<&CustomerBehavior::OnProductAdded>(this);
    subscribed_ = true;
}

void CustomerBehavior::Unsubscribe() {
    if (!subscribed_) return;
    InventoryDataController::Instance()->OnProductsUpdate -=
        engine::Delegate<void(FarmObjectData*)>::Bind<&CustomerBehavior::OnProductAdded>(this);
    subscribed_ = false;
}

// Reacts to any product, not just the ordered one, because UpdateUI reads the stock afresh anyway.
void CustomerBehavior::OnProductAdded(FarmObjectData*) {
    if (currentCustomer && harvestableData) UpdateUI();
}

// Without a crop the task gets an empty product id, and without a customer an amount of 0.
// UpdateUI comes last because it reads the crop and customer stored here.
void CustomerBehavior::FillOrder(std::shared_ptr<HarvestableData> crop, std::shared_ptr<Customer> customer,
                                 int32_t tickets) {
    harvestableData = std::move(crop);
    currentCustomer = std::move(customer);
    furniTicketsToGive = tickets;
    task.productId = harvestableData ? harvestableData->ID() : std::string();
    task.neededHarvestAmount = currentCustomer ? currentCustomer->neededAmount : 0;
    UpdateUI();
}

void CustomerBehavior::SetHarvestableData(std::shared_ptr<HarvestableData> crop,
                                          std::shared_ptr<Customer> customer, int32_t tickets) {
    Subscribe();
    FillOrder(std::move(crop), std::move(customer), tickets);
    LoadIcons();
}

void CustomerBehavior::UpdateHarvestableData(std::shared_ptr<HarvestableData> crop,
                                             std::shared_ptr<Customer> customer, int32_t tickets) {
    // The old pictures go first, so the bubble never shows the previous crop beside the new order.
    ReleaseIcons();
    FillOrder(std::move(crop), std::move(customer), tickets);
    LoadIcons();
    // The window takes the new order now; its picture follows when the icon has loaded.
    FillSellWindow();
}

// Two separate loads, which may finish in either order: the mini icon goes to the bubble and the
// task, the other one to the sell window.
void CustomerBehavior::LoadIcons() {
    ReleaseIcons();
    if (!harvestableData) return;
    pictures_.Load(this, harvestableData->uiMiniSpriteIcon(), [this](std::shared_ptr<engine::Sprite> sprite) {
        task.harvestSprite = sprite;
        if (cropImage) cropImage->SetSprite(sprite);
    });
    // The window may have been filled before this icon arrived, so the sprite is passed on with
    // the figure's id to say whose order it belongs to.
    pictures_.Load(this, harvestableData->uiSpriteIcon(), [this](std::shared_ptr<engine::Sprite> sprite) {
        uiSpriteIcon = sprite;
        // A window holding this customer's order gets its picture now.
        if (TesseraFramework::MenuController* menus = TesseraFramework::MenuController::Instance())
            if (auto* window = dynamic_cast<SellUI*>(menus->GetWindowByID(kSellWindowId)))
                window->UpdateCropPicture(ID(), sprite);
    });
}

// The banner turns green as soon as the stock covers the order: 4 of 5 is red, 5 of 5 is green.
// With no customer the need is 0, so it is green too.
void CustomerBehavior::UpdateUI() {
    const int32_t stock = Stock();
    const int32_t needed = currentCustomer ? currentCustomer->neededAmount : 0;
    if (neededAmountText) neededAmountText->SetText(std::to_string(needed));
    if (hasEnoughCropsBanner) hasEnoughCropsBanner->SetColor(stock < needed ? redBanner : greenBanner);
    task.currentHarvestAmount = stock;
    task.neededHarvestAmount = needed;
}

void CustomerBehavior::EnableCropImage() { ShowBubble(true); }

// The sprite is mirrored unless the target lies strictly to the right, so a target at the same x
// mirrors it as well.
void CustomerBehavior::SetFaceDirection(engine::Vector3 target) {
    if (engine::SpriteRenderer* sprite = customerSprite.get())
        sprite->SetFlipX(!(target.x > transform()->position().x));
}

// Walks in up to three legs: queue head, door, shop place. The bubble stays hidden until the last
// leg is done, and only then does the state become Idling, which is what OnTouch waits for.
void CustomerBehavior::EnterSaleArea() {
    StopTweens();
    ShowBubble(false);
    SetState(CustomerStates::EnteringSale);
    PlayAnimation(walkAnimation);
    CustomerLocations* locations = customerLocations.get();
    if (locations == nullptr) locations = CustomerLocations::instance();
    engine::Transform* t = transform();
    // Tween callbacks can fire after the figure is gone, so they hold a Ref and test it before
    // use.
    engine::Ref<CustomerBehavior> self = this;
    auto sort = [self] {
        if (self && self->sortingController) self->sortingController->UpdateSorting();
    };
    auto face = [self](engine::Vector3 target) {
        return tw::TweenCallback([self, target] {
            if (self) self->SetFaceDirection(target);
        });
    };
    tw::Sequence walk = tw::NewSequence();
    if (locations != nullptr) {
        const engine::Vector3 slot0 = locations->GetQueueLocation(0);
        // A figure already standing at the queue head, within 0.1, skips this leg and starts with
        // the door. The leg is speed based, so timeMovingToStore counts here as units per second:
        // at 3, a distance of 6 takes 2 seconds.
        if (Distance2D(t->position(), slot0) > 0.1f)
            walk.Append(tw::DOMove(t, slot0, timeMovingToStore)
                            .SetSpeedBased()
                            .SetEase(tw::Ease::Linear)
                            .OnStart(face(slot0))
                            .OnUpdate(sort));
        if (engine::Transform* door = locations->entranceLocation.get())
            walk.Append(tw::DOMove(t, door->position(), 1.0f)
                            .SetEase(tw::Ease::Linear)
                            .OnStart(face(door->position()))
                            .OnUpdate(sort));
        // The place is claimed now and not on arrival, so another customer entering during this
        // walk cannot get the same one. A place set beforehand is kept; if none is free, the walk
        // ends at the door.
        if (!customerLocation) customerLocation = locations->GetAvailableLocation();
        if (engine::Transform* place = customerLocation.get())
            walk.Append(tw::DOMove(t, place->position(), 1.0f)
                            .SetEase(tw::Ease::Linear)
                            .OnStart(face(place->position()))
                            .OnUpdate(sort));
    }
    walk.SetTarget(t);
    walk.OnComplete(tw::TweenCallback([self] {
        CustomerBehavior* figure = self.get();
        if (figure == nullptr) return;
        figure->PlayAnimation(idleAnimation);
        figure->SetState(CustomerStates::Idling);
        if (engine::GameObject* bubble = figure->bubbleObject.get()) {
            // StartBuying shrinks this same bubble, so its full scale is restored before it is
            // shown.
            bubble->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
            bubble->SetActive(true);
        }
    }));
}

// Here timeMovingToStore is a duration, unlike in EnterSaleArea: a step of one slot takes as long
// as a walk along the whole line.
void CustomerBehavior::MoveInQueue(engine::Vector3 position) {
    StopTweens();
    if (customerSprite) customerSprite->SetFlipX(false);
    SetState(CustomerStates::MovingInQueue);
    ShowBubble(false);
    engine::Ref<CustomerBehavior> self = this;
    tw::DOMove(transform(), position, timeMovingToStore)
        .SetEase(tw::Ease::Linear)
        .OnUpdate(tw::TweenCallback([self] {
            CustomerBehavior* figure = self.get();
            if (figure == nullptr) return;
            figure->PlayAnimation(walkAnimation);
            if (figure->sortingController) figure->sortingController->UpdateSorting();
        }))
        .OnComplete(tw::TweenCallback([self] {
            CustomerBehavior* figure = self.get();
            if (figure == nullptr) return;
            // Promoted or sent away meanwhile: that walk owns the animation now.
            if (figure->currentState == CustomerStates::EnteringSale ||
                figure->currentState == CustomerStates::Retiring)
                return;
            figure->PlayAnimation(idleAnimation);
        }));
}

// The state changes even without a bubble. Leaving Idling also makes OnTouch ignore the figure
// from here on.
void CustomerBehavior::StartBuying() {
    SetState(CustomerStates::Buying);
    engine::GameObject* bubble = bubbleObject.get();
    if (bubble == nullptr) return;
    engine::Ref<engine::GameObject> held = bubble;
    tw::DOScale(bubble->transform(), 0.0f, 0.3f).OnComplete(tw::TweenCallback([held] {
        if (!held) return;
        // Back to full size while being hidden, so the next ShowBubble does not reveal a bubble of
        // scale 0.
        held->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        held->SetActive(false);
    }));
}

// Gives up the subscription and the place, then walks by door, queue head and street point,
// skipping those not set. With the default times and all three present the way out takes 4 + 4 + 5
// = 13 seconds.
void CustomerBehavior::RetireCustomer() {
    Unsubscribe();
    if (CustomerLocations* locations = customerLocations.get())
        locations->ReturnAvailablePlace(customerLocation.get());
    // Cleared so that a figure reused from the pool claims a new place in EnterSaleArea. Both
    // steps come before the Retiring event, so a listener that looks for a free place during it
    // can already get this one.
    customerLocation.reset();
    SetState(CustomerStates::Retiring);
    StopTweens();
    if (neededCropName) neededCropName->SetText("");
    CustomerLocations* locations = customerLocations.get();
    engine::Transform* t = transform();
    engine::Ref<CustomerBehavior> self = this;
    auto leg = [self, t](tw::Sequence& walk, engine::Vector3 target, float seconds) {
        walk.Append(tw::DOMove(t, target, seconds)
                        .SetEase(tw::Ease::Linear)
                        .OnStart(tw::TweenCallback([self, target] {
                            if (!self) return;
                            self->PlayAnimation(walkAnimation);
                            self->SetFaceDirection(target);
                        }))
                        .OnUpdate(tw::TweenCallback([self] {
                            if (self && self->sortingController) self->sortingController->UpdateSorting();
                        })));
    };
    tw::Sequence walk = tw::NewSequence();
    if (locations != nullptr) {
        if (locations->entranceLocation) leg(walk, locations->entranceLocation->position(), timeRetiring);
        if (locations->queueLocation) leg(walk, locations->queueLocation->position(), timeRetiring);
        if (locations->retireLocation) leg(walk, locations->retireLocation->position(), 5.0f);
    }
    walk.SetTarget(t);
    walk.OnComplete(tw::TweenCallback([self] {
        CustomerBehavior* figure = self.get();
        if (figure == nullptr) return;
        PoolManager* pools = PoolManager::Instance();
        // A figure whose key matches no pool has nowhere to return to and is destroyed instead.
        if (pools->Pools.Contains(figure->Poolkey()))
            pools->Pools[figure->Poolkey()].Despawn(figure->gameObject());
        else
            engine::Object::Destroy(figure->gameObject());
    }));
}

// The window is filled before it is shown, so it opens with this customer's order.
void CustomerBehavior::OnTouch(engine::input::Finger*) {
    if (currentState != CustomerStates::Idling || !harvestableData || !currentCustomer) return;
    FillSellWindow();
    TesseraFramework::MenuController::Instance()->ShowWindow(kSellWindowId, true);
}

// Passes totals, not unit values: 3 units at a sell price of 20 give 60, and experience is
// multiplied the same way. The icon may still be empty here; the load callback in LoadIcons
// delivers it later.
void CustomerBehavior::FillSellWindow() {
    TesseraFramework::MenuController* menus = TesseraFramework::MenuController::Instance();
    if (menus == nullptr || !harvestableData || !currentCustomer) return;
    auto* window = dynamic_cast<SellUI*>(menus->GetWindowByID(kSellWindowId));
    if (window == nullptr) return;
    const int32_t amount = currentCustomer->neededAmount;
    window->SetHarvestData(ID(), harvestableData->ID(), harvestableData->DisplayName(), uiSpriteIcon, amount,
                           amount * harvestableData->sellPrice(),
                           amount * harvestableData->experienceToGive(),
                           transform()->position() + particleSpawnOffset, furniTicketsToGive);
}
