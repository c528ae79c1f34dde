#include "selling/stands/SaleStandObject.h"

#include <cmath>

#include "core/catalogue/AddressablesManager.h"
#include "core/time/MyTimer.h"
#include "core/time/SceneIDsManager.h"
#include "core/time/TimerManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/wallet/CurrencyManager.h"
#include "economy/wallet/CurrencyUI.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/base/ResetRegistry.h"
#include "engine/input/Finger.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "farm/menus/FurniActionsUI.h"
#include "farm/objects/FarmObjectWindows.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/windows/MenuController.h"
#include "progression/levels/FarmLevelManager.h"
#include "progression/levels/FarmLevelUI.h"
#include "progression/tutorial/TutorialStep_Condition.h"
#include "selling/customers/CustomersManager.h"
#include "selling/rewards/ParticlePayout.h"
#include "selling/rewards/PayoutLedger.h"
#include "services/ads/PlacementKeys.h"
#include "services/ads/ToolAdsManager.h"

using TesseraFramework::Tilemap2D::Tilemap2D;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_Direction;
using TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData;
namespace tw = engine::tween;

engine::Event<void(SaleStandObject*)> SaleStandObject::OnUpdateStandState;

namespace {

const engine::AutoReset kReset{"SaleStandObject", [] { SaleStandObject::OnUpdateStandState.Clear(); }};

using TimerDelegate = engine::Delegate<void(MyTimer*)>;
using ProductsDelegate = engine::Delegate<void(FarmObjectData*)>;
using Handler = engine::Delegate<void()>;

const char* CategoryName(HarvestableConstants::ProductCategory category) {
    using C = HarvestableConstants::ProductCategory;
    switch (category) {
        case C::Vegetable:
            return "Vegetable";
        case C::Fruit:
            return "Fruit";
        case C::Cereal:
            return "Cereal";
        case C::Spice:
            return "Spice";
        case C::Nuts:
            return "Nuts";
        case C::Flower:
            return "Flower";
        case C::Tree:
            return "Tree";
        case C::Other:
            return "Other";
    }
    return "";
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* object = go.get()) object->SetActive(on);
}

void SetButtonsInteractable(engine::GameObject* go, bool on) {
    if (go == nullptr) return;
    for (engine::ui::Button* button : go->GetComponentsInChildren<engine::ui::Button>(true))
        button->SetInteractable(on);
}

}  // namespace

std::shared_ptr<SaleStandData> SaleStandObject::Data() const {
    // One cast, not two through FarmData(): each stand asks on every products event.
    if (!MySaveData()) return nullptr;
    return std::dynamic_pointer_cast<SaleStandData>(MySaveData()->GameobjectData());
}

std::string SaleStandObject::TimerText(float remaining, const std::string& previous) {
    if (remaining == 60.0f) return previous;
    const auto whole = static_cast<int64_t>(std::floor(std::max(0.0f, remaining)));
    const int64_t h = whole / 3600;
    const int64_t m = (whole % 3600) / 60;
    const int64_t s = whole % 60;
    if (remaining >= 3600.0f)
        return std::to_string(h) + "h " + std::to_string(m) + "m " + std::to_string(s) + "s";
    if (remaining > 60.0f) return std::to_string(m) + "m " + std::to_string(s) + "s";
    return std::to_string(s) + "s";
}

void SaleStandObject::OnEnable() {
    FarmObject::OnEnable();
    for (const auto* player : {&placeStandFeedback, &removeStandFeedback, &sellFeedback, &needMoreFeedback})
        if (engine::anim::FeedbackPlayer* p = player->get()) p->StopFeedbacks();
}

void SaleStandObject::OnDisable() {
    // Its routines stop here: a sale cut short is paid whole.
    SettlePayouts();
    StopButtonTweenSequence();
    FarmObject::OnDisable();
}

void SaleStandObject::OnApplicationPause(bool paused) {
    if (paused) SettlePayouts();
}

void SaleStandObject::OnApplicationQuit() { SettlePayouts(); }

void SaleStandObject::SettlePayouts() {
    auto pending = std::move(payouts_);
    payouts_.clear();
    for (const auto& payout : pending)
        if (payout) payout->Settle();
    // The experience point of a sale cut short before it was given.
    PayoutLedger::Settle(saleId_);
    saleId_.clear();
    isSelling_ = false;
}

