/*
 * Runs the furniture store window: it draws the store manager's stock as a row of pooled buttons
 * and pages the fence and path sections. Initialize connects to three managers that may finish
 * loading at different times, each through an Init method guarded against a second run. After that
 * the store's events redraw the row and the countdown, and the wallet's events refresh the ticket
 * and gem labels. Show resets the view at each opening, and a watched video makes the store draw a
 * new stock. Purchases go through the dialog that a button opens, not through this window.
 */
#include "economy/stores/FurniStoreUI.h"

#include "core/catalogue/AssetReferencesManager.h"
#include "economy/stores/FurniStoreManager.h"
#include "economy/stores/MainStoreContainers.h"
#include "economy/stores/StoreScrolling.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/anim/Animator.h"
#include "engine/base/Debug.h"
#include "engine/ui/Canvas.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/InGameNotificationsManager.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "services/ads/PlacementKeys.h"
#include "services/ads/PlacementReward.h"
#include "services/ads/ToolAdsManager.h"

using Corvane::CentrilizedManager::PlacementReward;
using TesseraFramework::UITransitionType;

void FurniStoreUI::RegisterInvokables() {
    // Show schedules MoveToFurnis by this exact string, so the name here and the one given to
    // Invoke have to change together.
    engine::MonoBehaviour::RegisterInvokable("MoveToFurnis", &FurniStoreUI::MoveToFurnis);
}

// ---------------- section ----------------

void FurniStoreContainer::SetFurnisData(const std::vector<std::shared_ptr<DecorationData>>& list) {
    engine::Debug::Log("FurniStoreContainer, set furnis data");
    if (!hasData_) {
        hasData_ = true;
        furnisData = list;
        const int32_t count = static_cast<int32_t>(furnisData.size());
        // Rounds up, so a partly filled last page counts: 25 decorations at 12 a page give (25 +
        // 11) / 12 = 3. A page size of zero gives no pages instead of a division by zero.
        maxPages = MaxBagsOnStore > 0 ? (count + MaxBagsOnStore - 1) / MaxBagsOnStore : 0;
        if (maxPagesText) maxPagesText->SetText(std::to_string(maxPages));
    }
    UpdatePages();
    InitBags(0);
}

void FurniStoreContainer::UpdateContainers() {
    currentPageIndex = 0;
    UpdatePages();
    InitBags(0);
}

void FurniStoreContainer::UpdatePages() {
    if (currentPageText) currentPageText->SetText(std::to_string(currentPageIndex + 1));
}

void FurniStoreContainer::InitBags(int32_t pageIndex) {
    // Both factors are clamped at zero before the cast, since a negative value would turn into a
    // huge unsigned index. Page index 2 at 12 a page starts at decoration 24.
    const size_t first =
        static_cast<size_t>(std::max(pageIndex, 0)) * static_cast<size_t>(std::max(MaxBagsOnStore, 0));
    for (size_t k = 0; k < furniButtons.size(); ++k) {
        FurniBuyButton* button = furniButtons[k].get();
        if (button == nullptr) continue;
        const size_t index = first + k;
        // With 25 decorations, page index 2 fills only the first button and switches the others
        // off. Buttons past MaxBagsOnStore stay off as well, because their decorations belong to
        // the next page.
        if (static_cast<int32_t>(k) < MaxBagsOnStore && index < furnisData.size()) {
            button->SetFurniData(furnisData[index], 0, false);
            button->EnableButton(true);
        } else {
            button->EnableButton(false);
        }
    }
}

void FurniStoreContainer::NextPage() {
    if (maxPages <= 0) return;
    currentPageIndex = currentPageIndex + 1 < maxPages ? currentPageIndex + 1 : 0;
    UpdatePages();
    InitBags(currentPageIndex);
}

void FurniStoreContainer::PreviousPage() {
    // Without this check an empty section would wrap from index 0 to -1 and show page "0". With 3
    // pages, index 0 wraps to 2.
    if (maxPages <= 0) return;
    currentPageIndex = currentPageIndex - 1 < 0 ? maxPages - 1 : currentPageIndex - 1;
    UpdatePages();
    InitBags(currentPageIndex);
}

