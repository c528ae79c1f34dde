/*
 * Runs the level-up window and its pop-in reward cards. SetData fills in the level number and
 * hands the row's items to the container; when the window starts showing, a routine takes a pooled
 * card for each farm object, starts loading its picture and, once the cards are placed, scales
 * them up one after another. A tap starts the out animation, whose end event goes back in the
 * menu, and the finished hide returns the cards to the pool. SetData must therefore come before
 * the window starts showing. Cards are reused, so both Init overloads first clear what the last
 * use left.
 */
#include "progression/levels/NewLevelUI.h"

#include <string>
#include <utility>

#include "core/catalogue/AddressablesManager.h"
#include "core/records/HarvestableData.h"
#include "core/records/SaleStandData.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/base/Delegate.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"

using TesseraFramework::MenuController;

// ---- Card ----

void NewUnlockedFarmobjectItem::ApplyColors(const CardColors& colors) {
    if (backgroundImage) backgroundImage->SetColor(colors.background);
    if (backgroundLight) backgroundLight->SetColor(colors.backgroundLight);
    if (lineImage) lineImage->SetColor(colors.line);
}

namespace {
void SetShown(const engine::Ref<engine::GameObject>& go, bool value) {
    if (go) go->SetActive(value);
}

// The card picture of a farm object; null for a kind that has none.
const engine::AssetReference* CardPicture(const FarmObjectData& data) {
    if (auto* stand = dynamic_cast<const SaleStandData*>(&data)) return &stand->gameFrontSprite;
    if (auto* deco = dynamic_cast<const DecorationData*>(&data)) return &deco->gameFrontSprite;
    // Trees answer their own mini icon here.
    if (auto* harvestable = dynamic_cast<const HarvestableData*>(&data))
        return &harvestable->uiMiniSpriteIcon();
    return nullptr;
}

bool IsCropCard(const FarmObjectData& data) { return dynamic_cast<const HarvestableData*>(&data) != nullptr; }
}  // namespace

void NewUnlockedFarmobjectItem::Init(const std::shared_ptr<FarmObjectData>& data, bool isUnlockableFurni) {
    // Must run before the new record is stored, because CleanImage resets myFarmObjectData_.
    CleanImage();
    myFarmObjectData_ = data;
    isUnlockableFurni_ = isUnlockableFurni;
    if (!data) return;
    if (itemNameText) itemNameText->SetText(data->DisplayName());
    const engine::AssetReference* picture = CardPicture(*data);
    if (picture == nullptr) return;
    pictures_.Load(this, *picture,
                   [this](std::shared_ptr<engine::Sprite> sprite) { OnPictureLoaded(std::move(sprite)); });
}

void NewUnlockedFarmobjectItem::OnPictureLoaded(std::shared_ptr<engine::Sprite> sprite) {
    SetShown(unlockedBottomFrame, false);
    // This copy is kept before sprite is moved away below, so that CleanImage can release the
    // loaded picture later.
    loaded_ = sprite;
    if (rewardImage) {
        rewardImage->SetSprite(std::move(sprite));
        rewardImage->SetEnabled(true);
    }
    SetShown(currencyTypeIcon, false);
    SetShown(farmObjectTypeIcon, true);
    if (myFarmObjectData_ && IsCropCard(*myFarmObjectData_)) {
        ApplyColors(cropColors);
        if (typeIcon) typeIcon->SetSprite(cropIconSprite);
        SetShown(unlockedBottomFrame, true);
    } else {
        ApplyColors(furniColors);
        if (typeIcon) typeIcon->SetSprite(furniIconSprite);
        // A crop shows the frame regardless, furniture only when Init was told it is unlockable.
        SetShown(unlockedBottomFrame, isUnlockableFurni_);
    }
    // A picture may arrive after the card was switched off; cleaning at once releases it instead
    // of holding it until the next use.
    if (!gameObject()->activeInHierarchy()) CleanImage();
}

void NewUnlockedFarmobjectItem::Init(int32_t currencyAmount,
                                     HarvestableConstants::CurrencyTypes currencyType) {
    CleanImage();
    SetShown(currencyTypeIcon, true);
    SetShown(farmObjectTypeIcon, false);
    if (currencyAmountText) currencyAmountText->SetText("+" + std::to_string(currencyAmount));
    SetShown(unlockedBottomFrame, false);
    using CurrencyTypes = HarvestableConstants::CurrencyTypes;
    // The currency sprites are the card's own fields, so loaded_ stays empty and nothing is loaded
    // or released for such a card.
    if (currencyType == CurrencyTypes::Coins) {
        if (rewardImage) {
            rewardImage->SetSprite(coinSprite);
            rewardImage->SetEnabled(true);
        }
        if (itemNameText) itemNameText->SetText("Coins");
        ApplyColors(currencyColors);
    } else if (currencyType == CurrencyTypes::FurniTickets) {
        if (rewardImage) {
            rewardImage->SetSprite(furniTicketsSprite);
            rewardImage->SetEnabled(true);
        }
        if (itemNameText) itemNameText->SetText("Tickets");
        ApplyColors(furniColors);
    }
}

