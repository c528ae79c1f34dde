/*
 * Lets the player move products from the inventory into the box's slots, prices them and turns
 * them into coins. Opening the window copies the product inventory into working records; clicks
 * shift quantities between the available and on-sale lists, and UpdateUI redraws and reprices from
 * both. Sending only sets isSelling and closes the window. Once hiding has finished, SendSaleBox
 * takes the products from the inventory, records the coins as owed and starts the next countdown,
 * so closing without sending changes nothing in the inventory.
 */
#include "selling/salebox/SaleBoxUI.h"

#include <algorithm>
#include <cmath>

#include "core/records/HarvestableData.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/storage/StorageManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "economy/wallet/CurrencyUI.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/render/Camera.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/pools/ParticleManager.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "selling/rewards/ParticlePayout.h"
#include "selling/rewards/PayoutLedger.h"
#include "selling/salebox/SaleBoxManager.h"
#include "services/ads/PlacementKeys.h"
#include "services/ads/ToolAdsManager.h"

using Handler = engine::Delegate<void()>;
using SlotHandler = engine::Delegate<void(SaleBox_ItemSlot*)>;
using ItemHandler = engine::Delegate<void(SaleBox_AvailableItem*)>;

namespace {

Corvane::CentrilizedManager::ToolAdsManager* Ads() {
    return Nimbo::Instance() != nullptr ? Nimbo::Ads() : nullptr;
}

// The fallback is static because a reference is returned; it keeps the window working with default
// values when there is no manager or no balance data.
const SaleBoxData& Balance() {
    static const SaleBoxData defaults;
    SaleBoxManager* manager = SaleBoxManager::instance();
    return manager != nullptr && manager->saleboxData ? *manager->saleboxData : defaults;
}

}  // namespace

void SaleBoxUI::Awake() {
    MenuWindow::Awake();
    OnStartShowingEvent += Handler::Bind<&SaleBoxUI::OnStartShowingWindow>(this);
    OnFinishHidingEvent += Handler::Bind<&SaleBoxUI::OnFinishHidingWindow>(this);
    for (const auto& slot : itemSlots)
        if (slot) slot->OnClickItemEvent += SlotHandler::Bind<&SaleBoxUI::OnClickSlotItem>(this);
}

void SaleBoxUI::OnDestroy() {
    for (const auto& slot : itemSlots)
        if (slot) slot->OnClickItemEvent -= SlotHandler::Bind<&SaleBoxUI::OnClickSlotItem>(this);
}

int32_t SaleBoxUI::maxSalesByProduct() const {
    StorageManager* storage = StorageManager::instance();
    // Without a storage manager the level counts as 1, which gives the base limit.
    return Balance().MaxSalesByProduct(storage != nullptr ? storage->currentLevel : 1);
}

int32_t SaleBoxUI::onSaleUnitsCount() const {
    int32_t units = 0;
    for (const auto& record : onSaleProductList) units += std::max(0, record->Quantity());
    return units;
}

void SaleBoxUI::OnStartShowingWindow() {
    // Slots wired after the window woke are followed from their first showing on.
    for (const auto& slot : itemSlots) {
        if (!slot) continue;
        // Removing before adding keeps slots already wired in Awake at one subscription, so a
        // click is not handled twice.
        slot->OnClickItemEvent -= SlotHandler::Bind<&SaleBoxUI::OnClickSlotItem>(this);
        slot->OnClickItemEvent += SlotHandler::Bind<&SaleBoxUI::OnClickSlotItem>(this);
    }
    InitData();
    UpdateUI();
    EnableDuplicateBox();
}

void SaleBoxUI::OnFinishHidingWindow() {
    // The flag separates a sale from a plain close. The sale runs before the listed items are
    // cleared, and the flag drops afterwards so the next close does not sell again.
    if (isSelling) {
        SendSaleBox();
        isSelling = false;
    }
    ClearData();
}

void SaleBoxUI::InitData() {
    availableProductList.clear();
    InventoryDataEntity& inventory = InventoryDataController::Instance()->MyInventoryData();
    // New records are made rather than sharing the inventory's own, so moving quantities around in
    // the window leaves the real stock alone.
    for (const auto& entry : inventory.InventoryProductsDictionary().Entries())
        availableProductList.push_back(
            std::make_shared<FarmObjectInventorySaveData>(entry->DataId(), entry->Quantity()));
    onSaleProductList.clear();
}

SaleBox_AvailableItem* SaleBoxUI::FindListed(const std::string& id) const {
    for (const auto& item : spawnedAvailableItemsUI)
        if (item && item->Id() == id) return item.get();
    return nullptr;
}

