/*
 * Runs the customers' way through the shop: AddCustomer creates a record and a pooled figure and
 * places them inside or in the queue, and RemoveCustomer retires one and promotes the head of the
 * queue in its place. Records and figures live in separate lists, so both have to change together,
 * before ClientUpdate tells the listeners. A sale first takes the products and records the debt,
 * then pays it out through particles and finally removes the customer. Sales still being paid are
 * kept in a list, so pausing, quitting or destroying the object can settle them.
 */
#include "selling/customers/CustomersManager.h"

#include <algorithm>

#include "core/catalogue/AssetReferencesManager.h"
#include "core/startup/GameController.h"
#include "core/time/MyTimer.h"
#include "core/time/SceneIDsManager.h"
#include "core/time/TimerManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/wallet/CurrencyManager.h"
#include "economy/wallet/CurrencyUI.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/base/Random.h"
#include "engine/base/ResetRegistry.h"
#include "engine/input/Input.h"
#include "engine/storage/Settings.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"
#include "progression/levels/FarmLevelManager.h"
#include "progression/levels/FarmLevelUI.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "selling/customers/CustomerOrdersCalculator.h"
#include "selling/rewards/ParticlePayout.h"
#include "selling/rewards/PayoutLedger.h"
#include "services/analytics/AnalyticsManager.h"

namespace {

engine::Ref<CustomersManager>& Shared() {
    static engine::Ref<CustomersManager> instance;
    return instance;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<CustomersManager>(), [] { Shared().reset(); }};

using TimerDelegate = engine::Delegate<void(MyTimer*)>;

// Empty references are skipped, and a missing id gives end(), which callers must test before
// dereferencing.
template <class List>
auto FindByID(List& list, int32_t id) {
    return std::find_if(list.begin(), list.end(),
                        [id](const auto& entry) { return entry && entry->ID() == id; });
}

}  // namespace

CustomersManager* CustomersManager::instance() { return Shared().get(); }

void CustomersManager::Awake() {
    Shared() = this;
    // Later code reads the balance without a null check. The default balance lists no customer
    // types, so AddCustomer then logs an error and adds nobody.
    if (!customersData) customersData = std::make_shared<CustomersData>();
}

void CustomersManager::Start() {
    GameController* game = GameController::Instance();
    // The game may already be loaded when this object starts; waiting for the event then could
    // leave the shop unloaded.
    if (game->FinishedLoading()) {
        Load();
        return;
    }
    game->OnFinishLoading += engine::Delegate<void()>::Bind<&CustomersManager::Load>(this);
    subscribedToGame_ = true;
}

void CustomersManager::OnDestroy() {
    SettlePayouts();
    if (subscribedToGame_ && GameController::IsInitialized())
        GameController::Instance()->OnFinishLoading -=
            engine::Delegate<void()>::Bind<&CustomersManager::Load>(this);
    // Another manager may have taken the slot in its own Awake; that one is left in place.
    if (Shared().get() == this) Shared().reset();
}

void CustomersManager::OnApplicationPause(bool paused) {
    // A paused app can be ended by the system without a further callback, so debts are settled
    // now.
    if (paused) SettlePayouts();
}

void CustomersManager::OnApplicationQuit() { SettlePayouts(); }

void CustomersManager::Load() {
    // A repeated call would spawn figures for the listed customers a second time and refill the
    // scripted orders.
    if (FinishedLoading()) return;
    customerLocations = CustomerLocations::instance();
    remainingInitialOrdersIDs.clear();
    for (const auto& order : customersData->initialCustomerOrders)
        if (const auto& crop = order.get()) remainingInitialOrdersIDs.push_back(crop->ID());
    if (canSpawnCustomers) {
        SpawnListedCustomers();
        HandleTimer();
    }
    CompleteLoading();
}