// ---------------- window ----------------

void FurniStoreUI::Initialize() {
    MenuWindow::Initialize();
    storeManger = FurniStoreManager::instance();
    if (storeManger) {
        // A manager that has already loaded is used at once; otherwise the same method waits for
        // FinishLoading. The wallet and the level unlocks below follow the same pattern.
        if (storeManger->FinishedLoading()) {
            InitStoreManager();
        } else {
            storeManger->FinishLoading +=
                engine::Delegate<void()>::Bind<&FurniStoreUI::InitStoreManager>(this);
        }
    }
    allDecorations = AssetReferencesManager::Instance()->GetAssetsByType<DecorationData>();
    CurrencyManager* wallet = CurrencyManager::Instance();
    if (wallet->FinishedLoading()) {
        InitCurrencyManager();
    } else {
        wallet->FinishLoading += engine::Delegate<void()>::Bind<&FurniStoreUI::InitCurrencyManager>(this);
    }
    OnStartShowingEvent += engine::Delegate<void()>::Bind<&FurniStoreUI::OnStartShowingWindow>(this);
    LevelUnlockableManager* unlocks = LevelUnlockableManager::Instance();
    if (unlocks->FinishedLoading()) {
        InitContainers();
    } else {
        unlocks->FinishLoading += engine::Delegate<void()>::Bind<&FurniStoreUI::InitContainers>(this);
    }
}

void FurniStoreUI::OnDestroy() {
    // The flag tells whether InitStoreManager attached these handlers. Each one added there needs
    // its counterpart here, or the store could call into a destroyed window.
    if (storeSubscribed_ && storeManger) {
        storeManger->StoreUpdate -= engine::Delegate<void()>::Bind<&FurniStoreUI::OnStoreUpdate>(this);
        storeManger->FurniBuy -=
            engine::Delegate<void(const std::string&)>::Bind<&FurniStoreUI::OnFurniBuy>(this);
        storeManger->TimerUpdate -= engine::Delegate<void(int32_t)>::Bind<&FurniStoreUI::OnTimerUpdate>(this);
    }
    if (CurrencyManager* wallet = wallet_.get()) {
        wallet->OnRealTicketsUpdate -= engine::Delegate<void()>::Bind<&FurniStoreUI::OnTicketsUpdate>(this);
        wallet->OnRealGemsUpdate -= engine::Delegate<void()>::Bind<&FurniStoreUI::OnGemsUpdate>(this);
    }
}

void FurniStoreUI::InitStoreManager() {
    if (storeSubscribed_ || !storeManger) return;
    storeSubscribed_ = true;
    // The row is drawn once by hand before subscribing, because the events report only later
    // changes and the stock may have been there already.
    OnStoreUpdate();
    storeManger->StoreUpdate += engine::Delegate<void()>::Bind<&FurniStoreUI::OnStoreUpdate>(this);
    storeManger->FurniBuy +=
        engine::Delegate<void(const std::string&)>::Bind<&FurniStoreUI::OnFurniBuy>(this);
    storeManger->TimerUpdate += engine::Delegate<void(int32_t)>::Bind<&FurniStoreUI::OnTimerUpdate>(this);
}

void FurniStoreUI::InitCurrencyManager() {
    // wallet_ doubles as the mark that the handlers are attached, which prevents a second
    // subscription.
    if (wallet_) return;
    CurrencyManager* wallet = CurrencyManager::Instance();
    wallet_ = wallet;
    OnTicketsUpdate();
    OnGemsUpdate();
    wallet->OnRealTicketsUpdate += engine::Delegate<void()>::Bind<&FurniStoreUI::OnTicketsUpdate>(this);
    wallet->OnRealGemsUpdate += engine::Delegate<void()>::Bind<&FurniStoreUI::OnGemsUpdate>(this);
}

