/*
 * Waits for a true node, then makes one delayed call to the customers manager, letting in the
 * tutorial customer or starting normal arrivals.
 */
#include "progression/tutorial/AddCustomerByCondition.h"

#include "selling/customers/CustomersManager.h"

void AddCustomerByCondition::_handleWatchedEvent() {
    if (_conditionAccomplished || !ReadCondition()) return;
    // Marked before the wait, so a node that changes again during the delay starts no second
    // routine.
    _conditionAccomplished = true;
    StartRoutine(Act(delay));
}

engine::Routine AddCustomerByCondition::Act(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    if (CustomersManager* customers = CustomersManager::instance()) customers->AddCustomerInTutorial();
}

void StartCustomersNormallyByCondition::_handleWatchedEvent() {
    if (_conditionAccomplished || !ReadCondition()) return;
    _conditionAccomplished = true;
    StartRoutine(Act(delay));
}

engine::Routine StartCustomersNormallyByCondition::Act(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // Looked up after the delay; without a manager at that moment nothing happens, and the mark
    // stays set.
    if (CustomersManager* customers = CustomersManager::instance()) customers->StartCustomersNormally();
}
