/*
 * Declares the level-up window in three layers: NewLevelUI refers to one container, the container
 * keeps the list of cards it has spawned, and a card holds the data and picture of a single
 * reward. The window receives a FarmLevelObject through SetData. The container gathers plain
 * items, unlockable furnis and currency amounts separately, and its spawning methods are routines,
 * so the cards appear over several frames instead of all within one call. A card gives up its
 * picture when it is disabled.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/PictureLoads.h"
#include "core/records/FarmObjectData.h"
#include "core/records/HarvestableConstants.h"
#include "economy/widgets/ItemContainerUI.h"
#include "engine/anim/Animator.h"
#include "engine/base/Color.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuWindow.h"
#include "progression/levels/FarmLevelData.h"

// One card of the level-up window: an unlocked seed, an item reward or a currency amount.
class NewUnlockedFarmobjectItem : public engine::MonoBehaviour {
public:
    // Groups the colours so that one argument to ApplyColors carries a whole palette; a colour
    // left unassigned stays white.
    struct CardColors {
        engine::Color background = engine::Color::white;
        engine::Color backgroundLight = engine::Color::white;
        engine::Color line = engine::Color::white;
    };

    engine::Ref<engine::ui::Image> rewardImage;
    engine::Ref<engine::GameObject> unlockedBottomFrame;
    engine::Ref<engine::GameObject> currencyTypeIcon;
    engine::Ref<engine::GameObject> farmObjectTypeIcon;
    engine::Ref<engine::ui::Image> typeIcon;
    engine::Ref<engine::ui::Image> backgroundImage;
    engine::Ref<engine::ui::Image> backgroundLight;
    engine::Ref<engine::ui::Image> lineImage;
    engine::Ref<engine::ui::Text> currencyAmountText;
    engine::Ref<engine::ui::Text> itemNameText;
    std::shared_ptr<engine::Sprite> coinSprite;
    std::shared_ptr<engine::Sprite> furniTicketsSprite;
    std::shared_ptr<engine::Sprite> cropIconSprite;
    std::shared_ptr<engine::Sprite> furniIconSprite;
    CardColors currencyColors;
    CardColors cropColors;
    CardColors furniColors;

    const std::shared_ptr<FarmObjectData>& myFarmObjectData() const { return myFarmObjectData_; }
    // Reads false on a card that has not been filled yet, so the answer means something only after
    // Init.
    bool isUnlockableFurni() const { return isUnlockableFurni_; }

    // The argument types pick the overload: farm object data with its furni flag here, or an
    // amount with its currency type below.
    void Init(const std::shared_ptr<FarmObjectData>& data, bool isUnlockableFurni);
    void Init(int32_t currencyAmount, HarvestableConstants::CurrencyTypes currencyType);
    void CleanImage();

protected:
    // Disabling a card is enough to clean it. CleanImage is public as well, so it can run twice in
    // a row or on a card that never had a picture.
    void OnDisable() override { CleanImage(); }

private:
    void ApplyColors(const CardColors& colors);
    void OnPictureLoaded(std::shared_ptr<engine::Sprite> sprite);

    std::shared_ptr<FarmObjectData> myFarmObjectData_;
    bool isUnlockableFurni_ = false;
    std::shared_ptr<engine::Sprite> loaded_;
    // A picture that arrives after the card was cleaned or re-used is released unseen.
    PictureLoads pictures_;
};

// The cards of the level-up window: a paged grid whose page is only kept, and spawned card by
// card (one step per frame end) when the window shows.
class NewLevelUnlockedFarmObjectItemsContainer : public ItemContainerUI {
public:
    std::string newLevelItemPoolKey = "NewLevelUnlocked_ItemUI";
    engine::Ref<engine::Transform> containerTransform;
    float timeScalingRewards = 0.25f;
    // Unset means that no list was handed over, which differs from a list that is present but
    // empty.
    std::optional<Items> unlockablesFurnisSO;
    Items myPageItems;
    std::vector<engine::Ref<NewUnlockedFarmobjectItem>> spawnedNewLevelItemList;

    void SpawnCurrencyRewards(int32_t currenyAmount, HarvestableConstants::CurrencyTypes currencyType);
    void SetCurrencyRewards(int32_t coins, int32_t furniTickets);
    // Takes the list by value because the routine goes on running in later frames, when the
    // caller's own list may be gone.
    engine::Routine SpawnItemsInUI(Items pageItems);
    void SpawnLevelupItems();
    // Only stores the list, replacing an earlier one; nothing is spawned here. Taking it by value
    // and moving it spares a copy when the caller passes a temporary.
    void SetUnlockablesFurnis(Items pageItems) { unlockablesFurnisSO = std::move(pageItems); }
    engine::Routine SpawnUnlockablesFurnisInUI();
    void TweenRewardsScale();
    // The pop-in of the last spawn run has been started.
    bool popStarted() const { return popStarted_; }

    void UpdatePage(const ItemPage& pageItems) override;
    void ClearPages() override;

private:
    NewUnlockedFarmobjectItem* Take();
    // The shared pointer is passed by value for the same reason as the page list: the data has to
    // outlive the call that starts the routine.
    engine::Routine SpawnCard(std::shared_ptr<FarmObjectData> data, bool isUnlockableFurni);

    bool popStarted_ = false;
};

// The level-up window "NewLevel": the level number and what it brings, popping the cards in.
class NewLevelUI : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* kWindowId = "NewLevel";
    static constexpr const char* kAnimatorPath = "Animators/NewLevel";

    engine::Ref<engine::anim::Animator> myAnimator;
    engine::Ref<engine::ui::Text> levelText;
    engine::Ref<NewLevelUnlockedFarmObjectItemsContainer> itemsContainer;
    int32_t MaxPageItems = 3;
    bool HasPageItemLimit = true;
    // Starts false and is raised by EnableTap. No method here is named for lowering it, so code
    // that wants taps off again writes the field directly.
    bool isTapEnabled = false;
    std::string triggerOutAnim = "outAnim";
    std::string triggerInAnima = "inAnim";

    void SetData(const FarmLevelObject& newLevel);
    void Initialize() override;
    void OnTapWindow();
    void EnableTap() { isTapEnabled = true; }
    void OnFinishOutAnimation();

    static void RegisterAnimationEvents();

private:
    void OnStartShowing();
    void OnFinishHiding();
};
