#pragma once

#include <cstdint>

#include "progression/tutorial/Conditional.h"
#include "selling/customers/CustomerBehavior.h"

// Whether the customer with the given id, inside the shop (not the queue), is in the state.
class IsCustomerState_Condition : public TesseraFramework::Tutorial::Conditional {
public:
    CustomerBehavior::CustomerStates targetState{};
    int32_t targetCustomerIndex = 0;

protected:
    bool _getResult() override;
    void _completeAction() override {}
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void OnCustomerState(CustomerBehavior*) { HandleWatchedEvent(); }
};

// The customer manager keeps no count of tutorial spawns, so these two hold only when set to 0;
// they are looked at again on each tutorial spawn all the same.
class CustomerSpawnCondition : public TesseraFramework::Tutorial::Conditional {
protected:
    virtual int32_t Configured() const = 0;
    bool _getResult() override { return Configured() == 0; }
    void _completeAction() override {}
    void AddListeners() override;
    void RemoveListeners() override;
};

class HaveSpawnedXCustomers_Condition : public CustomerSpawnCondition {
public:
    int32_t spawnedCustomers = 0;

protected:
    int32_t Configured() const override { return spawnedCustomers; }
};

class HaveReachedSpawnedXCustomers_Condition : public CustomerSpawnCondition {
public:
    int32_t reachedSpawnedXCustomers = 0;

protected:
    int32_t Configured() const override { return reachedSpawnedXCustomers; }
};