// Falls back to the first unlocked crop when the id is unknown or names something other than a
// crop; null if nothing is unlocked either.
std::shared_ptr<HarvestableData> CustomersManager::ResolveCrop(const std::string& id) const {
    auto crop =
        std::dynamic_pointer_cast<HarvestableData>(AssetReferencesManager::Instance()->GetAssetReference(id));
    if (crop) return crop;
    const auto& unlocked = LevelUnlockableManager::Instance()->UnlockedHarvestables();
    return unlocked.empty() ? nullptr : unlocked.front();
}

CustomerBehavior* CustomersManager::SpawnFigure(const CustomerDataObject& type, engine::Vector3 position) {
    engine::GameObject* go =
        PoolManager::Instance()->Pools[type.poolKey].Spawn(position, engine::Quaternion::identity);
    CustomerBehavior* figure = go != nullptr ? go->GetComponent<CustomerBehavior>() : nullptr;
    // Covers both a pool that yields no object and an object without the component; callers have
    // to handle the null.
    if (figure == nullptr) {
        engine::Debug::LogError("CustomersManager: the pool " + type.poolKey + " holds no customer figure",
                                this);
        return nullptr;
    }
    figure->Poolkey(type.poolKey);
    return figure;
}

// Builds figures for records already in the lists; a record whose type name is unknown gets none,
// and neither does any record while there is no locations object. Ticket counts are drawn anew.
void CustomersManager::SpawnListedCustomers() {
    CustomerLocations* locations = customerLocations.get();
    for (const auto& record : currentCustomers) {
        const CustomerDataObject* type = customersData->GetCustomerByname(record->name);
        if (type == nullptr || locations == nullptr) continue;
        engine::Transform* place = locations->GetAvailableLocation();
        CustomerBehavior* figure =
            SpawnFigure(*type, place != nullptr ? place->position() : engine::Vector3{});
        if (figure == nullptr) continue;
        figure->SetCustomerLocation(place);
        figure->ID(record->id);
        figure->SetHarvestableData(ResolveCrop(record->neededPlantName), record,
                                   CustomersData::GetTicketsAmount());
        figure->EnableCropImage();
        currentCustomersGO.emplace_back(figure);
    }
    for (std::size_t i = 0; i < customersInQueue.size(); ++i) {
        const auto& record = customersInQueue[i];
        const CustomerDataObject* type = customersData->GetCustomerByname(record->name);
        if (type == nullptr || locations == nullptr) continue;
        CustomerBehavior* figure = SpawnFigure(*type, locations->GetQueueLocation(static_cast<int>(i)));
        if (figure == nullptr) continue;
        figure->ID(record->id);
        figure->SetHarvestableData(ResolveCrop(record->neededPlantName), record,
                                   CustomersData::GetTicketsAmount());
        customersInQueueGO.emplace_back(figure);
    }
    MoveQueue();
}

// Returns the lowest id free inside the shop: with 0, 1 and 3 taken it is 2. The search ends
// because n customers can block at most n ids. The queue is not looked at, since a queued
// customer's id is replaced on promotion.
int32_t CustomersManager::GetIDForCustomer() const {
    for (int32_t i = 0;; ++i) {
        const bool taken = std::any_of(currentCustomers.begin(), currentCustomers.end(),
                                       [i](const auto& c) { return c && c->id == i; });
        if (!taken) return i;
    }
}