void SaleStandObject::OnDestroy() {
    SettlePayouts();
    DetachHandlers();
    if (MyTimer* timer = _myStandTimer.get())
        timer->OnUpdateTimer -= TimerDelegate::Bind<&SaleStandObject::OnUpdateStandTimer>(this);
}

void SaleStandObject::Initialize(std::shared_ptr<Tilemap2D_GO_SaveData> saveData, State initialState) {
    removing_ = false;
    FarmObject::Initialize(std::move(saveData), initialState);
}

int32_t SaleStandObject::Stock() const {
    const std::shared_ptr<SaleStandData> d = Data();
    return d ? Stock(*d) : 0;
}

int32_t SaleStandObject::Stock(const SaleStandData& data) {
    return InventoryDataController::Instance()->MyInventoryData().GetProductAmount(data.acceptedProdcuts);
}

bool SaleStandObject::CanSellProducts() const {
    const std::shared_ptr<SaleStandData> d = Data();
    return d && Stock() >= d->minMaxProducts.x;
}

bool SaleStandObject::VideoAvailable() const {
    auto* ads = Nimbo::Instance() != nullptr ? Nimbo::Ads() : nullptr;
    return ads != nullptr && ads->IsAdCappedAvailable(PlacementKeys::None);
}

void SaleStandObject::Place(engine::Vector3Int coord, Tilemap2D* tilemap, DropObjectState state) {
    const std::shared_ptr<SaleStandData> d = Data();
    if (!_myStandTimer && d) {
        const std::shared_ptr<Tilemap2D_GO_SaveData>& save = MySaveData();
        if (save->SceneId().empty()) save->SceneId(SceneIDsManager::Instance()->GenerateNewHashId());
        auto* timers = TesseraFramework::TimerManager::Instance();
        MyTimer* timer =
            timers->ExistTimer(save->SceneId())
                ? timers->GetTimer(save->SceneId())
                : timers->CreateTimer(save->SceneId(), _STAND_TIMER_TAG, d->coldownTime(), -1.0f, false);
        _myStandTimer = timer;
        timer->OnUpdateTimer -= TimerDelegate::Bind<&SaleStandObject::OnUpdateStandTimer>(this);
        timer->OnUpdateTimer += TimerDelegate::Bind<&SaleStandObject::OnUpdateStandTimer>(this);
    }
    AttachHandlers();
    if (state == DropObjectState::FirstTime) {
        if (placeStandFeedback) placeStandFeedback->PlayFeedbacks();
        if (auto* menus = TesseraFramework::MenuController::Instance()) menus->GoBack();
    }
    if (myCanvas) myCanvas->gameObject()->SetActive(true);
    HandleStandState();
    FarmObject::Place(coord, tilemap, state);
    if (FarmDataController* farm = FarmDataController::Instance()) farm->Sync();
}

void SaleStandObject::AttachHandlers() {
    if (handlersAttached_) return;
    TesseraFramework::Tutorial::TutorialStep_Condition::OnCompleteAnyTutorialStep +=
        Handler::Bind<&SaleStandObject::ShowHandTutorial>(this);
    // The state's feedback shows the stock as well (UpdateShowProductsNeeded): one handler does both.
    InventoryDataController::Instance()->OnProductsUpdate +=
        ProductsDelegate::Bind<&SaleStandObject::ActivateStateFeedback>(this);
    if (auto* menus = TesseraFramework::MenuController::Instance()) {
        menus->OnStartShowWindow += Handler::Bind<&SaleStandObject::HandleCanvasState>(this);
        menus->OnFinishHideWindow += Handler::Bind<&SaleStandObject::HandleCanvasState>(this);
    }
    handlersAttached_ = true;
}