std::vector<std::shared_ptr<DecorationData>> FurniStoreUI::GetAllFences() const {
    LevelUnlockableManager* unlocks = LevelUnlockableManager::Instance();
    std::vector<std::shared_ptr<DecorationData>> out(unlocks->UnlockedFences().begin(),
                                                     unlocks->UnlockedFences().end());
    // Locked fences follow the unlocked ones, so the section's pages begin with what the player
    // has unlocked. GetAllFloors keeps the same order.
    out.insert(out.end(), unlocks->LockedFences().begin(), unlocks->LockedFences().end());
    return out;
}

std::vector<std::shared_ptr<DecorationData>> FurniStoreUI::GetAllFloors() const {
    LevelUnlockableManager* unlocks = LevelUnlockableManager::Instance();
    std::vector<std::shared_ptr<DecorationData>> out(unlocks->UnlockedFloors().begin(),
                                                     unlocks->UnlockedFloors().end());
    out.insert(out.end(), unlocks->LockedFloors().begin(), unlocks->LockedFloors().end());
    return out;
}

void FurniStoreUI::InitContainers() {
    if (containersBuilt_) return;
    containersBuilt_ = true;
    if (fencesContainer) fencesContainer->SetFurnisData(GetAllFences());
    if (pathsContainer) pathsContainer->SetFurnisData(GetAllFloors());
}

void FurniStoreUI::OnTimerUpdate(int32_t seconds) {
    if (remainingTime) remainingTime->SetText(FormatStoreCountdown(seconds));
}

void FurniStoreUI::OnTicketsUpdate() {
    if (ticketsAmount) ticketsAmount->SetText(std::to_string(CurrencyManager::Instance()->RealTickets));
}

void FurniStoreUI::OnGemsUpdate() {
    if (gemsAmount) gemsAmount->SetText(std::to_string(CurrencyManager::Instance()->RealGems()));
}

void FurniStoreUI::AddButton(const std::shared_ptr<DecorationData>& decoration, int32_t amount,
                             bool isFirstFurni) {
    PoolManager* pools = PoolManager::Instance();
    if (pools == nullptr || !pools->Pools.Contains(PoolKeys::UIFurniBuyButtonPoolKey)) return;
    engine::GameObject* go = pools->GetTemplatePool(PoolKeys::UIFurniBuyButtonPoolKey).Spawn().get();
    if (go == nullptr) return;
    auto* button = go->GetComponent<FurniBuyButton>();
    if (button == nullptr) {
        engine::Debug::LogError("The furniture button template has no FurniBuyButton");
        return;
    }
    if (buttonsLayout) go->transform()->SetParent(buttonsLayout.get(), false);
    go->transform()->SetLocalScale({1, 1, 1});
    go->transform()->SetLocalPosition({0, 0, 0});
    // A pooled object may return with an old place among its siblings; moving it to the end keeps
    // the row in the order of the AddButton calls.
    go->transform()->SetAsLastSibling();
    button->SetFurniData(decoration, amount, isFirstFurni);
    furniButtons.emplace_back(button);
    if (auto* animator = go->GetComponent<engine::anim::Animator>()) {
        animator->SetEnabled(false);
        windowAnimators.emplace_back(animator);
    }
}

void FurniStoreUI::OnStoreUpdate() {
    // The old buttons go back to the pool before the row is built again; Despawn also lets go of
    // their pictures and decorations.
    for (auto& button : furniButtons)
        if (button) button->Despawn();
    furniButtons.clear();
    if (!storeManger) return;
    const bool bought = SunnyAcreTutorial::HasBoughtFirstFurni();
    if (!bought) SpawnFirstFurniToBuy();
    const auto& ids = storeManger->StoreFurnitureIds();
    for (size_t i = 0; i < ids.size(); ++i) {
        // Before the first purchase the stock leads with the first decoration, shown above.
        if (!bought && i == 0) continue;
        // An asset of another kind casts to null and is skipped, so one unusable entry costs its
        // own button and not the rest of the row.
        auto decoration = std::dynamic_pointer_cast<DecorationData>(
            AssetReferencesManager::Instance()->GetAssetReference(ids[i]));
        if (!decoration) {
            engine::Debug::LogWarning("Store item " + ids[i] + " is not a decoration; it is not offered");
            continue;
        }
        AddButton(decoration, 1, false);
    }
}

