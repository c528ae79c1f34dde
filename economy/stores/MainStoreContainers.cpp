/*
 * Runs the main store's two pages, seeds and furniture, which follow the same course. Start waits
 * until the store is loaded, then the page draws its stock and subscribes to stock, timer and
 * inventory events; OnDestroy undoes those three subscriptions. A stock update returns the old
 * buttons to their pools and spawns one for each usable item ID. Free items and refreshes go
 * through a video ad whose result comes back later, so the callbacks test that the page still
 * exists, and the claim callbacks check the free item again.
 */
#include "economy/stores/MainStoreContainers.h"

#include "core/catalogue/AddressablesManager.h"
#include "core/catalogue/AssetReferencesManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/stores/FurniStoreManager.h"
#include "economy/stores/RefreshConfirmationUI.h"
#include "economy/stores/SeedStoreManager.h"
#include "engine/base/Debug.h"
#include "engine/base/Text.h"
#include "engine/base/TimeSpan.h"
#include "engine/render/Sprite.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "selling/rewards/NewRewardUI.h"
#include "services/ads/PlacementKeys.h"
#include "services/ads/PlacementReward.h"
#include "services/ads/ToolAdsManager.h"

using Corvane::CentrilizedManager::PlacementReward;
using TesseraFramework::MenuController;

namespace {

// An empty ID means no item. Callers cast the result to the type they need, and a cast of null
// gives null, so one null test covers a missing item and a wrong type.
std::shared_ptr<AssetReference_SO> Lookup(const std::string& id) {
    if (id.empty()) return nullptr;
    return AssetReferencesManager::Instance()->GetAssetReference(id);
}

// Takes a button from a pool and places it at the end of the layout. The result is null when the
// pool gives no object or the object lacks the component, so callers must test it.
template <class Button>
Button* SpawnFrom(const std::string& poolKey, engine::Transform* layout) {
    engine::GameObject* go = PoolManager::Instance()->GetTemplatePool(poolKey).Spawn().get();
    if (go == nullptr) return nullptr;
    auto* button = go->GetComponent<Button>();
    if (button == nullptr) return nullptr;
    // Despawn needs this key to find the way back to the same pool.
    button->poolKey = poolKey;
    if (layout != nullptr) go->transform()->SetParent(layout, false);
    // A pooled object may still carry the scale and position of its last use, so both are reset
    // after it gets its new parent.
    go->transform()->SetLocalScale({1, 1, 1});
    go->transform()->SetLocalPosition({0, 0, 0});
    // Going last each time makes the buttons stand in the order they are spawned, which is the
    // order of the IDs in the stock.
    go->transform()->SetAsLastSibling();
    return button;
}

// Returns the buttons to their pools and empties the list, so the page no longer touches buttons
// that may be handed out elsewhere.
template <class List>
void DespawnAll(List& buttons) {
    for (auto& button : buttons)
        if (button) button->Despawn();
    buttons.clear();
}

// Offers a single piece of the item. The window gets its rewards before it is shown.
void ShowFreeReward(RewardType type, std::shared_ptr<FarmObjectData> item) {
    MenuController* menus = MenuController::Instance();
    RewardsData rewards;
    rewards.farmobjectRewards.emplace_back(type, 1, std::move(item));
    if (auto* window = dynamic_cast<NewRewardUI*>(menus->GetWindowByID(NewRewardUI::kWindowId)))
        window->SetRewards(std::move(rewards), true);
    menus->ShowWindow(NewRewardUI::kWindowId, false, -1, -1.0f);
}

// Opens the choice between a video and gems. Nothing is refreshed here; the confirmation window
// receives one delegate for each way, and whether an ad for this placement is available.
void AskRefresh(engine::Delegate<void()> byVideo, engine::Delegate<void()> byGems, const char* placement) {
    MenuController* menus = MenuController::Instance();
    if (auto* confirm =
            dynamic_cast<RefreshConfirmationUI*>(menus->GetWindowByID(RefreshConfirmationUI::kWindowId)))
        confirm->SetRefreshData(std::move(byVideo), Nimbo::Ads()->IsAdCappedAvailable(placement),
                                std::move(byGems));
    menus->ShowWindow(RefreshConfirmationUI::kWindowId, false, -1, -1.0f);
}

// Sets the claim button and its two looks together. A free item not yet claimed gives an active
// button with the unclaimed look; a claimed one gives an inactive button with the claimed look.
// Without a free item the button is inactive and both looks are hidden.
void SetLooks(const engine::Ref<engine::ui::Button>& button, const engine::Ref<engine::GameObject>& unclaimed,
              const engine::Ref<engine::GameObject>& claimed, bool hasFreeItem, bool isClaimed) {
    // No free item in this stock (nothing could be drawn): nothing to claim.
    const bool claimable = hasFreeItem && !isClaimed;
    if (button) button->SetInteractable(claimable);
    if (claimed) claimed->SetActive(hasFreeItem && isClaimed);
    if (unclaimed) unclaimed->SetActive(claimable);
}

}  // namespace