void SaleStandObject::DetachHandlers() {
    if (!handlersAttached_) return;
    TesseraFramework::Tutorial::TutorialStep_Condition::OnCompleteAnyTutorialStep -=
        Handler::Bind<&SaleStandObject::ShowHandTutorial>(this);
    InventoryDataController::Instance()->OnProductsUpdate -=
        ProductsDelegate::Bind<&SaleStandObject::ActivateStateFeedback>(this);
    if (auto* menus = TesseraFramework::MenuController::Instance()) {
        menus->OnStartShowWindow -= Handler::Bind<&SaleStandObject::HandleCanvasState>(this);
        menus->OnFinishHideWindow -= Handler::Bind<&SaleStandObject::HandleCanvasState>(this);
    }
    handlersAttached_ = false;
}

void SaleStandObject::HandleStandState() {
    MyTimer* timer = _myStandTimer.get();
    const StandStates next =
        timer != nullptr && timer->TimerPercentage() >= 1.0f ? StandStates::Usable : StandStates::Waiting;
    if (next == _standState) return;
    _standState = next;
    OnUpdateStandState.Invoke(this);
    SetStandTitle();
    ActivateStateFeedback(nullptr);
    UpdateGameobjectSprite();
}

void SaleStandObject::OnUpdateStandTimer(MyTimer* timer) {
    HandleStandState();
    if (timer == nullptr) return;
    if (filledImage) filledImage->SetFillAmount(1.0f - timer->TimerPercentage());
    if (timerText && timerContainer && timerContainer->activeSelf())
        timerText->SetText(TimerText(timer->RemainingTime(), timerText->text()));
}

void SaleStandObject::SetStandTitle() {
    if (const std::shared_ptr<SaleStandData> d = Data(); d && typeProductsTxt)
        typeProductsTxt->SetText(CategoryName(d->acceptedProdcuts));
}

engine::Routine SaleStandObject::ShowTimerLater() {
    co_await engine::WaitUntil{[this] { return engine::Time::timeAsDouble() >= timerShowAt_; }};
    if (_standState != StandStates::Waiting) co_return;
    SetActive(timerContainer, true);
    SetActive(AddIconRectTransform, VideoAvailable());
}

void SaleStandObject::ActivateStateFeedback(FarmObjectData*) {
    const bool showLater = _standState == StandStates::Waiting && isActiveAndEnabled();
    if (!showLater && timerShow_.IsRunning()) StopRoutine(timerShow_);
    if (_standState == StandStates::Waiting) {
        SetActive(sellIcon, false);
        SetActive(sellReadyGO, false);
        SetActive(indicatorGO, false);
        StopButtonTweenSequence();
        if (showLater) {
            timerShowAt_ = engine::Time::timeAsDouble() + static_cast<double>(kTimerShowDelay);
            if (!timerShow_.IsRunning()) timerShow_ = StartRoutine(ShowTimerLater());
        }
    } else if (_standState == StandStates::Usable) {
        SetActive(sellIcon, true);
        SetActive(timerContainer, false);
        SetActive(AddIconRectTransform, false);
        if (CanSellProducts()) {
            SetActive(indicatorGO, false);
            SetActive(sellReadyGO, true);
            StartButtonTweenSequence();
        } else {
            SetActive(sellReadyGO, false);
            SetActive(indicatorGO, true);
            StopButtonTweenSequence();
        }
    }
    UpdateShowProductsNeeded(nullptr);
}

void SaleStandObject::UpdateShowProductsNeeded(FarmObjectData*) {
    // The stored record holds the stock shown, also if the game quits now. Answering a products
    // event, this write joins the one the inventory makes once all the listeners have run.
    InventoryDataController::Instance()->Sync();
    const std::shared_ptr<SaleStandData> d = Data();
    if (d && countProductsTxt)
        countProductsTxt->SetText(std::to_string(Stock(*d)) + "/" + std::to_string(d->minMaxProducts.x));
}

void SaleStandObject::StartButtonTweenSequence() {
    if (hasSellTween_ && sellButtonTweenSequence.IsActive()) return;
    engine::GameObject* icon = sellIcon.get();
    if (icon == nullptr) return;
    engine::Transform* t = icon->transform();
    sellButtonTweenSequence = tw::NewSequence();
    sellButtonTweenSequence.Append(tw::DOScale(t, 1.1f, 0.5f).SetEase(tw::Ease::Linear));
    sellButtonTweenSequence.Append(tw::DOScale(t, 1.0f, 0.5f).SetEase(tw::Ease::Linear));
    sellButtonTweenSequence.SetDelay(0.5f).SetLoops(-1);
    hasSellTween_ = true;
}

