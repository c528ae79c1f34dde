#pragma once

#include <cstdint>
#include <memory>

#include "economy/framework/NStoreController.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class NItemStoreControllerBase : public engine::MonoBehaviour {
public:
    const StoreOffer& Model() const { return model; }
    virtual void Setup(const StoreOffer& data, NStoreControllerBase* store);

protected:
    StoreOffer model;
    engine::Ref<NStoreControllerBase> controller;
};

// One offer on screen: its picture and price, or "Store_Sold". A tap charges exactly the price
// shown; the shown price follows the store's price as modifiers start and end, and a tap that
// finds them apart only shows the new price.
class NItemStoreController : public NItemStoreControllerBase {
public:
    static constexpr const char* kSoldKey = "Store_Sold";

    engine::Ref<engine::ui::Image> itemImage;
    engine::Ref<engine::ui::Text> price;
    engine::Ref<engine::ui::Button> buyButton;

    void Setup(const StoreOffer& data, NStoreControllerBase* store) override;
    virtual void OnBuy();

    // The price the label shows; -1 while the slot shows "Store_Sold".
    int32_t ShownPrice() const { return shownPrice_; }

protected:
    void Update() override;

private:
    // The store's price for the offer now; -1 when there is none to show.
    int32_t CurrentPrice(const engine::DateTime& now) const;
    void ShowPrice(int32_t value);
    void ShowSold();

    int32_t shownPrice_ = -1;
    bool listening_ = false;
};