void NewUnlockedFarmobjectItem::CleanImage() {
    pictures_.Forget();
    if (rewardImage) {
        rewardImage->SetEnabled(false);
        rewardImage->SetSprite(nullptr);
    }
    myFarmObjectData_.reset();
    // Only a loaded picture is released. The image let go of it above, so it no longer refers to a
    // sprite being released.
    if (loaded_) {
        AddressablesManager::Release(loaded_);
        loaded_.reset();
    }
}

// ---- Container ----

void NewLevelUnlockedFarmObjectItemsContainer::UpdatePage(const ItemPage& pageItems) {
    myPageItems = pageItems.items;
}

void NewLevelUnlockedFarmObjectItemsContainer::ClearPages() {
    if (PoolManager* pools = PoolManager::Instance()) {
        TemplatePool& pool = pools->Pools[newLevelItemPoolKey];
        for (auto& card : spawnedNewLevelItemList)
            if (card) pool.Despawn(card->gameObject());
    }
    spawnedNewLevelItemList.clear();
    popStarted_ = false;
}

NewUnlockedFarmobjectItem* NewLevelUnlockedFarmObjectItemsContainer::Take() {
    engine::GameObject* go = PoolManager::Instance()->Pools[newLevelItemPoolKey].Spawn({}, {});
    return go != nullptr ? go->GetComponent<NewUnlockedFarmobjectItem>() : nullptr;
}

void NewLevelUnlockedFarmObjectItemsContainer::SpawnCurrencyRewards(
    int32_t currenyAmount, HarvestableConstants::CurrencyTypes currencyType) {
    NewUnlockedFarmobjectItem* card = Take();
    if (card == nullptr) return;
    card->Init(currenyAmount, currencyType);
    engine::Transform* t = card->transform();
    t->SetParent(containerTransform.get(), false);
    t->SetLocalScale({0, 0, 0});
    t->SetAsLastSibling();
    // Listed at once rather than after several waits, so a currency card spawned by SetData pops
    // in before the item cards.
    spawnedNewLevelItemList.emplace_back(card);
}

void NewLevelUnlockedFarmObjectItemsContainer::SetCurrencyRewards(int32_t coins, int32_t furniTickets) {
    if (coins > 0) SpawnCurrencyRewards(coins, HarvestableConstants::CurrencyTypes::Coins);
    if (furniTickets > 0)
        SpawnCurrencyRewards(furniTickets, HarvestableConstants::CurrencyTypes::FurniTickets);
}

// The routine runs on across frames, so data is taken by value, and the card is held in a Ref that
// is tested again after each wait.
engine::Routine NewLevelUnlockedFarmObjectItemsContainer::SpawnCard(std::shared_ptr<FarmObjectData> data,
                                                                    bool isUnlockableFurni) {
    engine::Ref<NewUnlockedFarmobjectItem> card = Take();
    co_await engine::WaitForEndOfFrame{};
    if (!card) co_return;
    card->Init(data, isUnlockableFurni);
    co_await engine::WaitForEndOfFrame{};
    if (!card) co_return;
    engine::Transform* t = card->transform();
    t->SetParent(containerTransform.get(), false);
    t->SetLocalScale({0, 0, 0});
    t->SetAsLastSibling();
    co_await engine::WaitForEndOfFrame{};
    // A card joins the list only after three end-of-frame waits; four items thus take twelve.
    if (card) spawnedNewLevelItemList.push_back(card);
}

// The items are copied into the routine, so a later UpdatePage cannot change the list while it is
// being walked. Each card is awaited before the next begins, which keeps the pop order equal to
// the page order.
engine::Routine NewLevelUnlockedFarmObjectItemsContainer::SpawnItemsInUI(Items pageItems) {
    popStarted_ = false;
    for (const auto& item : pageItems) {
        auto data = std::dynamic_pointer_cast<FarmObjectData>(item);
        if (!data) continue;  // empty slots and features get no card
        co_await SpawnCard(std::move(data), false);
    }
    if (unlockablesFurnisSO) co_await SpawnUnlockablesFurnisInUI();
    TweenRewardsScale();
}

