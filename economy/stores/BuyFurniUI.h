#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/records/FarmObjectData.h"
#include "core/records/ItemRarityData.h"
#include "core/records/Tile2DContent.h"
#include "engine/base/Vector2Int.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuWindow.h"

// The furniture store window's dialog "BuyFurnis": buys a decoration through the furniture
// store at once, without the reward window. Prices are in coins, which the store charges, so the
// buy button also tests coins. A fence or floor buys five pieces per unit; the tutorial's first
// decoration is free and has a button of its own.
class BuyFurniUI : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* kWindowId = "BuyFurnis";
    // Pieces a fence or floor unit buys.
    static constexpr int32_t kPiecesPerTileUnit = 5;

    engine::Ref<engine::ui::Image> furniImage;
    engine::Ref<engine::ui::Text> furniName;
    engine::Ref<engine::ui::Text> furniDescription;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::ui::Text> buyAmountText;
    engine::Ref<engine::ui::Text> inventoryAmountText;
    engine::Ref<engine::ui::Button> buyButton;
    engine::Ref<engine::ui::Text> rarityText;
    engine::Ref<engine::GameObject> firstFurniBuyButton;
    engine::Ref<engine::GameObject> normalFurniBuyButton;
    engine::Ref<engine::GameObject> oneTileObject;
    engine::Ref<engine::GameObject> twoTileObject;
    std::shared_ptr<DecorationData> decorationData;
    int32_t currentBuyAmount = 1;
    int32_t currentPrice = 0;
    int32_t furniPrice = 0;
    std::string furniID;
    int32_t maxAmount = 0;
    bool hasBoughtFurni = false;
    bool isFirstFurni = false;
    TesseraFramework::Tilemap2D::Tile2DContent tileContent =
        TesseraFramework::Tilemap2D::Tile2DContent::Empty;

    void SetData(std::shared_ptr<DecorationData> _decorationData, std::shared_ptr<engine::Sprite> furniSprite,
                 int32_t furniInInventoryAmount, int32_t _maxAmount, ItemRarityData::Rarity rarity,
                 engine::Vector2Int gridSize, TesseraFramework::Tilemap2D::Tile2DContent _tileContent,
                 bool _isFirstFurni);
    void IncreaseBuyAmount();
    void DecreaseBuyAmount();
    void UpdateFurniAmount();
    void BuyFurni();
    void BuyFirstFurni();
    void OnStoreUpdate();
    // Pieces one unit of the current decoration buys.
    // The amount times one unit's price; none when it does not fit a wallet's coins.
    std::optional<int32_t> Price() const;
    int32_t PiecesPerUnit() const;

    void HandleCompleteHideAnimation() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};