std::string FormatStoreCountdown(int32_t seconds) {
    const engine::TimeSpan span = engine::TimeSpan::FromSeconds(seconds);
    // Each part is padded to two digits: 3725 seconds is 1 hour, 2 minutes and 5 seconds and reads
    // 01:02:05.
    return engine::text::Format("{0:D2}:{1:D2}:{2:D2}", span.Hours(), span.Minutes(), span.Seconds());
}

// ---------------- seed page ----------------

void MainStoreCropsContainer::Start() {
    storeManger = SeedStoreManager::instance();
    // Without a store the page stays as it is and subscribes to nothing.
    if (!storeManger) return;
    // The store may have finished before this page starts; then the page is filled at once instead
    // of waiting for the event.
    if (storeManger->FinishedLoading()) {
        InitializeSeedStore();
    } else {
        storeManger->FinishLoading +=
            engine::Delegate<void()>::Bind<&MainStoreCropsContainer::InitializeSeedStore>(this);
    }
}

void MainStoreCropsContainer::OnEnable() {
    // The refresh and free-seed controls wait for the first seed purchase.
    if (actionsLayout) actionsLayout->SetActive(SunnyAcreTutorial::HasBoughtFirstSeed());
}

void MainStoreCropsContainer::InitializeSeedStore() {
    // A second call must not subscribe again, or each event would be handled twice. OnDestroy
    // relies on the same flag.
    if (subscribed_ || !storeManger) return;
    subscribed_ = true;
    // Draws the present stock straight away; the subscription below only brings later changes.
    OnStoreUpdate();
    storeManger->StoreUpdate += engine::Delegate<void()>::Bind<&MainStoreCropsContainer::OnStoreUpdate>(this);
    storeManger->TimerUpdate +=
        engine::Delegate<void(int32_t)>::Bind<&MainStoreCropsContainer::OnTimerUpdate>(this);
    InventoryDataController::Instance()->OnUpdateInventoryData +=
        engine::Delegate<void()>::Bind<&MainStoreCropsContainer::OnInventoryUpdate>(this);
    CheckForFreeCropAvailability();
}

void MainStoreCropsContainer::OnDestroy() {
    // The flag is set only by InitializeSeedStore, so without it there are no stock, timer or
    // inventory handlers to remove.
    if (!subscribed_) return;
    // The store may be gone before the page; the inventory subscription is removed either way.
    if (storeManger) {
        storeManger->StoreUpdate -=
            engine::Delegate<void()>::Bind<&MainStoreCropsContainer::OnStoreUpdate>(this);
        storeManger->TimerUpdate -=
            engine::Delegate<void(int32_t)>::Bind<&MainStoreCropsContainer::OnTimerUpdate>(this);
    }
    InventoryDataController::Instance()->OnUpdateInventoryData -=
        engine::Delegate<void()>::Bind<&MainStoreCropsContainer::OnInventoryUpdate>(this);
}