// The caller chooses between shop and queue; no capacity is checked here.
void CustomersManager::AddCustomer(bool isQueue) {
    const CustomerDataObject* type = customersData->GetRandomCustomer();
    if (type == nullptr) {
        engine::Debug::LogError("CustomersManager: no customer types to add from", this);
        return;
    }
    auto record = std::make_shared<Customer>();
    std::shared_ptr<HarvestableData> crop;
    // Scripted orders are used up front to back before random picks. The id leaves the list before
    // it is resolved, so one that names no crop is dropped and a random crop takes its turn.
    if (!remainingInitialOrdersIDs.empty()) {
        const std::string id = remainingInitialOrdersIDs.front();
        remainingInitialOrdersIDs.erase(remainingInitialOrdersIDs.begin());
        crop = std::dynamic_pointer_cast<HarvestableData>(
            AssetReferencesManager::Instance()->GetAssetReference(id));
    }
    if (!crop) crop = type->GetRandomPlantToAsk();
    if (!crop) {
        engine::Debug::LogError("CustomersManager: no crop a customer could order", this);
        return;
    }
    const int32_t id = GetIDForCustomer();
    const int32_t amount = customersData->GetCropAmount();
    const int32_t tickets = CustomersData::GetTicketsAmount();
    record->SetCustomerData(id, type->name, type->maxTimeOnScreen, crop->ID(), crop->sellPrice(), amount);

    CustomerLocations* locations =
        customerLocations ? customerLocations.get() : CustomerLocations::instance();
    const engine::Vector3 street = locations != nullptr && locations->retireLocation
                                       ? locations->retireLocation->position()
                                       : engine::Vector3{};
    CustomerBehavior* figure = SpawnFigure(*type, street);
    // Leaving before either list is touched keeps a record from being listed without its figure.
    if (figure == nullptr) return;
    figure->ID(id);
    figure->SetHarvestableData(crop, record, tickets);
    if (isQueue) {
        customersInQueue.push_back(record);
        customersInQueueGO.emplace_back(figure);
        MoveQueue();
    } else {
        currentCustomers.push_back(record);
        currentCustomersGO.emplace_back(figure);
        figure->EnterSaleArea();
    }
    ClientUpdate.Invoke();
}

void CustomersManager::MoveQueue() {
    CustomerLocations* locations =
        customerLocations ? customerLocations.get() : CustomerLocations::instance();
    if (locations == nullptr) return;
    // Index i is the distance from the front, so the whole queue closes up after a promotion. An
    // empty reference leaves its spot unfilled.
    for (std::size_t i = 0; i < customersInQueueGO.size(); ++i)
        if (CustomerBehavior* figure = customersInQueueGO[i].get())
            figure->MoveInQueue(locations->GetQueueLocation(static_cast<int>(i)));
}

void CustomersManager::AddCustomerInTutorial() {
    const bool full = static_cast<int32_t>(currentCustomers.size()) >= customersData->maxCustomersInStore;
    AddCustomer(full);
    OnSpawnedCustomerTutorial.Invoke();
}

void CustomersManager::StartCustomersNormally() {
    // The countdown opens nothing by itself: arrivals come from the tutorial, the stand sales
    // and the debug key.
    HandleTimer();
    canSpawnCustomers = true;
}

void CustomersManager::UpdateCustomerManagerNeededSales() {
    // Sales count only until the shop opens. With the default of three, the first two just raise
    // the counter and the third opens the shop and brings a customer.
    if (canSpawnCustomers) return;
    ++currentCropsSoldForCustomers;
    if (currentCropsSoldForCustomers < customersData->neededSalesToSpawnCustomers) return;
    canSpawnCustomers = true;
    // A full shop (the tutorial may have filled it) queues the newcomer rather than overfilling.
    const bool full = static_cast<int32_t>(currentCustomers.size()) >= customersData->maxCustomersInStore;
    AddCustomer(full);
    HandleTimer();
}

void CustomersManager::HandleTimer() {
    // With shop and queue both full there is no room for an arrival, so no countdown is started.
    if (static_cast<int32_t>(customersInQueue.size()) >= customersData->maxCustomersInQueue &&
        static_cast<int32_t>(currentCustomers.size()) >= customersData->maxCustomersInStore)
        return;
    // An empty id means no countdown is in use. Keeping the id between calls makes a repeated call
    // find the running timer instead of creating a second one.
    if (timerID.empty()) timerID = SceneIDsManager::Instance()->GenerateNewHashId();
    auto* timers = TesseraFramework::TimerManager::Instance();
    MyTimer* timer =
        timers->ExistTimer(timerID)
            ? timers->GetTimer(timerID)
            : timers->CreateTimer(timerID, CUSTOMER_TIMER_TAG, customersData->timeBetweenCustomers,
                                  customersData->timeBetweenCustomers, false);
    customerTimer = timer;
    if (!timer->IsTimerCompleted()) {
        // Removing before adding leaves one subscription however often this is called.
        timer->OnCompleteTimer -= TimerDelegate::Bind<&CustomersManager::RestartTimer>(this);
        timer->OnCompleteTimer += TimerDelegate::Bind<&CustomersManager::RestartTimer>(this);
    } else {
        // A finished timer gives up its id, so the next call generates a new one and starts a
        // fresh countdown.
        timerID.clear();
    }
}