void SaleStandObject::StopButtonTweenSequence() {
    if (hasSellTween_) sellButtonTweenSequence.Kill();
    hasSellTween_ = false;
    if (engine::GameObject* icon = sellIcon.get()) icon->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void SaleStandObject::SetButtonsBlocked(bool blocked) {
    SetButtonsInteractable(sellReadyGO.get(), !blocked);
    SetButtonsInteractable(indicatorGO.get(), !blocked);
    if (engine::physics::PolygonCollider2D* collider = MyCollider2D()) collider->SetEnabled(!blocked);
}

void SaleStandObject::SellAactionButton() {
    // A sale in progress owns the stand until its cooldown restarts.
    if (_standState != StandStates::Usable || isSelling_) return;
    if (!CanSellProducts()) {
        if (needMoreFeedback) needMoreFeedback->PlayFeedbacks();
        return;
    }
    const std::shared_ptr<SaleStandData> d = Data();
    const int32_t n = std::min(d->minMaxProducts.y, Stock());
    SellProducts(d, n);
    if (sellFeedback) {
        if (sellParticlesGO && sellIcon)
            sellParticlesGO->transform()->SetPosition(sellIcon->transform()->position());
        sellFeedback->PlayFeedbacks();
        SetButtonsBlocked(true);
        StartRoutine(UnblockAfterFeedback());
    }
    StopButtonTweenSequence();
}

engine::Routine SaleStandObject::UnblockAfterFeedback() {
    while (sellFeedback && sellFeedback->IsPlaying()) co_await engine::NextFrame{};
    SetButtonsBlocked(false);
}

void SaleStandObject::SellProducts(std::shared_ptr<SaleStandData> standData, int32_t productsAmount) {
    if (!standData || isSelling_) return;
    StartRoutine(SellRoutine(std::move(standData), productsAmount));
}

engine::Routine SaleStandObject::SellRoutine(std::shared_ptr<SaleStandData> standData,
                                             int32_t productsAmount) {
    InventoryDataController* inventory = InventoryDataController::Instance();
    auto removed =
        inventory->MyInventoryData().RemoveCategoryProducts(standData->acceptedProdcuts, productsAmount);
    if (!removed || removed->empty()) {
        // Nothing left the inventory: no sale to count, pay or cool down for.
        engine::Debug::LogWarning("SaleStandObject: no units to sell; nothing sold", this);
        co_return;
    }
    isSelling_ = true;
    inventory->MyInventoryData().TimesSoldProducts += 1;
    if (CustomersManager* customers = CustomersManager::instance())
        customers->UpdateCustomerManagerNeededSales();
    inventory->SendProductsUpdateEvent(nullptr);

    int32_t coins = 0;
    int32_t tickets = 0;
    for (const auto& unit : *removed) {
        if (!unit) continue;
        coins += unit->sellPrice();
        tickets += unit->ticketsToGive();
    }
    // The units left and the sale is owed in one save step: a quit at any moment of the payout
    // keeps the coins, tickets and experience point together.
    OwedPayout owed;
    owed.coins = coins;
    owed.tickets = tickets;
    owed.experience = 1;
    const std::string id = PayoutLedger::Owe(owed);
    saleId_ = id;
    inventory->Sync();

    const engine::Vector3 from =
        spawnParticlePosition ? spawnParticlePosition->position() : transform()->position();
    auto coinPayout = std::make_shared<ParticlePayout>(
        coins, PoolKeys::UICoinParticleKey, [id](int32_t n) { PayoutLedger::PayCoins(id, n); },
        [] {
            if (CurrencyUI* counters = CurrencyUI::instance()) counters->PlayAddCoinsFeedback();
        });
    auto ticketPayout = std::make_shared<ParticlePayout>(
        tickets, PoolKeys::UITicketParticleKey, [id](int32_t n) { PayoutLedger::PayTickets(id, n); },
        [] {
            if (CurrencyUI* counters = CurrencyUI::instance()) counters->PlayAddFurniTicketsFeedback();
        });
    payouts_ = {coinPayout, ticketPayout};
    ParticlePayout::Launch(coinPayout, from);
    while (!coinPayout->AllStarted()) co_await engine::NextFrame{};
    ParticlePayout::Launch(ticketPayout, from);
    while (!ticketPayout->AllStarted()) co_await engine::NextFrame{};
    // In flight now: the particles see the rest paid.
    payouts_.clear();

    // The experience point is given at once; its particle only shows it.
    auto experienceParticle = std::make_shared<ParticlePayout>(1, PoolKeys::UIExperiencePoolKey, nullptr, [] {
        if (FarmLevelUI* badge = FarmLevelUI::instance()) badge->PlayExperienceFeedback();
    });
    ParticlePayout::Launch(experienceParticle, from);
    PayoutLedger::PayExperience(id, 1);
    saleId_.clear();

    if (MyTimer* timer = _myStandTimer.get()) {
        const std::string id = timer->TimerID();
        auto* timers = TesseraFramework::TimerManager::Instance();
        timers->RecycleTimerByID(id);
        MyTimer* again = timers->CreateTimer(id, _STAND_TIMER_TAG, standData->coldownTime(), -1.0f, false);
        _myStandTimer = again;
        again->OnUpdateTimer -= TimerDelegate::Bind<&SaleStandObject::OnUpdateStandTimer>(this);
        again->OnUpdateTimer += TimerDelegate::Bind<&SaleStandObject::OnUpdateStandTimer>(this);
    }
    isSelling_ = false;
}

void SaleStandObject::GiveExperienceToPlayer(const SaleStandData&) {
    FarmLevelManager::Instance()->AddExperiencePoints(1);
}

void SaleStandObject::AddClick() {
    auto* ads = Nimbo::Instance() != nullptr ? Nimbo::Ads() : nullptr;
    if (ads == nullptr) {
        engine::Debug::LogWarning("RewardedVideo skipped.");
        return;
    }
    engine::Ref<SaleStandObject> self = this;
    ads->ShowVideoAd(
        [self](const Corvane::CentrilizedManager::PlacementReward&, bool completed) {
            if (!completed) {
                engine::Debug::LogWarning("RewardedVideo skipped.");
                return;
            }
            if (!self) return;
            if (MyTimer* timer = self->_myStandTimer.get()) {
                timer->CompleteTimer();
                engine::Debug::LogWarning("RewardedVideo completed.");
            }
        },
        PlacementKeys::None);
}

void SaleStandObject::Remove() {
    if (removing_) return;
    removing_ = true;
    InventoryDataController* inventory = InventoryDataController::Instance();
    const std::shared_ptr<SaleStandData> d = Data();
    if (MySaveData()) inventory->MyInventoryData().AddFunctionalDecoration(MySaveData()->DataId(), 1);
    inventory->SendProductsUpdateEvent(d.get());
    // The stand is the player's again even if the game closes now.
    inventory->Sync();
    DetachHandlers();
    StartRoutine(RemoveLater());
}

engine::Routine SaleStandObject::RemoveLater() {
    co_await engine::WaitForSeconds{0.1f};
    CleanTimers();
    engine::anim::FeedbackPlayer* feedback = removeStandFeedback.get();
    if (feedback == nullptr) {
        // Without its feedback the stand leaves at once rather than staying on the farm.
        FinishRemoval();
        co_return;
    }
    feedback->PlayFeedbacks();
    while (feedback->IsPlaying()) co_await engine::NextFrame{};
    FinishRemoval();
}

void SaleStandObject::FinishRemoval() {
    StopButtonTweenSequence();
    _standState = StandStates::None;
    FarmObject::Remove();
}

void SaleStandObject::CleanTimers() {
    if (MyTimer* timer = _myStandTimer.get()) {
        timer->OnUpdateTimer -= TimerDelegate::Bind<&SaleStandObject::OnUpdateStandTimer>(this);
        auto* timers = TesseraFramework::TimerManager::Instance();
        // Stopped and kept for reuse, so it can never turn a stand Usable after the removal.
        if (timers->ExistTimer(timer->TimerID()))
            timers->RecycleTimerByID(timer->TimerID());
        else
            timer->DisableTimer();
    }
    _myStandTimer.reset();
    if (MySaveData()) MySaveData()->SceneId("");
}

void SaleStandObject::HandleCanvasState() {
    auto* menus = TesseraFramework::MenuController::Instance();
    auto showing = [menus](const char* id) {
        return menus != nullptr && menus->menuWindowsDictionary.contains(id) && menus->IsWindowShowing(id);
    };
    const bool menuOpen = showing("FurniAction") || showing("Rearrange");
    if (myCanvas) {
        if (!menuOpen)
            myCanvas->gameObject()->SetActive(true);
        else if (standCallFurniActions)
            myCanvas->gameObject()->SetActive(false);
    }
    standCallFurniActions = false;
}

void SaleStandObject::ShowHandTutorial() { SetActive(handTutorialGO, false); }

void SaleStandObject::HandleStateChange(State newState) {
    if (newState == State::None) return;
    ApplyStateEffect();
    UpdateGameobjectSprite();
    UpdateInventoryItem();
}

void SaleStandObject::ApplyStateEffect() {
    if (engine::SpriteRenderer* renderer = MyGameobjectRenderer())
        renderer->SetColor(BuildingState() == State::Positioning ? positioningColor : normalColor);
}

void SaleStandObject::UpdateInventoryItem() {
    TesseraFramework::Tilemap2D::Tilemap2D_InventoryItem* item = InventoryItem();
    if (item == nullptr) return;
    switch (BuildingState()) {
        case State::Dragging:
        case State::Positioning:
            item->SetDraggableVisible(BuildingState() == State::Dragging);
            if (myCanvas) myCanvas->gameObject()->SetActive(false);
            break;
        case State::Placed:
            item->SetDraggableVisible(true);
            if (myCanvas) myCanvas->gameObject()->SetActive(true);
            SetActive(sellIcon, _standState == StandStates::Usable);
            SetActive(timerContainer, _standState == StandStates::Waiting);
            SetActive(AddIconRectTransform, _standState == StandStates::Waiting && VideoAvailable());
            myInventoryItem.reset();
            break;
        default:
            break;
    }
}

void SaleStandObject::UpdateGameobjectSprite() {
    const State state = BuildingState();
    engine::SpriteRenderer* renderer = MyGameobjectRenderer();
    if (renderer == nullptr) return;
    if (state == State::Dragging) {
        renderer->SetEnabled(false);
        return;
    }
    if (state != State::Positioning && state != State::Placed) return;
    const std::shared_ptr<SaleStandData> d = Data();
    if (!d) return;
    engine::Vector3 scale = renderer->transform()->localScale();
    switch (MySaveData()->Direction()) {
        case Tilemap2D_GO_Direction::FrontLeft:
            scale = facingLeftScale;
            break;
        case Tilemap2D_GO_Direction::FrontRight:
            scale = facingRightScale;
            break;
        default:
            break;
    }
    renderer->transform()->SetLocalScale(scale);
    if (!d->gameFrontSprite.RuntimeKeyIsValid()) return;
    if (d->gameFrontSprite == currentSpriteReference) {
        SetVisible(true);
        return;
    }
    SetVisible(false);
    currenticonProductReference = d->productIcon;
    if (productTypeImage && d->productIcon.RuntimeKeyIsValid()) {
        engine::Ref<engine::ui::Image> image = productTypeImage;
        AddressablesManager::LoadAddressableAsset<engine::Sprite>(d->productIcon,
                                                                  [image](std::shared_ptr<engine::Sprite> s) {
                                                                      if (image && s)
                                                                          image->SetSprite(std::move(s));
                                                                  });
    }
    if (TesseraFramework::Utility::SortingController* sorting = MySortingController())
        sorting->SortingOrder(d->mainSpriteSortingOrder());
    UpdateSorting();
    SetOverlayBlocksSorting(d->gridOverlaySortingOrder());
    LoadGameobjectSprite(d->gameFrontSprite);
}

void SaleStandObject::OnCompleteLoadingSpriteOperation(std::shared_ptr<engine::Sprite> sprite) {
    engine::SpriteRenderer* renderer = MyGameobjectRenderer();
    if (renderer == nullptr) return;
    if (engine::physics::PolygonCollider2D* old = MyCollider2D()) engine::Object::DestroyImmediate(old);
    _myCollider2D.reset();
    if (sprite) renderer->SetSprite(std::move(sprite));
    auto* polygon = renderer->gameObject()->AddComponent<engine::physics::PolygonCollider2D>();
    polygon->SetIsTrigger(true);
    polygon->SetPoints(CalculateColliderPoints(DynamicSize()));
    _myCollider2D = polygon;
    renderer->SetEnabled(true);
    SetVisible(true);
    CalculateMySpriteOffset();
    PlaceUIStand();
}

void SaleStandObject::CalculateMySpriteOffset() {
    engine::SpriteRenderer* renderer = MyGameobjectRenderer();
    if (renderer == nullptr) return;
    const engine::Bounds b = renderer->bounds();
    const std::shared_ptr<SaleStandData> d = Data();
    const float h = d ? d->hightSpriteOffset : 0.0f;
    posStatUI = {b.center.x, b.center.y + b.extents.y + h, b.center.z};
    posRearrangeUI = posStatUI;
    PositionStatUI = posStatUI;
    PositionReaUI = posRearrangeUI;
    coordOffset = b.center;
    if (MySaveData()) {
        if (MySaveData()->Direction() == Tilemap2D_GO_Direction::FrontRight) coordOffset.y -= 0.4f;
        if (MySaveData()->Direction() == Tilemap2D_GO_Direction::FrontLeft) {
            coordOffset.x -= 0.2f;
            coordOffset.y -= 0.2f;
        }
    }
}

void SaleStandObject::PlaceUIStand() {
    engine::SpriteRenderer* renderer = MyGameobjectRenderer();
    if (renderer == nullptr || !myCanvas || !MySaveData()) return;
    const engine::Bounds b = renderer->bounds();
    const float y0 = b.center.y - 0.15f;
    const engine::Vector2Int size = DynamicSize();
    const Tilemap2D_GO_Direction dir = MySaveData()->Direction();
    engine::Transform* panel = myCanvas->transform();
    auto put = [&](float x, float y) { panel->SetPosition({x, y, b.center.z}); };
    // A two-cell stand lies along y facing right and along x facing left (the footprint swaps
    // its sides with the facing), so those are the footprints the long-stand rows look for.
    if (dir == Tilemap2D_GO_Direction::FrontRight && size.y == 2)
        put(b.center.x - 0.08f, y0 - 0.08f);
    else if (dir == Tilemap2D_GO_Direction::FrontLeft && size.x == 2)
        put(b.center.x + 0.1f, y0 - 0.08f);
    else if (dir == Tilemap2D_GO_Direction::FrontRight && size.x == 1 && size.y == 1)
        put(b.center.x - 0.05f, y0 - 0.1f);
    else if (dir == Tilemap2D_GO_Direction::FrontLeft && size.x == 1 && size.y == 1)
        put(b.center.x + 0.05f, y0 - 0.1f);
}

void SaleStandObject::SelectByFinger(engine::input::Finger* finger) { HandleFingerSelect(finger); }

void SaleStandObject::HandleFingerSelect(engine::input::Finger* finger) {
    if (finger == nullptr || !finger->IsOverGui()) return;
    if (_standState == StandStates::Usable && CanSellProducts()) SellAactionButton();
}

void SaleStandObject::OpenStandStats() {
    auto* menus = TesseraFramework::MenuController::Instance();
    if (menus == nullptr) return;
    auto* window = dynamic_cast<FurniActionsUI*>(menus->GetWindowByID("FurniAction"));
    if (window == nullptr) return;
    window->SetSelectedStand(this);
    standCallFurniActions = true;
    CalculateMySpriteOffset();
    window->SetShowPosition(posStatUI);
    menus->ShowWindow(window, true);
}

void SaleStandObject::OpenRearrangeUI() {
    auto* menus = TesseraFramework::MenuController::Instance();
    if (menus == nullptr) return;
    menus->GoBack();
    FarmObjectWindows::ShowRearrange(transform()->position(), FarmData(), true);
    if (FarmObjectSceneController* scene = FarmObjectSceneController::Instance()) {
        scene->SetStandToMove(this);
        scene->ShowEmptyLand();
    }
}
