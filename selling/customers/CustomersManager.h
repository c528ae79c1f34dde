/*
 * Declares the running shop: records and figures for those inside and those queued, the two
 * countdowns, and the sales being paid. Inside and queue each keep one list of records and one of
 * figures; a customer is matched across them by id inside the shop and by position at the head of
 * the queue. AddCustomer and RemoveCustomer change the lists, and ClientUpdate tells listeners to
 * read them again.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/records/HarvestableData.h"
#include "core/time/MyTimer.h"
#include "core/util/ManagerBase.h"
#include "engine/base/Event.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "selling/customers/Customer.h"
#include "selling/customers/CustomerBehavior.h"
#include "selling/customers/CustomerLocations.h"
#include "selling/customers/CustomersData.h"

// Held here only through shared_ptr, so the declaration is enough.
class ParticlePayout;

// The shop: the customers inside (in arrival order) and those queued in front of it, their
// ids, arrivals, promotion from the queue, the order re-roll and the sale payout. Nothing of it
// is saved: every run starts with an empty, closed shop.
class CustomersManager : public ManagerBase {
public:
    using OnClientUpdate = engine::Event<void()>;

    static constexpr const char* CUSTOMER_TIMER_TAG = "Customer";
    static constexpr const char* CUSTOMER_SKIP_TAG = "Skip_Customer";
    static constexpr const char* SOLD_PRODUCT_CUSTOMER_EVENT_NAME = "Sold_Products_Customer";
    static constexpr const char* TIMES_SOLD_PARAMETER_NAME = "sold_times";
    // Settings switch for the debug shortcut (key J adds a customer); off unless the QA tools are on.
    static constexpr const char* kQaToolsSetting = "qa.enabled";

    static CustomersManager* instance();

    // Awake fills this when nothing was assigned, so the methods after it can rely on it.
    std::shared_ptr<CustomersData> customersData;
    // Raised after the lists or waiting times have changed, so a listener reads the new state from
    // the manager.
    OnClientUpdate ClientUpdate;
    std::vector<std::shared_ptr<Customer>> currentCustomers;
    std::vector<std::shared_ptr<Customer>> customersInQueue;
    std::vector<engine::Ref<CustomerBehavior>> currentCustomersGO;
    std::vector<engine::Ref<CustomerBehavior>> customersInQueueGO;
    engine::Ref<CustomerLocations> customerLocations;
    // False until enough stand sales or StartCustomersNormally open the shop; the class does not
    // close it again.
    bool canSpawnCustomers = false;
    // Empty while no countdown is in use, which RemoveCustomer tests before starting one.
    std::string timerID;
    std::string skipCustomerTimerID;
    engine::Ref<MyTimer> customerTimer;
    engine::Ref<MyTimer> skipCustomerTimer;
    bool canSkipCustomer = false;
    // Filled by Load and taken from the front by AddCustomer.
    std::vector<std::string> remainingInitialOrdersIDs;
    // Stops counting once the shop is open.
    int32_t currentCropsSoldForCustomers = 0;
    engine::Event<void()> OnSpawnedCustomerTutorial;

    const std::vector<engine::Ref<CustomerBehavior>>& CustomersInStore() const { return currentCustomersGO; }
    bool CanSkipCustomer() const { return canSkipCustomer; }

    void AddCustomerInTutorial();
    void StartCustomersNormally();
    void UpdateCustomerManagerNeededSales();
    void StartBuying(int32_t id);
    void SellProductToCustomer(int32_t customerID, int32_t coinsToGive, int32_t experience,
                               const std::string& productId, int32_t productsAmount, int32_t ticketsToGive,
                               engine::Vector3 particleSpawnPos);
    void ChangeCustomerPlant(int32_t customerID);
    void RemoveCustomer(int32_t id);
    void AddCustomer(bool isQueue);
    int32_t GetIDForCustomer() const;
    void MoveQueue();
    void HandleTimer();
    void RestartTimer(MyTimer*) {}
    void GetSkipCustomerTimer();
    void OnSkipCustomerTimerFinished(MyTimer*) {}
    void UpdateCustomersTime();
    void UpdateCustomerTimeByID(int32_t id, float timeToReduce);
    void AddFirstTimeCustomers();
    void DiscardCustomer(int32_t customerID);
    // Returns the live list: adding or removing customers while walking it invalidates the
    // iterators.
    const std::vector<std::shared_ptr<Customer>>& GetAllCustomers() const { return currentCustomers; }
    std::shared_ptr<Customer> GetCustomerByID(int32_t id) const;
    engine::Routine AddCustomersByTime();
    engine::Routine ReduceTimeOfCustomers();

    // Sales whose payout is still being paced.
    int32_t PendingPayouts() const { return static_cast<int32_t>(payouts_.size()); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // The three payouts of one sale, shared between payouts_ and the routine that plays them, so
    // either may let go first.
    struct Sale {
        std::shared_ptr<ParticlePayout> coins;
        std::shared_ptr<ParticlePayout> tickets;
        std::shared_ptr<ParticlePayout> experience;
    };

    void Load();
    void SpawnListedCustomers();
    CustomerBehavior* SpawnFigure(const CustomerDataObject& type, engine::Vector3 position);
    std::shared_ptr<HarvestableData> ResolveCrop(const std::string& id) const;
    engine::Routine SellRoutine(int32_t customerId, std::shared_ptr<Sale> sale, engine::Vector3 from);
    void SettlePayouts();
    void Forget(const std::shared_ptr<Sale>& sale);

    std::vector<std::shared_ptr<Sale>> payouts_;
    // Set only if Start had to wait for the game, so OnDestroy removes just a handler that was
    // added.
    bool subscribedToGame_ = false;
};
