/*
 * Runs the buy dialog: it shows one item, lets the player change the amount, checks the price
 * against the coins and completes the purchase. SetData must run before the dialog is used; it
 * fills the picture component first and then reads name, price and ID back from it. Each change of
 * amount goes through UpdateItemAmount, which keeps the shown total, currentPrice and the buy
 * button in step. BuyItem closes the dialog, hands the items to the reward window, charges
 * currentPrice and then updates counters, tutorial flags and analytics.
 */
#include "economy/stores/MainStoreBuyItemUI.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/catalogue/AddressablesManager.h"
#include "core/records/HarvestableData.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/stores/FurniStoreManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenShortcuts.h"
#include "presentation/windows/MenuController.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "selling/rewards/NewRewardUI.h"
#include "services/analytics/AnalyticsManager.h"

using TesseraFramework::MenuController;
using TesseraFramework::UITransitionType;
using TesseraFramework::Tilemap2D::Tile2DContent;

// ---- picture ----
void MainStoreItemImage::DisableAllContainers() {
    // The list holds pointers to the members, so no reference is copied, and a group that was not
    // assigned is skipped.
    for (auto* group : {&furniContainer, &cropContainer, &flowerContainer, &treeContainer})
        if (*group) (*group)->SetActive(false);
}

void MainStoreItemImage::ReleasePictures() { pictures_.ReleaseAll(); }

void MainStoreItemImage::Load(const engine::AssetReference& reference, engine::Ref<engine::ui::Image> image) {
    pictures_.LoadInto(this, reference, std::move(image));
}

void MainStoreItemImage::SetItemData(const std::shared_ptr<FarmObjectData>& objectData) {
    // The last item's pictures and groups are cleared first, so a change from a tree to a chair
    // leaves no tree parts showing.
    ReleasePictures();
    DisableAllContainers();
    if (!objectData) return;
    auto show = [](const engine::Ref<engine::GameObject>& group) {
        if (group) group->SetActive(true);
    };
    // The four casts are tested one by one and not as a chain, so each group whose type matches is
    // shown.
    if (auto* harvestable = dynamic_cast<HarvestableData*>(objectData.get())) {
        show(cropContainer);
        Load(harvestable->uiSpriteIcon(), cropImage);
    }
    if (auto* decoration = dynamic_cast<DecorationData*>(objectData.get())) {
        show(furniContainer);
        Load(decoration->gameFrontSprite, furniImage);
    }
    if (auto* tree = dynamic_cast<TreeData*>(objectData.get())) {
        show(treeContainer);
        Load(tree->baseTree, treeBaseImage);
        Load(tree->grownTrunkSprite, treeTrunkImage);
        Load(tree->grownBushSprite, treeBushImage);
        Load(tree->ripeningCropTreeSprite, treeFruitImage);
    }
    if (auto* flower = dynamic_cast<FlowerData*>(objectData.get())) {
        show(flowerContainer);
        Load(flower->uiSpriteIcon(), flowerImage);
        Load(flower->baseSprite, flowerBaseImage);
    }
    // These copies are what the dialog's SetData reads back for its labels and price.
    itemName = objectData->DisplayName();
    itemPrice = objectData->buyPrice;
    itemID = objectData->ID();
}

// ---- dialog ----
void MainStoreBuyItemUI::Awake() {
    MenuWindow::Awake();
    if (background) {
        // The alpha set in the scene has to be saved before the background is made transparent;
        // Show fades back to this value.
        originalAlpha = background->color().a;
        noAlphaColor = background->color();
        noAlphaColor.a = 0.0f;
        background->SetColor(noAlphaColor);
    }
}

void MainStoreBuyItemUI::Start() {
    // A change of the furniture stock closes the dialog through OnStoreUpdate. With no furniture
    // store there is nothing to follow.
    if (FurniStoreManager* store = FurniStoreManager::instance())
        store->StoreUpdate += engine::Delegate<void()>::Bind<&MainStoreBuyItemUI::OnStoreUpdate>(this);
}