// Redraws the page from the current stock: first the free item, then the offers. The free item has
// to be looked up first, because the claim looks and its picture both read freeCrop.
void MainStoreCropsContainer::OnStoreUpdate() {
    const auto& store = storeManger->CurrentStore();
    freeCrop = std::dynamic_pointer_cast<HarvestableData>(Lookup(store.freeItemId));
    // Warns only if an ID was given. An empty one simply means this stock has no free item.
    if (!freeCrop && !store.freeItemId.empty())
        engine::Debug::LogWarning("Free item " + store.freeItemId +
                                  " is not a seed; no free seed is offered");
    CheckForFreeCropAD();
    CheckForFreeCropAvailability();
    SetFreeCropImage();

    // The old buttons go back before new ones are taken, so the pools can hand the same objects
    // out again.
    DespawnAll(cropsButtons);
    DespawnAll(treeButtons);
    DespawnAll(flowerButtons);
    for (const std::string& id : store.storeItemIds) {
        auto definition = Lookup(id);
        // Trees and flowers are tested before HarvestableData, the general seed type:
        // SetFreeCropImage casts a HarvestableData on to either of them. With the general test
        // first, a tree could end up on a plain crop button.
        if (auto tree = std::dynamic_pointer_cast<TreeData>(definition)) {
            if (auto* button = SpawnFrom<MainStoreTreeBuyButton>(PoolKeys::UITreeBuyButtonPoolKey,
                                                                 buttonsLayout.get())) {
                button->SetTreeData(tree);
                // The button is listed so that inventory changes can reach it and the next stock
                // update can return it.
                treeButtons.emplace_back(button);
            }
        } else if (auto flower = std::dynamic_pointer_cast<FlowerData>(definition)) {
            if (auto* button = SpawnFrom<MainStoreFlowerBuyButton>(PoolKeys::UIFlowerBuyButtonPoolKey,
                                                                   buttonsLayout.get())) {
                button->SetFlowerData(flower);
                flowerButtons.emplace_back(button);
            }
        } else if (auto crop = std::dynamic_pointer_cast<HarvestableData>(definition)) {
            if (auto* button = SpawnFrom<MainStoreCropBuyButton>(PoolKeys::UICropBuyButtonPoolKey,
                                                                 buttonsLayout.get())) {
                button->SetCropData(crop);
                cropsButtons.emplace_back(button);
            }
        } else {
            // A saved stock from other game data: an id that is no seed is not offered.
            engine::Debug::LogWarning("Store item " + id + " is not a seed; it is not offered");
        }
    }
}

void MainStoreCropsContainer::OnTimerUpdate(int32_t timer) {
    if (remainingTime) remainingTime->SetText(FormatStoreCountdown(timer));
}

// A change in the inventory alters only which items are marked as seen, so the buttons stay and
// just their check marks are refreshed.
void MainStoreCropsContainer::OnInventoryUpdate() {
    for (auto& b : cropsButtons)
        if (b) b->UpdateCheckMark();
    for (auto& b : treeButtons)
        if (b) b->UpdateCheckMark();
    for (auto& b : flowerButtons)
        if (b) b->UpdateCheckMark();
}

void MainStoreCropsContainer::SetFreeCropImage() {
    // The three preview buttons share a base class, so one loop can hide them. Hiding them first
    // means at most one shows afterwards, and none when the stock has no free seed.
    for (auto* ref : {static_cast<MainStoreBuyButtonBase*>(cropButton.get()),
                      static_cast<MainStoreBuyButtonBase*>(treeButton.get()),
                      static_cast<MainStoreBuyButtonBase*>(flowerButton.get())})
        if (ref != nullptr) ref->gameObject()->SetActive(false);
    if (!freeCrop) return;
    if (auto tree = std::dynamic_pointer_cast<TreeData>(freeCrop)) {
        if (treeButton) {
            treeButton->SetTreeData(tree);
            treeButton->gameObject()->SetActive(true);
        }
    } else if (auto flower = std::dynamic_pointer_cast<FlowerData>(freeCrop)) {
        if (flowerButton) {
            flowerButton->SetFlowerData(flower);
            flowerButton->gameObject()->SetActive(true);
        }
    } else if (cropButton) {
        // Reached only when the seed is neither a tree nor a flower.
        cropButton->SetCropData(freeCrop);
        cropButton->gameObject()->SetActive(true);
    }
}