void SaleBoxUI::UpdateUI() {
    for (const auto& record : availableProductList) {
        // Items already listed are reused, so repeated updates spawn only what is missing.
        SaleBox_AvailableItem* item = FindListed(record->DataId());
        if (item == nullptr) {
            engine::GameObject* spawned = PoolManager::Instance()->Pools[availableItemPoolKey].Spawn().get();
            item = spawned != nullptr ? spawned->GetComponent<SaleBox_AvailableItem>() : nullptr;
            // A product whose item could not be spawned is passed over, and the next update tries
            // again.
            if (item == nullptr) continue;
            // Subscribed only when spawned; ClearData takes the subscription off again.
            item->OnClickItemEvent += ItemHandler::Bind<&SaleBoxUI::OnClickAvailableItem>(this);
            if (availableItemsContainer) {
                spawned->transform()->SetParent(availableItemsContainer.get(), false);
                spawned->transform()->SetSiblingIndex(
                    static_cast<int>(availableItemsContainer->childCount()) - 1);
            }
            spawned->transform()->SetLocalScale({1, 1, 1});
            spawned->SetActive(true);
            spawnedAvailableItemsUI.emplace_back(item);
        }
        // Runs for reused items as well, because their quantities change whenever a product enters
        // or leaves a slot.
        item->Init(record);
    }

    for (size_t i = 0; i < itemSlots.size(); ++i) {
        SaleBox_ItemSlot* slot = itemSlots[i].get();
        if (slot == nullptr) continue;
        // Slots mirror the on-sale list by position, so removing a product moves the later ones up
        // a slot.
        if (i < onSaleProductList.size()) {
            slot->IsUsingSlot(true);
            slot->Init(onSaleProductList[i]);
        } else {
            slot->IsUsingSlot(false);
            slot->Init(nullptr);
        }
    }

    const float modifier = Balance().saleModifier;
    float sum = 0.0f;
    for (const auto& record : onSaleProductList) {
        auto product = std::dynamic_pointer_cast<HarvestableData>(record->ItemData());
        if (!product) continue;
        // Rounding up happens per unit, before multiplying: at a price of 3 and a modifier of 0.8,
        // 2.4 becomes 3, so 4 units pay 12 and not 10.
        const int32_t perUnit =
            static_cast<int32_t>(std::ceil(modifier * static_cast<float>(product->sellPrice())));
        sum += static_cast<float>(perUnit * record->Quantity());
    }
    // Each update prices the box afresh from the list, which also overwrites a doubled amount.
    saleCoins = static_cast<int32_t>(std::ceil(sum));
    if (saleCoinsText) saleCoinsText->SetText(std::to_string(saleCoins));
    // A box without a single unit is not worth a trip: it cannot be sent or doubled.
    // Any product in a slot can be sent, even one of 0 units (it still counts as a box sent).
    if (sendButton) sendButton->SetInteractable(!onSaleProductList.empty());
    if (duplicateAdButton && duplicateAdButton->interactable() && duplicateCoinsText)
        duplicateCoinsText->SetText(std::to_string(2 * saleCoins));
}

void SaleBoxUI::AddProductOnSale(const std::string& productId) {
    auto it = std::find_if(availableProductList.begin(), availableProductList.end(),
                           [&](const auto& r) { return r->DataId() == productId; });
    if (it != availableProductList.end()) {
        // Takes as much as the limit allows: from a stock of 10 with a limit of 3, 3 go on sale
        // and 7 stay available. The units are moved, not copied, so the two lists together still
        // match the stock.
        const int32_t n = std::min((*it)->Quantity(), maxSalesByProduct());
        (*it)->Quantity((*it)->Quantity() - n);
        onSaleProductList.push_back(std::make_shared<FarmObjectInventorySaveData>(productId, n));
    }
    // Listeners run before the redraw: they see the new lists, but saleCoins still holds the
    // previous price.
    OnUpdateOnSaleItems.Invoke();
    UpdateUI();
}

void SaleBoxUI::RemoveProductOnSale(const std::string& productId) {
    auto it = std::find_if(onSaleProductList.begin(), onSaleProductList.end(),
                           [&](const auto& r) { return r->DataId() == productId; });
    if (it != onSaleProductList.end()) {
        // Read before the erase, which invalidates the iterator.
        const int32_t quantity = (*it)->Quantity();
        onSaleProductList.erase(it);
        for (const auto& record : availableProductList)
            if (record->DataId() == productId) {
                // The whole quantity goes back, undoing what AddProductOnSale took.
                record->Quantity(record->Quantity() + quantity);
                break;
            }
    }
    OnUpdateOnSaleItems.Invoke();
    UpdateUI();
}

void SaleBoxUI::OnClickAvailableItem(SaleBox_AvailableItem* availableItem) {
    // The selected mark keeps one product from filling two slots.
    if (availableItem == nullptr || availableItem->IsSelected()) return;
    // With the slots full the click is ignored before anything is marked or moved.
    if (onSaleProductList.size() >= itemSlots.size()) return;
    availableItem->IsSelected(true);
    AddProductOnSale(availableItem->Id());
}

void SaleBoxUI::OnClickSlotItem(SaleBox_ItemSlot* slotItem) {
    if (slotItem == nullptr || !slotItem->IsUsingSlot()) return;
    // The id is copied first, because removing the product refills the slots and may give this one
    // another product.
    const std::string id = slotItem->Id();
    slotItem->IsUsingSlot(false);
    // Unmarking the listed item lets the player pick it again.
    if (SaleBox_AvailableItem* listed = FindListed(id)) listed->IsSelected(false);
    RemoveProductOnSale(id);
}