void MainStoreBuyItemUI::OnDestroy() {
    // Removal needs a delegate bound to the same method and object as in Start.
    if (FurniStoreManager* store = FurniStoreManager::instance())
        store->StoreUpdate -= engine::Delegate<void()>::Bind<&MainStoreBuyItemUI::OnStoreUpdate>(this);
}

void MainStoreBuyItemUI::Show(float animationTime, UITransitionType animationType, float showDelay,
                              Callback OnComplete) {
    MenuWindow::Show(animationTime, animationType, showDelay, std::move(OnComplete));
    if (background) {
        // Only the alpha changes; the fade starts from the present colour and lasts as long as the
        // window's own animation.
        engine::Color target = background->color();
        target.a = originalAlpha;
        engine::tween::DOColor(background.get(), target, animationTime).SetEase(engine::tween::Ease::Linear);
    }
}

void MainStoreBuyItemUI::Hide(float animationTime, UITransitionType animationType, Callback OnComplete) {
    MenuWindow::Hide(animationTime, animationType, std::move(OnComplete));
    if (background) {
        engine::Color target = background->color();
        target.a = 0.0f;
        engine::tween::DOColor(background.get(), target, animationTime).SetEase(engine::tween::Ease::Linear);
    }
    // Nothing of the item stays loaded once the dialog is closed.
    if (storeImageController) storeImageController->ReleasePictures();
}

void MainStoreBuyItemUI::HandleCompleteHideAnimation() {
    MenuWindow::HandleCompleteHideAnimation();
    // Sets the exact transparent colour once the window is hidden, so the next Show starts its
    // fade from alpha 0.
    if (background) background->SetColor(noAlphaColor);
}

// Starts a fresh purchase of one item: the amount goes back to 1, whatever was chosen for the item
// before. The last argument is not used.
void MainStoreBuyItemUI::SetData(const std::shared_ptr<FarmObjectData>& _farmObjectData,
                                 Tile2DContent _tileContent, bool) {
    farmObjectData = _farmObjectData;
    if (storeImageController) storeImageController->SetItemData(_farmObjectData);
    const MainStoreItemImage* picture = storeImageController.get();
    if (itemNameText && picture) itemNameText->SetText(picture->GetItemname());
    if (priceText && picture) priceText->SetText(std::to_string(picture->GetItemPrice()));
    currentPrice = objectPrice = picture ? picture->GetItemPrice() : 0;
    furniID = picture ? picture->GetItemID() : std::string();
    currentBuyAmount = 1;
    if (buyAmountText) buyAmountText->SetText("1");
    // Having exactly the price is enough: with 100 coins an item at 100 can be bought, one at 101
    // cannot.
    if (buyButton) buyButton->SetInteractable(CurrencyManager::Instance()->RealCoins() >= currentPrice);
    tileContent = _tileContent;
}

void MainStoreBuyItemUI::IncreaseBuyAmount() {
    // The amount has no upper limit here; UpdateItemAmount disables the buy button once the total
    // exceeds the coins.
    ++currentBuyAmount;
    UpdateItemAmount();
}

void MainStoreBuyItemUI::DecreaseBuyAmount() {
    // Stops at 1, so the amount and the total cannot reach zero or turn negative through this
    // button.
    if (currentBuyAmount < 2) return;
    --currentBuyAmount;
    UpdateItemAmount();
}

void MainStoreBuyItemUI::UpdateItemAmount() {
    if (buyAmountText) buyAmountText->SetText(std::to_string(currentBuyAmount));
    // In 64 bits: a large amount of a dear item must not wrap round to a small price.
    const int64_t price = static_cast<int64_t>(currentBuyAmount) * objectPrice;
    // An amount of 3 at 250 gives 750. An amount of 300,000 at 10,000 gives 3,000,000,000, which
    // is above INT32_MAX and is held at 2,147,483,647.
    currentPrice = static_cast<int32_t>(std::min<int64_t>(price, INT32_MAX));
    if (priceText) priceText->SetText(std::to_string(currentPrice));
    if (buyButton) buyButton->SetInteractable(CurrencyManager::Instance()->RealCoins() >= currentPrice);
}