void MainStoreCropsContainer::CheckForFreeCropAD() {
    if (freeCropButton)
        freeCropButton->SetInteractable(Nimbo::Ads()->IsAdCappedAvailable(PlacementKeys::FreeCropKey));
}

void MainStoreCropsContainer::CheckForFreeCropAvailability() {
    if (!storeManger) return;
    SetLooks(freeCropButton, unclaimedFreeCropButton, claimedFreeCropButton, freeCrop != nullptr,
             storeManger->CurrentStore().claimedFreeItem);
}

void MainStoreCropsContainer::ClaimFreeCrop() {
    // The video ends some time later and the page may be destroyed by then, so the callback holds
    // a reference it can test instead of a bare this.
    engine::Ref<MainStoreCropsContainer> self = this;
    Nimbo::Ads()->ShowVideoAd(
        [self](const PlacementReward& placement, bool result) {
            if (self) self->OnFinishFreeCropAD(placement, result);
        },
        PlacementKeys::FreeCropKey);
}

void MainStoreCropsContainer::OnFinishFreeCropAD(const PlacementReward&, bool result) {
    if (!result) {
        engine::Debug::Log("Ad for free furni fail");
        return;
    }
    // Checked again after the video: the stock may have changed while it played, or the item may
    // already be claimed, and then nothing is given.
    if (!freeCrop || storeManger->CurrentStore().claimedFreeItem) return;
    // The claim is saved before the reward is shown and before the looks are set again, since
    // those follow claimedFreeItem.
    storeManger->SaveClaimFreeCrop();
    ShowFreeReward(RewardType::Harvestable, freeCrop);
    CheckForFreeCropAD();
    CheckForFreeCropAvailability();
}

// Only opens the question; the two bound methods do the refresh once the player has chosen.
void MainStoreCropsContainer::RefreshStore() {
    AskRefresh(engine::Delegate<void()>::Bind<&MainStoreCropsContainer::RefreshStoreByAD>(this),
               engine::Delegate<void()>::Bind<&MainStoreCropsContainer::RefreshStoreByGems>(this),
               PlacementKeys::RefreshCropsKey);
}

void MainStoreCropsContainer::RefreshStoreByAD() {
    // Tested in the callback for the same reason as in ClaimFreeCrop: the page may not outlive the
    // video.
    engine::Ref<MainStoreCropsContainer> self = this;
    Nimbo::Ads()->ShowVideoAd(
        [self](const PlacementReward& placement, bool result) {
            if (self) self->OnRefreshStoreADFinished(placement, result);
        },
        PlacementKeys::RefreshCropsKey);
}

void MainStoreCropsContainer::RefreshStoreByGems() {
    // The seed stock paid with gems keeps its reload time, as a video refresh does.
    if (storeManger) storeManger->RefreshStoreItems();
}

void MainStoreCropsContainer::OnRefreshStoreADFinished(const PlacementReward&, bool result) {
    // A skipped or failed video leaves the stock as it is.
    if (!result) {
        engine::Debug::LogWarning("RewardedVideo skipped.");
        return;
    }
    // Only the store is told; the page redraws when OnStoreUpdate is called.
    storeManger->RefreshStoreItems();
}

// ---------------- furniture page ----------------

void MainStoreFurniContainer::Start() {
    storeManger = FurniStoreManager::instance();
    if (!storeManger) return;
    // As on the seed page, a store that is already loaded fills the page now, and one still
    // loading does so through its event.
    if (storeManger->FinishedLoading()) {
        InitStoreManager();
    } else {
        storeManger->FinishLoading +=
            engine::Delegate<void()>::Bind<&MainStoreFurniContainer::InitStoreManager>(this);
    }
}