engine::Routine NewLevelUnlockedFarmObjectItemsContainer::SpawnUnlockablesFurnisInUI() {
    Items furnis = unlockablesFurnisSO.value_or(Items{});
    for (const auto& item : furnis) {
        auto data = std::dynamic_pointer_cast<FarmObjectData>(item);
        if (!data) continue;
        co_await SpawnCard(std::move(data), true);
    }
    // Cleared after use, so the next showing does not repeat these cards.
    unlockablesFurnisSO.reset();
}

void NewLevelUnlockedFarmObjectItemsContainer::SpawnLevelupItems() {
    StartRoutine(SpawnItemsInUI(myPageItems));
}

// Append chains the tweens, so they run one after another: with timeScalingRewards at 0.2, five
// cards take one second. Currency cards are in the same list and take part.
void NewLevelUnlockedFarmObjectItemsContainer::TweenRewardsScale() {
    auto sequence = engine::tween::NewSequence();
    for (auto& card : spawnedNewLevelItemList) {
        if (!card) continue;
        sequence.Append(engine::tween::DOScale(card->transform(), 1.0f, timeScalingRewards)
                            .SetEase(engine::tween::Ease::Linear));
    }
    popStarted_ = true;
}

// ---- Window ----

void NewLevelUI::RegisterAnimationEvents() {
    using engine::anim::AnimationEvents;
    // Animation clips reach these methods by name, so the strings must match the event names in
    // the clips.
    AnimationEvents::Register("EnableTap", &NewLevelUI::EnableTap);
    AnimationEvents::Register("OnFinishOutAnimation", &NewLevelUI::OnFinishOutAnimation);
}

void NewLevelUI::SetData(const FarmLevelObject& newLevel) {
    if (levelText) levelText->SetText(std::to_string(newLevel.level));
    if (!itemsContainer) return;
    const LevelUnlocks& unlocks = newLevel.unlockablesData;
    // The order of filling is the order of the cards. Features are passed along too but get no
    // card in SpawnItemsInUI, and links without an asset come through as null and are skipped
    // there.
    ItemContainerUI::Items items;
    for (const auto& link : unlocks.unlockableHarvestables) items.push_back(link.get());
    for (const auto& link : unlocks.unlockableFeatures) items.push_back(link.get());
    for (const auto& link : unlocks.farmobjectRewards) items.push_back(link.get());
    // Shown only: the level-up itself credits no coins.
    if (unlocks.coinsReward > 0)
        itemsContainer->SpawnCurrencyRewards(unlocks.coinsReward, HarvestableConstants::CurrencyTypes::Coins);
    itemsContainer->SetData(std::move(items), HasPageItemLimit, MaxPageItems, 0);
}

void NewLevelUI::Initialize() {
    MenuWindow::Initialize();
    if (myAnimator) myAnimator->SetEnabled(false);
    // Meant to run once per window: a further call would add the handlers again and spawn the
    // cards twice.
    OnStartShowingEvent += engine::Delegate<void()>::Bind<&NewLevelUI::OnStartShowing>(this);
    OnFinishHidingEvent += engine::Delegate<void()>::Bind<&NewLevelUI::OnFinishHiding>(this);
}

void NewLevelUI::OnStartShowing() {
    if (myAnimator) {
        // Initialize and OnFinishHiding leave the animator off, so it is switched on before the
        // trigger is set.
        myAnimator->SetEnabled(true);
        myAnimator->SetTrigger(triggerInAnima);
    }
    isTapEnabled = false;
    if (itemsContainer)
        itemsContainer->StartRoutine(itemsContainer->SpawnItemsInUI(itemsContainer->myPageItems));
}

void NewLevelUI::OnTapWindow() {
    if (!isTapEnabled) return;
    // Cleared on the first accepted tap, so further taps during the out animation do not trigger
    // it again.
    isTapEnabled = false;
    if (myAnimator) myAnimator->SetTrigger(triggerOutAnim);
}

void NewLevelUI::OnFinishOutAnimation() {
    if (MenuController* menus = MenuController::Instance()) menus->GoBack();
}

void NewLevelUI::OnFinishHiding() {
    if (myAnimator) myAnimator->SetEnabled(false);
    // Done after hiding, so the cards stay in place through the out animation and the next showing
    // starts with an empty list.
    if (itemsContainer) itemsContainer->ClearPages();
}
