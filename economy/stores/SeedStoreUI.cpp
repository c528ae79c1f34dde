/*
 * Fills and drives the seed store window. Once the unlock catalogue has loaded, the seeds are
 * gathered into one list, split by type and given to the sections, which page them through a fixed
 * row of bags. Each opening returns the sections to their first page and resets the bags' seed
 * counts, while wallet changes refresh the prices. A watched video adds seeds straight to the
 * inventory, without touching the wallet. Scrolling goes through the store_scrolling helpers.
 */
#include "economy/stores/SeedStoreUI.h"

#include "core/catalogue/AssetReferencesManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/stores/StoreScrolling.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/ui/Canvas.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/windows/InGameNotificationsManager.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "selling/customers/CustomerOrdersCalculator.h"
#include "selling/stands/SaleStandContainer.h"
#include "services/ads/PlacementKeys.h"
#include "services/ads/PlacementReward.h"
#include "services/ads/ToolAdsManager.h"

using Corvane::CentrilizedManager::PlacementReward;
using TesseraFramework::UITransitionType;

namespace {

engine::Ref<SeedStoreUI>& InstanceRef() {
    static engine::Ref<SeedStoreUI> instance;
    return instance;
}

const engine::AutoReset kResetInstance{engine::QualifiedTypeName<SeedStoreUI>(),
                                       [] { InstanceRef().reset(); }};

}  // namespace

// Show starts MoveToCrops by this name through Invoke, so the string here and the one there must
// match.
void SeedStoreUI::RegisterInvokables() {
    engine::MonoBehaviour::RegisterInvokable("MoveToCrops", &SeedStoreUI::MoveToCrops);
}

// ---------------- section ----------------

void SeedStoreContainer::SetSeedsData(const std::vector<std::shared_ptr<HarvestableData>>& list) {
    // Only the first list is kept; later calls ignore theirs and just set the bags up again.
    if (!hasData_) {
        hasData_ = true;
        seedsData = list;
        const int32_t count = static_cast<int32_t>(seedsData.size());
        // Rounds up so that a part-filled last page counts: 25 seeds at 12 a page give (25 + 11) /
        // 12 = 3, and 24 give 2. A page size of 0 or less gives no pages instead of a division by
        // zero.
        maxPages = MaxBagsOnStore > 0 ? (count + MaxBagsOnStore - 1) / MaxBagsOnStore : 0;
        if (maxPagesText) maxPagesText->SetText(std::to_string(maxPages));
    }
    for (auto& bag : seedBags)
        if (bag) bag->InitData();
    UpdatePages();
    InitBags(0);
    UpdateBagPrices();
}

void SeedStoreContainer::UpdateContainers() {
    // A reopened section shows its first page, and says so.
    currentPageIndex = 0;
    UpdatePages();
    InitBags(0);
}

void SeedStoreContainer::UpdateBagPrices() {
    for (auto& bag : seedBags)
        if (bag) bag->UpdateBagPrice();
}

void SeedStoreContainer::UpdatePages() {
    // The index counts from 0, the label from 1.
    if (currentPageText) currentPageText->SetText(std::to_string(currentPageIndex + 1));
}

void SeedStoreContainer::InitBags(int32_t pageIndex) {
    // Negative values are raised to 0 before the cast, which would otherwise turn them into huge
    // unsigned numbers. With 12 bags a page, page index 1 starts at seed index 12, and its bag at
    // k = 3 shows seed index 15.
    const size_t first =
        static_cast<size_t>(std::max(pageIndex, 0)) * static_cast<size_t>(std::max(MaxBagsOnStore, 0));
    for (size_t k = 0; k < seedBags.size(); ++k) {
        SeedBagUI* bag = seedBags[k].get();
        if (bag == nullptr) continue;
        const size_t index = first + k;
        // Bags beyond the page size stay off, since their seeds belong to the next page; so do
        // bags past the end of the list.
        if (static_cast<int32_t>(k) < MaxBagsOnStore && index < seedsData.size()) {
            bag->SetBagData(seedsData[index]);
            bag->EnableBag(true);
            bag->EnableSelectedFrame();
        } else {
            bag->EnableBag(false);
        }
    }
}

void SeedStoreContainer::ResetBoughtSeedsInBags() {
    for (auto& bag : seedBags)
        if (bag) bag->ResetSeedCount();
}

