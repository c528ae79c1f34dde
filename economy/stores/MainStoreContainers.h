/*
 * Declares the seed page and the furniture page of the main store, plus the formatter for their
 * countdown text. Each page is a MonoBehaviour holding a Ref to its store manager, a layout
 * Transform, the remaining-time text and its typed buy buttons. Both have the same groups of entry
 * points: handlers for stock, timer and inventory updates, refreshes by video or gems, and the
 * claim of one free item. The two classes share no base beyond MonoBehaviour, so a rule common to
 * both pages has to be changed in each of them.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/PictureLoads.h"
#include "economy/stores/MainStoreBuyButtons.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Forward declarations are enough here because the managers are held only through Ref and the
// reward is passed only by reference. Code that uses their members must include the full
// definitions itself.
class SeedStoreManager;
class FurniStoreManager;
namespace Corvane::CentrilizedManager {
struct PlacementReward;
}

// The countdown text: whole days are dropped ("01:01:01" for a day, an hour, a minute, a second).
std::string FormatStoreCountdown(int32_t seconds);

// The seed page of the main store: the seed store's stock, its free seed and its countdown.
class MainStoreCropsContainer : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> actionsLayout;
    engine::Ref<engine::Transform> buttonsLayout;
    engine::Ref<engine::ui::Text> remainingTime;
    engine::Ref<engine::GameObject> refreshByAdButton;
    engine::Ref<engine::ui::Button> freeCropButton;
    engine::Ref<MainStoreCropBuyButton> cropButton;
    engine::Ref<MainStoreFlowerBuyButton> flowerButton;
    engine::Ref<MainStoreTreeBuyButton> treeButton;
    engine::Ref<engine::GameObject> unclaimedFreeCropButton;
    engine::Ref<engine::GameObject> claimedFreeCropButton;
    // Crops, trees and flowers have separate button classes, so each kind keeps its own list. Code
    // that must touch the whole stock has to walk all three.
    std::vector<engine::Ref<MainStoreCropBuyButton>> cropsButtons;
    std::vector<engine::Ref<MainStoreTreeBuyButton>> treeButtons;
    std::vector<engine::Ref<MainStoreFlowerBuyButton>> flowerButtons;
    engine::Ref<SeedStoreManager> storeManger;
    std::shared_ptr<HarvestableData> freeCrop;

    void InitializeSeedStore();
    void OnStoreUpdate();
    void OnTimerUpdate(int32_t timer);
    void OnInventoryUpdate();
    void RefreshStore();
    void RefreshStoreByAD();
    // Takes no arguments and returns nothing, which fits the delegates of
    // RefreshConfirmationUI::SetRefreshData. That window deducts its gem price before it runs the
    // gem delegate.
    void RefreshStoreByGems();
    // The placement arrives by const reference, so copy it if it has to outlive the call.
    void OnRefreshStoreADFinished(const Corvane::CentrilizedManager::PlacementReward& placement, bool result);
    void ClaimFreeCrop();
    void OnFinishFreeCropAD(const Corvane::CentrilizedManager::PlacementReward& placement, bool result);
    void CheckForFreeCropAD();
    void CheckForFreeCropAvailability();
    void SetFreeCropImage();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};

// The furniture page of the main store.
class MainStoreFurniContainer : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> buttonsLayout;
    engine::Ref<engine::ui::Text> remainingTime;
    engine::Ref<engine::GameObject> refreshByAdButton;
    engine::Ref<engine::ui::Button> freeFurniButton;
    engine::Ref<engine::ui::Image> freeFurniImage;
    // These two fields carry the same names as on the seed page, but here they belong to the
    // furniture page.
    engine::Ref<engine::GameObject> unclaimedFreeCropButton;
    engine::Ref<engine::GameObject> claimedFreeCropButton;
    std::vector<engine::Ref<MainStoreFurniBuyButton>> furniButtons;
    engine::Ref<FurniStoreManager> storeManger;
    bool loadedFreeItemAddressable = false;

    void InitStoreManager();
    void OnStoreUpdate();
    void OnTimerUpdate(int32_t timer);
    void OnInventoryUpdate();
    void RefreshStore();
    void RefreshStoreByAD();
    void RefreshStoreByGems();
    void OnRefreshStoreADFinished(const Corvane::CentrilizedManager::PlacementReward& placement, bool result);
    void ClaimFreeFurni();
    void OnFinishFreeFurniAD(const Corvane::CentrilizedManager::PlacementReward& placement, bool result);
    void CheckForFreeFurniAD();
    void CheckForFreeFurniAvailability();
    void SetFreeFurniImage();
    void OnFreeFurniSpriteLoaded(std::shared_ptr<engine::Sprite> sprite);
    void SpawnFirstFurniToBuy();

    // The free decoration of the current stock; null when the stock has none.
    std::shared_ptr<DecorationData> FreeFurni() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    MainStoreFurniBuyButton* SpawnButton(const std::shared_ptr<DecorationData>& decoration,
                                         bool isFirstFurni);

    bool subscribed_ = false;
    // Held by value, so it is destroyed together with the page.
    PictureLoads freeImagePictures_;
};
