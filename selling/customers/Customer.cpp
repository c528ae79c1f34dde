/*
 * Stores, counts down and prints one customer's order data. SetCustomerData overwrites every field
 * at once, so a reused record keeps nothing of its former order.
 */
#include "selling/customers/Customer.h"

#include <algorithm>

#include "engine/base/Convert.h"

void Customer::SetCustomerData(int32_t newId, std::string newName, float newRemainingTime,
                               std::string neededPlantId, int32_t newReward, int32_t newNeededAmount) {
    id = newId;
    name = std::move(newName);
    remainingTime = newRemainingTime;
    neededPlantName = std::move(neededPlantId);
    reward = newReward;
    neededAmount = newNeededAmount;
}

// With 1.5 left and t at 2 the difference is -0.5, and the result is 0.
void Customer::ReduceWaitingTime(float t) { remainingTime = std::max(0.0f, remainingTime - t); }

std::string Customer::ToString() const {
    return "Customer: " + std::to_string(id) + " name: " + name +
           " remainig time: " + engine::Convert::ToString(remainingTime) +
           " needed plant: " + neededPlantName + " reward: " + std::to_string(reward);
}
