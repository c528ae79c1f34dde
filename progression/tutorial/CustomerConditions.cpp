/*
 * Answers two kinds of tutorial question about customers: whether one given customer is in a given
 * state, and when to look again after a tutorial spawn. State changes arrive through an event on
 * the CustomerBehavior class, spawns through the current CustomersManager instance.
 */
#include "progression/tutorial/CustomerConditions.h"

#include "selling/customers/CustomersManager.h"

bool IsCustomerState_Condition::_getResult() {
    CustomersManager* customers = CustomersManager::instance();
    if (customers == nullptr) return false;
    for (const engine::Ref<CustomerBehavior>& ref : customers->CustomersInStore()) {
        CustomerBehavior* customer = ref.get();
        // The first live entry with the id decides the answer, and later entries are not looked
        // at. With no manager or no match the result is false.
        if (customer == nullptr || customer->ID() != targetCustomerIndex) continue;
        return customer->currentState == targetState;
    }
    return false;
}

void IsCustomerState_Condition::AddListeners() {
    CustomerBehavior::OnUpdateState +=
        engine::Delegate<void(CustomerBehavior*)>::Bind<&IsCustomerState_Condition::OnCustomerState>(this);
}

void IsCustomerState_Condition::RemoveListeners() {
    CustomerBehavior::OnUpdateState -=
        engine::Delegate<void(CustomerBehavior*)>::Bind<&IsCustomerState_Condition::OnCustomerState>(this);
}

void CustomerSpawnCondition::AddListeners() {
    if (CustomersManager* customers = CustomersManager::instance())
        customers->OnSpawnedCustomerTutorial += WatchedEventHandler();
}

void CustomerSpawnCondition::RemoveListeners() {
    if (CustomersManager* customers = CustomersManager::instance())
        customers->OnSpawnedCustomerTutorial -= WatchedEventHandler();
}