// Completes the purchase at currentPrice, the total last worked out by SetData or
// UpdateItemAmount. The item record stays usable after the dialog closes because farmObjectData
// shares its ownership.
void MainStoreBuyItemUI::BuyItem() {
    if (!farmObjectData) return;
    MenuController* menus = MenuController::Instance();
    // Read once before anything changes, so the windows closed here and the flag given to the
    // reward window rest on the same answer.
    const bool tutorialFinished = SunnyAcreTutorial::IsTutorialFinished();
    menus->GoBack(-1.0f);
    // During the tutorial a second step back also leaves the window beneath the dialog.
    if (!tutorialFinished) menus->GoBack(-1.0f);

    const bool decoration = dynamic_cast<const DecorationData*>(farmObjectData.get()) != nullptr;
    const RewardType type = decoration ? RewardType::Furniture : RewardType::Harvestable;
    // Fences and floors come in packs of five. An amount of 3 gives 15 pieces, while the price
    // still counts 3 purchases.
    const int32_t unitsPerBought =
        (tileContent == Tile2DContent::FenceHor || tileContent == Tile2DContent::FenceVert ||
         tileContent == Tile2DContent::Floor)
            ? 5
            : 1;
    RewardsData rewards;
    rewards.farmobjectRewards.emplace_back(type, unitsPerBought * currentBuyAmount, farmObjectData);
    // The items are owed in the same step as the charge: the save holds both or neither.
    auto* rewardWindow = dynamic_cast<NewRewardUI*>(menus->GetWindowByID(NewRewardUI::kWindowId));
    if (rewardWindow != nullptr) {
        rewardWindow->SetRewards(std::move(rewards), !tutorialFinished);
    } else {
        // With no reward window to take them, the items are credited directly, so the charge below
        // is still matched by goods.
        NewRewardUI::CreditWithoutWindow(rewards);
    }
    CurrencyManager::Instance()->UpdateCoins(-currentPrice);
    // The window opens after the charge, with its rewards already set.
    if (rewardWindow != nullptr) menus->ShowWindow(NewRewardUI::kWindowId, false, -1, -1.0f);

    const nlohmann::ordered_json parameters{{ITEM_ID_PARAMETER_NAME, farmObjectData->ID()},
                                            {BOUGHT_ITEMS_PARAMETER_NAME, unitsPerBought}};
    InventoryDataEntity& inventory = InventoryDataController::Instance()->MyInventoryData();
    // The first-purchase flags set here matter outside the dialog: the seed flag lets the other
    // seed buttons react and shows the seed page's action controls. The three seed kinds share one
    // counter and one event.
    switch (farmObjectData->DataType()) {
        case FarmObjectDataType::Decoration:
            inventory.BoughtFurnisCount += unitsPerBought;
            SunnyAcreTutorial::SetHasBoughtFirstFurni(true);
            AnalyticsManager::SendCustomEvent(BUY_FURNI_EVENT_NAME, parameters);
            break;
        case FarmObjectDataType::Harvestable:
        case FarmObjectDataType::Flower:
        case FarmObjectDataType::Tree:
            inventory.BoughtSeedsCount += unitsPerBought;
            SunnyAcreTutorial::SetHasBoughtFirstSeed(true);
            AnalyticsManager::SendCustomEvent(BUY_SEED_EVENT_NAME, parameters);
            break;
        default:
            break;
    }
}

// Buys through the furniture store instead of the reward window. An item that is not a decoration
// is turned away before the tutorial flag is set.
void MainStoreBuyItemUI::BuyFirstFurni() {
    auto decoration = std::dynamic_pointer_cast<DecorationData>(farmObjectData);
    if (!decoration) return;
    SunnyAcreTutorial::SetHasBoughtFirstFurni(true);
    if (FurniStoreManager* store = FurniStoreManager::instance())
        store->BuyFurni(decoration, currentBuyAmount, 0);
    // Works out the total and the buy button again after the store has handled the purchase.
    UpdateItemAmount();
    MenuController::Instance()->GoBack(-1.0f);
}

void MainStoreBuyItemUI::OnStoreUpdate() {
    // The check is needed because GoBack names no window: with the dialog closed it would act on
    // another one.
    if (MenuController::Instance()->IsWindowShowing(kWindowId)) MenuController::Instance()->GoBack(-1.0f);
}
