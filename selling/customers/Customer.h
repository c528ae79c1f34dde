#pragma once

#include <cstdint>
#include <string>

#include "engine/base/JsonUtility.h"

// One shop customer: who it is and what it orders. Lives only for the run.
class Customer {
public:
    int32_t id = 0;
    std::string name = "Jimmy";
    // The type's time on screen at arrival; nothing counts it down in play.
    float remainingTime = 0.0f;
    // Catalogue id of the ordered crop product.
    std::string neededPlantName;
    // Sell price of one unit at arrival, kept for the text form.
    int32_t reward = 0;
    int32_t neededAmount = 1;

    void SetCustomerID(int32_t newID) { id = newID; }
    void SetCustomerData(int32_t newId, std::string newName, float newRemainingTime,
                         std::string neededPlantId, int32_t newReward, int32_t newNeededAmount);
    // Never below zero.
    void ReduceWaitingTime(float t);
    std::string ToString() const;
};
ENGINE_RECORD(Customer, id, name, remainingTime, neededPlantName, reward, neededAmount)