void FurniStoreUI::SpawnFirstFurniToBuy() {
    if (!storeManger || !storeManger->furniStoreData) return;
    if (const auto& first = storeManger->furniStoreData->firstDecoration.get()) AddButton(first, 1, true);
}

void FurniStoreUI::Show(float animationTime, UITransitionType animationType, float showDelay,
                        Callback OnComplete) {
    MenuWindow::Show(animationTime, animationType, showDelay, std::move(OnComplete));
    // Availability is asked at each opening, which can also bring the button back after
    // OnRefreshStoreADFinished has hidden it.
    if (refreshByAdButton)
        refreshByAdButton->SetActive(Nimbo::Ads()->IsAdCappedAvailable(PlacementKeys::None));
    // Runs 0.7 seconds later, while the sections below return to their first page at once.
    Invoke("MoveToFurnis", kScrollDelay);
    if (pathsContainer) pathsContainer->UpdateContainers();
    if (fencesContainer) fencesContainer->UpdateContainers();
}

void FurniStoreUI::OnStartShowingWindow() {
    if (furniStoreFeatureData) {
        InGameNotificationsManager* badges = InGameNotificationsManager::Instance();
        // Opening the window counts as having seen the feature, so its badge is removed; Sync
        // follows only when there was one to delete.
        if (badges != nullptr && badges->ExistNotification(furniStoreFeatureData->ID())) {
            badges->DeleteNotification(furniStoreFeatureData->ID());
            badges->Sync();
        }
    }
    ShowCharacter();
}

void FurniStoreUI::ShowCharacter() {
    if (SunnyAcreTutorial::HasBoughtFirstFurni() && characterInStore) characterInStore->ShowCharacter();
}

void FurniStoreUI::RefreshStoreByAD() {
    // The video's result can arrive after this method has returned, so the callback holds a Ref
    // and tests it in case the window is gone by then.
    engine::Ref<FurniStoreUI> self = this;
    Nimbo::Ads()->ShowVideoAd(
        [self](const PlacementReward& placement, bool result) {
            if (self) self->OnRefreshStoreADFinished(placement, result);
        },
        PlacementKeys::None);
}

void FurniStoreUI::OnRefreshStoreADFinished(const PlacementReward&, bool result) {
    // A video without a reward leaves the stock, the flag and the button as they were, so the
    // player can try again.
    if (!result) {
        engine::Debug::LogWarning("RewardedVideo skipped.");
        return;
    }
    if (storeManger) {
        storeManger->RefreshStoreByAD();
        storeManger->canRefreshFurnistoreByAD = false;
    }
    if (refreshByAdButton) refreshByAdButton->SetActive(false);
}

void FurniStoreUI::MoveTo(float horizontal) { store_scrolling::ScrollTo(storeScroll.get(), horizontal); }

void FurniStoreUI::MoveToFurnis() { MoveTo(0.0f); }
void FurniStoreUI::MoveToPaths() { MoveToSection(pathsContainer.get()); }
void FurniStoreUI::MoveToFences() { MoveToSection(fencesContainer.get()); }

void FurniStoreUI::MoveToSection(engine::Component* section) {
    // Tested before GetComponent because a section that is not assigned arrives as a null pointer.
    if (section == nullptr) return;
    store_scrolling::ShowSection(storeScroll.get(), contentPanel.get(),
                                 section->GetComponent<engine::ui::RectTransform>());
}

void FurniStoreUI::MoveToContainer(engine::ui::RectTransform* target) {
    store_scrolling::BringToView(storeScroll.get(), contentPanel.get(), target);
}