// Skipping becomes possible in two steps: the first call starts the timer and lowers the flag, and
// a later call that finds the timer completed raises the flag and frees the id. It therefore has
// to be called again after the timer ends.
void CustomersManager::GetSkipCustomerTimer() {
    if (skipCustomerTimerID.empty()) skipCustomerTimerID = SceneIDsManager::Instance()->GenerateNewHashId();
    auto* timers = TesseraFramework::TimerManager::Instance();
    MyTimer* timer = timers->ExistTimer(skipCustomerTimerID)
                         ? timers->GetTimer(skipCustomerTimerID)
                         : timers->CreateTimer(skipCustomerTimerID, CUSTOMER_SKIP_TAG,
                                               customersData->timeToSkipCustomers, -1.0f, false);
    skipCustomerTimer = timer;
    if (!timer->IsTimerCompleted()) {
        canSkipCustomer = false;
        timer->OnCompleteTimer -= TimerDelegate::Bind<&CustomersManager::OnSkipCustomerTimerFinished>(this);
        timer->OnCompleteTimer += TimerDelegate::Bind<&CustomersManager::OnSkipCustomerTimerFinished>(this);
    } else {
        skipCustomerTimerID.clear();
        canSkipCustomer = true;
    }
}

void CustomersManager::StartBuying(int32_t id) {
    auto it = FindByID(currentCustomersGO, id);
    if (it != currentCustomersGO.end()) (*it)->StartBuying();
}

// Retires a customer and gives its id and room to the head of the queue. The lists are complete
// again before ClientUpdate is raised, as listeners read them.
void CustomersManager::RemoveCustomer(int32_t id) {
    auto record = std::find_if(currentCustomers.begin(), currentCustomers.end(),
                               [id](const auto& c) { return c && c->id == id; });
    if (record != currentCustomers.end()) {
        currentCustomers.erase(record);
        auto figure = FindByID(currentCustomersGO, id);
        if (figure != currentCustomersGO.end()) {
            if (CustomerBehavior* leaving = figure->get()) leaving->RetireCustomer();
            currentCustomersGO.erase(figure);
        }
        if (!customersInQueue.empty()) {
            std::shared_ptr<Customer> next = customersInQueue.front();
            engine::Ref<CustomerBehavior> nextFigure =
                customersInQueueGO.empty() ? engine::Ref<CustomerBehavior>() : customersInQueueGO.front();
            // The promoted customer takes over the freed id, so when 2 leaves, the next one
            // becomes 2. Record and figure both need it, because some lookups search the records
            // and others the figures.
            next->SetCustomerID(id);
            if (CustomerBehavior* promoted = nextFigure.get()) {
                promoted->ID(id);
                promoted->EnterSaleArea();
            }
            currentCustomers.push_back(next);
            currentCustomersGO.push_back(nextFigure);
            customersInQueue.erase(customersInQueue.begin());
            if (!customersInQueueGO.empty()) customersInQueueGO.erase(customersInQueueGO.begin());
            MoveQueue();
        }
        ClientUpdate.Invoke();
    }
    // Reached for an unknown id too. An open shop with no countdown in use gets a new one, now
    // that there may be room.
    if (timerID.empty() && canSpawnCustomers) HandleTimer();
}

void CustomersManager::DiscardCustomer(int32_t customerID) {
    canSkipCustomer = false;
    RemoveCustomer(customerID);
}

std::shared_ptr<Customer> CustomersManager::GetCustomerByID(int32_t id) const {
    for (const auto& c : currentCustomers)
        if (c && c->id == id) return c;
    return nullptr;
}