void MainStoreFurniContainer::InitStoreManager() {
    // Keeps the handlers from being added twice, as on the seed page.
    if (subscribed_ || !storeManger) return;
    subscribed_ = true;
    OnStoreUpdate();
    storeManger->StoreUpdate += engine::Delegate<void()>::Bind<&MainStoreFurniContainer::OnStoreUpdate>(this);
    storeManger->TimerUpdate +=
        engine::Delegate<void(int32_t)>::Bind<&MainStoreFurniContainer::OnTimerUpdate>(this);
    InventoryDataController::Instance()->OnUpdateInventoryData +=
        engine::Delegate<void()>::Bind<&MainStoreFurniContainer::OnInventoryUpdate>(this);
    CheckForFreeFurniAvailability();
}

void MainStoreFurniContainer::OnDestroy() {
    // Set only by InitStoreManager, so a page that never got that far has no such handlers to
    // remove.
    if (!subscribed_) return;
    if (storeManger) {
        storeManger->StoreUpdate -=
            engine::Delegate<void()>::Bind<&MainStoreFurniContainer::OnStoreUpdate>(this);
        storeManger->TimerUpdate -=
            engine::Delegate<void(int32_t)>::Bind<&MainStoreFurniContainer::OnTimerUpdate>(this);
    }
    InventoryDataController::Instance()->OnUpdateInventoryData -=
        engine::Delegate<void()>::Bind<&MainStoreFurniContainer::OnInventoryUpdate>(this);
}

// Looked up afresh on each call, where the seed page keeps its free item in a field. The result is
// null without a store, with an empty ID, or when the ID belongs to something other than a
// decoration.
std::shared_ptr<DecorationData> MainStoreFurniContainer::FreeFurni() const {
    return storeManger ? std::dynamic_pointer_cast<DecorationData>(Lookup(storeManger->FreeFurniID()))
                       : nullptr;
}

// Spawns, fills and lists one furniture button. The returned pointer may be null, and the next
// stock update sends the button back to its pool, so it should not be kept.
MainStoreFurniBuyButton* MainStoreFurniContainer::SpawnButton(
    const std::shared_ptr<DecorationData>& decoration, bool isFirstFurni) {
    auto* button = SpawnFrom<MainStoreFurniBuyButton>(PoolKeys::UIFurniBuyButtonPoolKey, buttonsLayout.get());
    if (button == nullptr) return nullptr;
    button->SetFurniData(decoration, isFirstFurni);
    furniButtons.emplace_back(button);
    return button;
}

// The free item's state and picture come first and do not depend on the offer buttons, which are
// then returned and spawned anew.
void MainStoreFurniContainer::OnStoreUpdate() {
    CheckForFreeFurniAD();
    CheckForFreeFurniAvailability();
    SetFreeFurniImage();
    DespawnAll(furniButtons);
    for (const std::string& id : storeManger->StoreFurnitureIds()) {
        auto decoration = std::dynamic_pointer_cast<DecorationData>(Lookup(id));
        if (!decoration) {
            engine::Debug::LogWarning("Store item " + id + " is not a decoration; it is not offered");
            // One unusable ID is skipped and the rest of the stock is still offered.
            continue;
        }
        SpawnButton(decoration, false);
    }
}

void MainStoreFurniContainer::SpawnFirstFurniToBuy() {
    // Adds the first decoration after the buttons already listed, marked as the first furniture.
    // It stays until the next stock update clears the list.
    if (storeManger && storeManger->furniStoreData)
        if (const auto& first = storeManger->furniStoreData->firstDecoration.get()) SpawnButton(first, true);
}

void MainStoreFurniContainer::OnTimerUpdate(int32_t timer) {
    if (remainingTime) remainingTime->SetText(FormatStoreCountdown(timer));
}

void MainStoreFurniContainer::OnInventoryUpdate() {
    // Only the check marks follow the inventory; the offers themselves change with the stock.
    for (auto& b : furniButtons)
        if (b) b->UpdateCheckMark();
}

