/*
 * Declares the buy dialog and the picture component it relies on. The dialog passes an item to the
 * picture, which shows the matching group of images and keeps the name, price and ID that the
 * dialog then reads. Amount, unit price and total live in the dialog and are changed together by
 * its own methods.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/PictureLoads.h"
#include "core/records/FarmObjectData.h"
#include "core/records/Tile2DContent.h"
#include "engine/base/Color.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/storage/AssetReference.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuWindow.h"

// The buy dialog's picture of the item. It gives back the pictures it loaded at the next item and
// when the dialog hides; a picture that arrives after that is given back unseen.
class MainStoreItemImage : public engine::MonoBehaviour {
public:
    // One group of images for each kind of item; SetItemData hides the four and then shows what
    // fits. A group may be left unassigned.
    engine::Ref<engine::GameObject> furniContainer;
    engine::Ref<engine::GameObject> cropContainer;
    engine::Ref<engine::GameObject> flowerContainer;
    engine::Ref<engine::GameObject> treeContainer;
    engine::Ref<engine::ui::Image> furniImage;
    engine::Ref<engine::ui::Image> cropImage;
    engine::Ref<engine::ui::Image> flowerBaseImage;
    engine::Ref<engine::ui::Image> flowerImage;
    engine::Ref<engine::ui::Image> treeBaseImage;
    engine::Ref<engine::ui::Image> treeTrunkImage;
    engine::Ref<engine::ui::Image> treeBushImage;
    engine::Ref<engine::ui::Image> treeFruitImage;
    // Name, price and ID of the item last set, copied from its record.
    std::string itemName;
    int32_t itemPrice = 0;
    std::string itemID;

    const std::string& GetItemname() const { return itemName; }
    int32_t GetItemPrice() const { return itemPrice; }
    const std::string& GetItemID() const { return itemID; }

    void SetItemData(const std::shared_ptr<FarmObjectData>& objectData);
    void DisableAllContainers();
    void ReleasePictures();

private:
    void Load(const engine::AssetReference& reference, engine::Ref<engine::ui::Image> image);

    // Holds the loads started through Load, so that ReleasePictures can give them back in one
    // call.
    PictureLoads pictures_;
};

// The main store's buy dialog "MainStoreBuyItem": an amount of one item, paid in coins and
// handed to the reward window.
class MainStoreBuyItemUI : public TesseraFramework::MenuWindow {
public:
    // The key by which MenuController finds and shows this dialog; the offer buttons use it too.
    static constexpr const char* kWindowId = "MainStoreBuyItem";
    static constexpr const char* BUY_SEED_EVENT_NAME = "Buy_Crop";
    static constexpr const char* BUY_FURNI_EVENT_NAME = "Buy_Deco";
    static constexpr const char* ITEM_ID_PARAMETER_NAME = "item_id";
    static constexpr const char* BOUGHT_ITEMS_PARAMETER_NAME = "bought_items";

    engine::Ref<engine::ui::Text> itemNameText;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::ui::Text> buyAmountText;
    engine::Ref<engine::ui::Button> buyButton;
    engine::Ref<MainStoreItemImage> storeImageController;
    engine::Ref<engine::ui::Image> background;
    // Number of purchases, not of pieces: one purchase of a fence or floor gives five. SetData
    // starts it at 1 and DecreaseBuyAmount does not go below that.
    int32_t currentBuyAmount = 1;
    // The total for the chosen amount, capped at INT32_MAX; this is the sum BuyItem charges.
    int32_t currentPrice = 0;
    // The price of a single purchase. It stays fixed while the amount changes, so the total is
    // always worked out afresh from it.
    int32_t objectPrice = 0;
    std::string furniID;
    // Decides the pack size in BuyItem.
    TesseraFramework::Tilemap2D::Tile2DContent tileContent =
        TesseraFramework::Tilemap2D::Tile2DContent::Empty;
    // Shared ownership keeps the record alive while the dialog closes during a purchase.
    std::shared_ptr<FarmObjectData> farmObjectData;
    engine::Color noAlphaColor{0, 0, 0, 0};
    // Replaced in Awake by the background's own alpha, and used by Show as the end of the fade.
    float originalAlpha = 1.0f;

    void SetData(const std::shared_ptr<FarmObjectData>& _farmObjectData,
                 TesseraFramework::Tilemap2D::Tile2DContent _tileContent, bool _isFirstFurni);
    void IncreaseBuyAmount();
    void DecreaseBuyAmount();
    void UpdateItemAmount();
    void BuyItem();
    // The purchase path for a decoration that goes through FurniStoreManager.
    void BuyFirstFurni();
    void OnStoreUpdate();

    void Show(float animationTime, TesseraFramework::UITransitionType animationType, float showDelay,
              Callback OnComplete = {}) override;
    void Hide(float animationTime, TesseraFramework::UITransitionType animationType,
              Callback OnComplete = {}) override;
    void HandleCompleteHideAnimation() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