void CustomersManager::ChangeCustomerPlant(int32_t customerID) {
    if (currentCustomers.empty()) return;
    std::shared_ptr<Customer> record = GetCustomerByID(customerID);
    // An unknown id re-rolls the first customer instead, which is why the figure is later looked
    // up by record->id.
    if (!record) record = currentCustomers.front();
    CustomerOrdersCalculator::Harvestables candidates;
    // Leaving out the present crop guarantees that a successful re-roll changes the order.
    for (const auto& crop : LevelUnlockableManager::Instance()->UnlockedHarvestables())
        if (crop && crop->ID() != record->neededPlantName) candidates.push_back(crop);
    if (candidates.empty()) {
        // Nothing else is unlocked: the order stays as it is.
        engine::Debug::LogWarning("CustomersManager: no other crop to ask for; the order stays", this);
        return;
    }
    std::shared_ptr<HarvestableData> crop =
        CustomerOrdersCalculator::Instance()->GetHarvestableOrder(candidates);
    if (!crop) return;
    record->neededPlantName = crop->ID();
    // The figure's present ticket count is passed back in, so the re-roll draws no new one.
    auto figure = FindByID(currentCustomersGO, record->id);
    if (figure != currentCustomersGO.end())
        (*figure)->UpdateHarvestableData(crop, record, (*figure)->FurniTicketsToGIve());
}

void CustomersManager::SellProductToCustomer(int32_t customerID, int32_t coinsToGive, int32_t experience,
                                             const std::string& productId, int32_t productsAmount,
                                             int32_t ticketsToGive, engine::Vector3 particleSpawnPos) {
    // The products leave and are stored before anything is paid, and whatever the particles
    // have not paid when the game stops is paid then: products and coins always agree.
    InventoryDataController* inventory = InventoryDataController::Instance();
    inventory->MyInventoryData().TimesSoldProducts += 1;
    inventory->MyInventoryData().AddProducts(productId, -productsAmount);
    inventory->Sync();
    inventory->SendProductsUpdateEvent(nullptr);

    // The whole debt is in the ledger before any particle starts. The returned id links each
    // partial payment to it.
    OwedPayout owed;
    owed.coins = coinsToGive;
    owed.tickets = ticketsToGive;
    owed.experience = experience;
    const std::string id = PayoutLedger::Owe(owed);

    auto sale = std::make_shared<Sale>();
    // Each payout gets the total, its particle pool, a callback that pays n units and one that
    // plays the counter's feedback. The id is captured by copy because the callbacks can run after
    // this method has returned.
    sale->coins = std::make_shared<ParticlePayout>(
        coinsToGive, PoolKeys::UICoinParticleKey, [id](int32_t n) { PayoutLedger::PayCoins(id, n); },
        [] {
            if (CurrencyUI* counters = CurrencyUI::instance()) counters->PlayAddCoinsFeedback();
        });
    sale->tickets = std::make_shared<ParticlePayout>(
        ticketsToGive, PoolKeys::UITicketParticleKey, [id](int32_t n) { PayoutLedger::PayTickets(id, n); },
        [] {
            if (CurrencyUI* counters = CurrencyUI::instance()) counters->PlayAddFurniTicketsFeedback();
        });
    sale->experience = std::make_shared<ParticlePayout>(
        experience, PoolKeys::UIExperiencePoolKey, [id](int32_t n) { PayoutLedger::PayExperience(id, n); },
        [] {
            if (FarmLevelUI* badge = FarmLevelUI::instance()) badge->PlayExperienceFeedback();
        });
    // Listed before the routine starts, so SettlePayouts can reach the sale from its first frame
    // on.
    payouts_.push_back(sale);
    StartRoutine(SellRoutine(customerID, sale, particleSpawnPos));
}