void SeedStoreContainer::NextPage() {
    if (maxPages <= 0) return;
    // Wraps round: with 3 pages, index 2 goes to 0.
    currentPageIndex = currentPageIndex + 1 < maxPages ? currentPageIndex + 1 : 0;
    UpdatePages();
    InitBags(currentPageIndex);
}

void SeedStoreContainer::PreviousPage() {
    if (maxPages <= 0) return;
    // Wraps the other way: with 3 pages, index 0 goes to 2.
    currentPageIndex = currentPageIndex - 1 < 0 ? maxPages - 1 : currentPageIndex - 1;
    UpdatePages();
    InitBags(currentPageIndex);
}

// ---------------- window ----------------

SeedStoreUI* SeedStoreUI::instance() { return InstanceRef().get(); }

void SeedStoreUI::Initialize() {
    MenuWindow::Initialize();
    InstanceRef() = this;
    OnStartShowingEvent += engine::Delegate<void()>::Bind<&SeedStoreUI::OnStartShowingWindow>(this);
    LevelUnlockableManager* unlocks = LevelUnlockableManager::Instance();
    if (unlocks->FinishedLoading()) {
        BuildLists();
    } else {
        unlocks->FinishLoading += engine::Delegate<void()>::Bind<&SeedStoreUI::BuildLists>(this);
    }
}

void SeedStoreUI::BuildLists() {
    // The lists are built once; a further load event leaves them as they are.
    if (listsBuilt_) return;
    listsBuilt_ = true;
    LevelUnlockableManager* unlocks = LevelUnlockableManager::Instance();
    seedsData = unlocks->UnlockedHarvestables();
    // Locked seeds follow the unlocked ones, and InitContainers keeps this order within each type,
    // so the locked ones come last in their section.
    seedsData.insert(seedsData.end(), unlocks->LockedHarvestables().begin(),
                     unlocks->LockedHarvestables().end());
    standsData = AssetReferencesManager::Instance()->GetAssetsByType<SaleStandData>();
    if (!wallet_) {
        wallet_ = CurrencyManager::Instance();
        wallet_->OnRealCoinsUpdate += engine::Delegate<void()>::Bind<&SeedStoreUI::OnCoinsUpdate>(this);
    }
    InitContainers();
}

void SeedStoreUI::OnDestroy() {
    // The wallet is bound only in BuildLists, so a window destroyed before the catalogue loaded
    // has nothing to remove.
    if (wallet_)
        wallet_->OnRealCoinsUpdate -= engine::Delegate<void()>::Bind<&SeedStoreUI::OnCoinsUpdate>(this);
    if (InstanceRef().get() == this) InstanceRef().reset();
}

void SeedStoreUI::InitContainers() {
    auto ofType = [this](FarmObjectDataType type) {
        std::vector<std::shared_ptr<HarvestableData>> out;
        for (const auto& seed : seedsData)
            if (seed && seed->DataType() == type) out.push_back(seed);
        return out;
    };
    if (cropsContainer) cropsContainer->SetSeedsData(ofType(FarmObjectDataType::Harvestable));
    if (flowersContainer) flowersContainer->SetSeedsData(ofType(FarmObjectDataType::Flower));
    if (treesContainer) treesContainer->SetSeedsData(ofType(FarmObjectDataType::Tree));
    if (standsContainer) standsContainer->SetStandsData(standsData);
    UpdateButtonsPrices();
}

void SeedStoreUI::UpdateButtonsPrices() {
    for (auto* section : {cropsContainer.get(), flowersContainer.get(), treesContainer.get()})
        if (section != nullptr) section->UpdateBagPrices();
}

void SeedStoreUI::Show(float animationTime, UITransitionType animationType, float showDelay,
                       Callback OnComplete) {
    MenuWindow::Show(animationTime, animationType, showDelay, std::move(OnComplete));
    if (randomSeedAdButton)
        randomSeedAdButton->SetActive(Nimbo::Ads()->IsAdCappedAvailable(PlacementKeys::None));
    for (auto* section : {cropsContainer.get(), flowersContainer.get(), treesContainer.get()})
        if (section != nullptr) section->UpdateContainers();
    if (standsContainer) standsContainer->UpdateContainers();
    for (auto* section : {cropsContainer.get(), flowersContainer.get(), treesContainer.get()})
        if (section != nullptr) section->ResetBoughtSeedsInBags();
    Invoke("MoveToCrops", kScrollDelay);
}