// Swaps the free item's picture in three steps: forget the load still under way, release the
// sprite already shown, then start the new load. If the old load were kept, its picture could
// arrive late and replace the new one.
void MainStoreFurniContainer::SetFreeFurniImage() {
    freeImagePictures_.Forget();
    // The flag is true only after a sprite was really set, so a picture is released once and a
    // load that never finished is not released here.
    if (loadedFreeItemAddressable && freeFurniImage) {
        AddressablesManager::Release(freeFurniImage.get());
        loadedFreeItemAddressable = false;
    }
    const auto free = FreeFurni();
    // Without a free item no load is started, and the flag stays false.
    if (!free) return;
    freeImagePictures_.Load(this, free->gameFrontSprite, [this](std::shared_ptr<engine::Sprite> sprite) {
        OnFreeFurniSpriteLoaded(std::move(sprite));
    });
}

void MainStoreFurniContainer::OnFreeFurniSpriteLoaded(std::shared_ptr<engine::Sprite> sprite) {
    // With no sprite or no image to show it in, the flag is not set, so the next swap has nothing
    // to release.
    if (!sprite || !freeFurniImage) return;
    freeFurniImage->SetSprite(std::move(sprite));
    loadedFreeItemAddressable = true;
}

void MainStoreFurniContainer::CheckForFreeFurniAD() {
    if (freeFurniButton)
        freeFurniButton->SetInteractable(Nimbo::Ads()->IsAdCappedAvailable(PlacementKeys::FreeFurniKey));
}

void MainStoreFurniContainer::CheckForFreeFurniAvailability() {
    if (!storeManger) return;
    // Only an ID that resolves to a decoration counts as a free item; with any other ID both looks
    // stay hidden.
    SetLooks(freeFurniButton, unclaimedFreeCropButton, claimedFreeCropButton, FreeFurni() != nullptr,
             storeManger->CurrentStore().claimedFreeItem);
}

void MainStoreFurniContainer::ClaimFreeFurni() {
    // Lets the callback find out whether the page still exists when the video ends.
    engine::Ref<MainStoreFurniContainer> self = this;
    Nimbo::Ads()->ShowVideoAd(
        [self](const PlacementReward& placement, bool result) {
            if (self) self->OnFinishFreeFurniAD(placement, result);
        },
        PlacementKeys::FreeFurniKey);
}

void MainStoreFurniContainer::OnFinishFreeFurniAD(const PlacementReward&, bool result) {
    if (!result) {
        engine::Debug::Log("Ad for free furni fail");
        return;
    }
    // Read after the video, so the gift comes from the stock as it is now. The local copy also
    // keeps the checked item and the given item the same if saving the claim changes the stock.
    const auto free = FreeFurni();
    if (!free || storeManger->CurrentStore().claimedFreeItem) return;
    // Saved before the looks are set again below, as they read claimedFreeItem.
    storeManger->SaveClaimFreeFurni();
    ShowFreeReward(RewardType::Furniture, free);
    CheckForFreeFurniAD();
    CheckForFreeFurniAvailability();
}

void MainStoreFurniContainer::RefreshStore() {
    // Both ways are handed over as delegates, and the placement is the one that RefreshStoreByAD
    // plays its video for.
    AskRefresh(engine::Delegate<void()>::Bind<&MainStoreFurniContainer::RefreshStoreByAD>(this),
               engine::Delegate<void()>::Bind<&MainStoreFurniContainer::RefreshStoreByGems>(this),
               PlacementKeys::RefreshFurnisKey);
}

void MainStoreFurniContainer::RefreshStoreByAD() {
    engine::Ref<MainStoreFurniContainer> self = this;
    Nimbo::Ads()->ShowVideoAd(
        [self](const PlacementReward& placement, bool result) {
            if (self) self->OnRefreshStoreADFinished(placement, result);
        },
        PlacementKeys::RefreshFurnisKey);
}

void MainStoreFurniContainer::RefreshStoreByGems() {
    // A new stock and a new countdown, as the video gives.
    if (storeManger) storeManger->RefreshStoreByAD();
}

void MainStoreFurniContainer::OnRefreshStoreADFinished(const PlacementReward&, bool result) {
    // Without a finished video neither the stock nor its countdown changes.
    if (!result) {
        engine::Debug::LogWarning("RewardedVideo skipped.");
        return;
    }
    storeManger->RefreshStoreByAD();
}