void SaleBoxUI::OnClickSaleButton() {
    // Empty slots send nothing.
    if (onSaleProductList.empty()) return;
    // Set before the window closes, since OnFinishHidingWindow reads it to decide whether to sell.
    isSelling = true;
    TesseraFramework::MenuController::Instance()->GoBack();
}

void SaleBoxUI::DuplicateSaleBox() {
    if (onSaleProductList.empty()) return;
    auto* ads = Ads();
    if (ads == nullptr) {
        engine::Debug::Log("ad skipped", this);
        return;
    }
    // The ad can outlast the window, so the callback checks the Ref before touching it.
    engine::Ref<SaleBoxUI> self = this;
    ads->ShowVideoAd(
        [self](const Corvane::CentrilizedManager::PlacementReward&, bool completed) {
            SaleBoxUI* window = self.get();
            if (window == nullptr) return;
            // If the player pressed send while the ad was running, that sale goes on at its normal
            // price and is not sent a second time.
            if (!completed || window->isSelling) {
                engine::Debug::Log("ad skipped", window);
                return;
            }
            // Doubled just before sending, with no UpdateUI in between, since that would put the
            // single price back. A box of 12 coins is sent as 24.
            window->saleCoins = 2 * window->saleCoins;
            window->OnClickSaleButton();
        },
        PlacementKeys::None);
}

void SaleBoxUI::EnableDuplicateBox() {
    if (!duplicateAdButton) return;
    auto* ads = Ads();
    // Without an ads manager the button is disabled and takes the disabled colour, just as when no
    // ad is available.
    const bool available = ads != nullptr && ads->IsAdCappedAvailable(PlacementKeys::None);
    duplicateAdButton->SetInteractable(available);
    if (auto* graphic = duplicateAdButton->targetGraphic())
        graphic->SetColor(available ? enableAdButtonColor : disableAdButtonColor);
}

void SaleBoxUI::SendSaleBox() {
    InventoryDataController* inventory = InventoryDataController::Instance();
    InventoryDataEntity& record = inventory->MyInventoryData();
    // A negative amount withdraws the units, using the quantities fixed when the products entered
    // their slots.
    for (const auto& onSale : onSaleProductList) record.AddProducts(onSale->DataId(), -onSale->Quantity());
    inventory->SendProductsUpdateEvent(nullptr);

    // The products leave and the coins are owed in one save step; each landing coin credits its
    // share and a quit credits the rest.
    OwedPayout owed;
    // Taken from saleCoins rather than priced again, so a doubled box is owed in full.
    owed.coins = saleCoins;
    const std::string id = PayoutLedger::Owe(owed);
    inventory->Sync();

    engine::Vector3 origin{0, 0, 0};
    // Without a main camera the coins start from the world origin.
    if (engine::Camera* camera = engine::Camera::main())
        origin = camera->ViewportToWorldPoint(coinViewportSpawnPoint);
    engine::Ref<SaleBoxUI> self = this;
    auto payout = std::make_shared<ParticlePayout>(
        saleCoins, PoolKeys::UICoinParticleKey,
        [id, self](int32_t n) {
            // The ledger may credit less than n, or nothing, if a pause or quit has already
            // settled the payout, so the window subtracts only what was really paid. The credit
            // does not depend on the window still existing.
            const int32_t paid = PayoutLedger::PayCoins(id, n);
            if (SaleBoxUI* window = self.get()) window->saleCoins = std::max(0, window->saleCoins - paid);
        },
        [] {
            if (CurrencyUI* counters = CurrencyUI::instance()) counters->PlayAddCoinsFeedback();
        });
    ParticlePayout::Launch(payout, origin);

    // Comes last, so listeners to BoxLeft find the products gone and the coins owed. It also
    // counts the box and starts the next, usually longer, countdown.
    if (SaleBoxManager* manager = SaleBoxManager::instance()) manager->ConfirmSaleBox();
}

void SaleBoxUI::ClearData() {
    for (const auto& item : spawnedAvailableItemsUI) {
        SaleBox_AvailableItem* listed = item.get();
        if (listed == nullptr) continue;
        // If the pool is gone the item is not despawned, but it is still unsubscribed and unmarked
        // below.
        if (PoolManager::Instance()->Pools.Contains(availableItemPoolKey))
            PoolManager::Instance()->Pools[availableItemPoolKey].Despawn(listed->gameObject());
        // Pooled items are handed out again, so a subscription left on would add to the one
        // UpdateUI makes at the next spawn.
        listed->OnClickItemEvent -= ItemHandler::Bind<&SaleBoxUI::OnClickAvailableItem>(this);
        listed->IsSelected(false);
    }
    // Emptied so FindListed cannot return an item that has gone back to the pool.
    spawnedAvailableItemsUI.clear();
}