void SeedStoreUI::Hide(float animationTime, UITransitionType animationType, Callback OnComplete) {
    MenuWindow::Hide(animationTime, animationType, std::move(OnComplete));
    // The per-seed counts last for one opening of the window, so GetCurrentBoughtAmount answers 0
    // after a hide.
    currentHarvestBought.clear();
}

void SeedStoreUI::OnStartShowingWindow() {
    if (seedStoreFeatureData) {
        InGameNotificationsManager* badges = InGameNotificationsManager::Instance();
        if (badges != nullptr && badges->ExistNotification(seedStoreFeatureData->ID())) {
            badges->DeleteNotification(seedStoreFeatureData->ID());
            // Synced only when a notification was there to delete.
            badges->Sync();
        }
    }
    if (characterInUI) characterInUI->ShowCharacter();
}

void SeedStoreUI::AddHarvestBought(const std::string& harvestID) { ++currentHarvestBought[harvestID]; }

int32_t SeedStoreUI::GetCurrentBoughtAmount(const std::string& harvestID) const {
    const auto found = currentHarvestBought.find(harvestID);
    return found == currentHarvestBought.end() ? 0 : found->second;
}

void SeedStoreUI::GetRandomSeedByAD() {
    // The video may end after the window is gone; the callback holds a Ref and tests it, where a
    // bare this could dangle.
    engine::Ref<SeedStoreUI> self = this;
    Nimbo::Ads()->ShowVideoAd(
        [self](const PlacementReward& placement, bool result) {
            if (self) self->OnSkipSaleBoxByADFinished(placement, result);
        },
        PlacementKeys::None);
}

void SeedStoreUI::OnSkipSaleBoxByADFinished(const PlacementReward&, bool result) {
    if (result) {
        AddRandomSeed();
    } else {
        engine::Debug::Log("ad skipped");
    }
    // Hidden whatever the result, until the next Show asks again whether a video is available.
    if (randomSeedAdButton) randomSeedAdButton->SetActive(false);
}

void SeedStoreUI::AddRandomSeed() {
    const std::vector<std::shared_ptr<HarvestableData>> unlocked =
        LevelUnlockableManager::Instance()->UnlockedHarvestables();
    if (unlocked.empty()) {
        engine::Debug::LogWarning("No unlocked seed to give for the video");
        return;
    }
    // The order calculator does the picking; a null answer ends the method before the inventory is
    // touched.
    const std::shared_ptr<HarvestableData> seed =
        CustomerOrdersCalculator::Instance()->GetHarvestableOrder(unlocked);
    if (!seed) return;
    InventoryDataController* inventory = InventoryDataController::Instance();
    InventoryDataEntity& data = inventory->MyInventoryData();
    switch (seed->DataType()) {
        case FarmObjectDataType::Flower:
            data.AddFlower(seed->ID(), 3);
            break;
        case FarmObjectDataType::Tree:
            data.AddTree(seed->ID(), 3);
            break;
        // Every type other than flower and tree is stored as a crop.
        default:
            data.AddCrops(seed->ID(), 3);
            break;
    }
    inventory->Sync();
}

void SeedStoreUI::MoveTo(float horizontal) { store_scrolling::ScrollTo(storeScroll.get(), horizontal); }

void SeedStoreUI::MoveToCrops() { MoveTo(0.0f); }
void SeedStoreUI::MoveToFlowers() { MoveToSection(flowersContainer.get()); }
void SeedStoreUI::MoveToTrees() { MoveToSection(treesContainer.get()); }

// ShowSection turns the section's left edge into a scroll fraction. With content 3000 wide, a view
// of 1000 leaves 2000 to scroll: an edge at 1500 gives 0.75, and one at 2500 is clamped to 1.
void SeedStoreUI::MoveToSection(engine::Component* section) {
    if (section == nullptr) return;
    store_scrolling::ShowSection(storeScroll.get(), contentPanel.get(),
                                 section->GetComponent<engine::ui::RectTransform>());
}

// Sets the panel's anchored position from the offset between panel and target, so unlike
// MoveToSection it does not clamp the result to the ends of the strip.
void SeedStoreUI::MoveToContainer(engine::ui::RectTransform* target) {
    store_scrolling::BringToView(storeScroll.get(), contentPanel.get(), target);
}