// Plays the payout in turn: coins, 0.3 seconds, tickets, 0.3 seconds, experience. Coins and
// tickets only have to be launched before the next step, while experience has to arrive before the
// sale is dropped and the event sent. The customer is removed at the very end.
engine::Routine CustomersManager::SellRoutine(int32_t customerId, std::shared_ptr<Sale> sale,
                                              engine::Vector3 from) {
    ParticlePayout::Launch(sale->coins, from);
    while (!sale->coins->AllStarted()) co_await engine::NextFrame{};
    co_await engine::WaitForSeconds{0.3f};
    ParticlePayout::Launch(sale->tickets, from);
    while (!sale->tickets->AllStarted()) co_await engine::NextFrame{};
    co_await engine::WaitForSeconds{0.3f};
    ParticlePayout::Launch(sale->experience, from);
    while (!sale->experience->AllArrived()) co_await engine::NextFrame{};
    Forget(sale);

    InventoryDataController* inventory = InventoryDataController::Instance();
    FarmLevelManager* levels = FarmLevelManager::Instance();
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters[TIMES_SOLD_PARAMETER_NAME] = inventory->MyInventoryData().TimesSoldProducts;
    parameters["level"] = levels->GetCurrentLevel();
    AnalyticsManager::SendCustomEvent(SOLD_PRODUCT_CUSTOMER_EVENT_NAME, parameters);
    RemoveCustomer(customerId);
}

void CustomersManager::Forget(const std::shared_ptr<Sale>& sale) {
    payouts_.erase(std::remove(payouts_.begin(), payouts_.end(), sale), payouts_.end());
}

void CustomersManager::SettlePayouts() {
    // A copy is walked, so a change to payouts_ during settling cannot disturb the loop. The sales
    // stay listed, so one may be settled twice, say on pause and again on quit; Settle must pay
    // only what is still open.
    auto pending = payouts_;
    for (const auto& sale : pending) {
        sale->coins->Settle();
        sale->tickets->Settle();
        sale->experience->Settle();
    }
}

void CustomersManager::Update() {
    // A QA shortcut; never in a player's build settings.
    if (!engine::input::Input::GetKeyDown(engine::input::KeyCode::J)) return;
    if (!engine::Settings::Get<bool>(kQaToolsSetting, false)) return;
    AddCustomerInTutorial();
}

void CustomersManager::UpdateCustomersTime() {
    for (const auto& c : currentCustomers) c->ReduceWaitingTime(1.0f);
    // Ids are collected first because RemoveCustomer alters the list being walked. Each id is
    // handled once: if 0 and 1 expire, the customer promoted as 0 stays while 1 is removed.
    std::vector<int32_t> gone;
    for (const auto& c : currentCustomers)
        if (c->remainingTime <= 0.0f) gone.push_back(c->id);
    for (int32_t id : gone) RemoveCustomer(id);
    ClientUpdate.Invoke();
}

void CustomersManager::UpdateCustomerTimeByID(int32_t id, float timeToReduce) {
    // Running out here removes nobody; the next UpdateCustomersTime does.
    if (auto c = GetCustomerByID(id)) c->ReduceWaitingTime(timeToReduce);
}

void CustomersManager::AddFirstTimeCustomers() {
    // Expects an empty shop, as it adds the full limit without counting those inside.
    for (int32_t i = 0; i < customersData->maxCustomersInStore; ++i) AddCustomer(false);
}

engine::Routine CustomersManager::AddCustomersByTime() {
    // Each round adds one customer at most, inside first and then to the queue; with both full the
    // round passes unused. The interval is read anew each time.
    while (true) {
        co_await engine::WaitForSeconds{customersData->timeBetweenCustomers};
        if (static_cast<int32_t>(currentCustomers.size()) < customersData->maxCustomersInStore)
            AddCustomer(false);
        else if (static_cast<int32_t>(customersInQueue.size()) < customersData->maxCustomersInQueue)
            AddCustomer(true);
    }
}

engine::Routine CustomersManager::ReduceTimeOfCustomers() {
    while (true) {
        // The wait has to match the one second UpdateCustomersTime takes off, or customers would
        // age at the wrong rate.
        co_await engine::WaitForSeconds{1.0f};
        UpdateCustomersTime();
    }
}
